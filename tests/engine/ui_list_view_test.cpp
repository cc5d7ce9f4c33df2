#include <gtest/gtest.h>

#include "engine/scene/Layer.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "support/UiTestStage.h"

namespace engine {
namespace {

// A 400x500 list at (100, 200) holding ten rows of 100 points: 1000 points of content.
class ListViewTest : public test::UiTestStage {
  protected:
    void SetUp() override {
        UiTestStage::SetUp();
        list = ListView::create();
        list->setContentSize(Size(400, 500));
        list->setPosition(100, 200);
        for (int i = 0; i < 10; ++i) {
            Button* row = Button::create();
            row->setNormalImage(LayerColor::create(Color4B(Color3B::WHITE), 400, 100));
            row->setTag(i);
            row->addClickEventListener([this, i](Ref*) { clicked = i; });
            list->pushBackCustomItem(row);
        }
        scene->addChild(list);
        step();
    }
    // The design y of the centre of row i.
    float rowY(int i) const { return list->getItem(size_t(i))->convertToWorldSpace(Vec2(200, 50)).y; }
    void settle(float seconds = 3) { step(int(seconds * 60)); }

    ListView* list = nullptr;
    int clicked = -1;
};

TEST_F(ListViewTest, StacksItemsFromTheTopAndHidesRowsOutsideTheView) {
    EXPECT_FLOAT_EQ(list->getInnerContainerSize().height, 1000);
    EXPECT_FLOAT_EQ(rowY(0), 650);  // top of the view is y 700
    EXPECT_FLOAT_EQ(rowY(4), 250);
    EXPECT_TRUE(list->getItem(4)->isVisible());
    EXPECT_FALSE(list->getItem(5)->isVisible());
}

TEST_F(ListViewTest, DraggingUpRevealsLowerRowsAndStopsWithinBounds) {
    drag({300, 300}, {300, 500}, 20);
    settle();
    EXPECT_FALSE(list->isAutoScrolling());
    float y = list->getInnerContainerPositionY();
    EXPECT_GT(y, list->getMinOffsetY());
    EXPECT_LE(y, list->getMaxOffsetY());
    EXPECT_GT(rowY(0), 650 + 150) << "content moved up with the finger";
    EXPECT_EQ(clicked, -1) << "a drag is not a click";
}

TEST_F(ListViewTest, OverpullBouncesBackToTheEnd) {
    // Pull the top of the content down past its end, slowly so there is no flick.
    down({300, 400});
    for (int i = 1; i <= 40; ++i) move({300, 400 - 5.0f * i});
    float pulled = list->getInnerContainerPositionY() - list->getMinOffsetY();
    EXPECT_LT(pulled, -50) << "past the end";
    EXPECT_GT(pulled, -200) << "with resistance: the finger moved 200";
    step(30);
    up({300, 200});
    step(3);
    EXPECT_TRUE(list->isAutoScrolling());
    settle();
    EXPECT_FLOAT_EQ(list->getInnerContainerPositionY(), list->getMinOffsetY());

    // Without bounce the content stops dead at the end.
    list->setBounceEnabled(false);
    drag({300, 400}, {300, 200}, 20);
    EXPECT_FLOAT_EQ(list->getInnerContainerPositionY(), list->getMinOffsetY());
}

TEST_F(ListViewTest, FlickGlidesOnAfterRelease) {
    drag({300, 300}, {300, 400}, 3);  // 100 points in three frames
    float atRelease = list->getInnerContainerPositionY();
    step(10);
    EXPECT_GT(list->getInnerContainerPositionY(), atRelease + 20);
    settle();
    EXPECT_FLOAT_EQ(list->getInnerContainerPositionY(), list->getMaxOffsetY()) << "ran to the bottom end";
}

TEST_F(ListViewTest, RowButtonsClickOnTapButHandADragToTheList) {
    tap({300, rowY(1)});
    EXPECT_EQ(clicked, 1);

    clicked = -1;
    float before = list->getInnerContainerPositionY();
    drag({300, rowY(2)}, {300, rowY(2) + 120}, 12);
    EXPECT_EQ(clicked, -1);
    EXPECT_GT(list->getInnerContainerPositionY(), before + 80);

    // A row partly scrolled out of the view cannot be pressed through the part outside.
    settle();
    list->jumpToTop();
    step();
    tap({300, 150});  // below the view, where row 5 would be
    EXPECT_EQ(clicked, -1);
}

}  // namespace
}  // namespace engine
