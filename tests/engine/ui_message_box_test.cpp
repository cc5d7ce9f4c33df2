/*
 * Checks the two forms of a message box: by default a log line and a stored record, and with the
 * in-game switch on a layer over the scene that holds back touches until its button is tapped. The
 * switch and the list of records are static, so the fixture resets them around each test.
 */
#include <gtest/gtest.h>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/ui/Button.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/MessageBoxLayer.h"
#include "support/UiTestStage.h"

namespace engine {
namespace {

class MessageBoxTest : public test::UiTestStage {
  protected:
    void SetUp() override {
        UiTestStage::SetUp();
        // Drops records that an earlier test in the same process may have left, since the tests
        // count them.
        MessageBox::clearShown();
    }
    void TearDown() override {
        // A switch left on would make the next test's box a scene node instead of a mere record.
        MessageBox::setShowInGame(false);
        MessageBox::clearShown();
        UiTestStage::TearDown();
    }
};

TEST_F(MessageBoxTest, HeadlessBoxIsALogLineAndARecord) {
    MessageBox::show("你的金币不足", "提示");
    EXPECT_TRUE(logged("MessageBox: 提示: 你的金币不足"));
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].text, "你的金币不足");
    EXPECT_EQ(MessageBox::shown()[0].title, "提示");
    EXPECT_EQ(scene->getChildByName(MessageBox::kNodeName), nullptr);
}

TEST_F(MessageBoxTest, InGameBoxSwallowsTouchesUntilOkCloses) {
    int below = 0;
    auto* catcher = EventListenerTouchOneByOne::create();
    catcher->onTouchBegan = [&](Touch*, Event*) { return ++below, true; };
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(catcher, 1);

    MessageBox::setShowInGame(true);
    MessageBox::show("您的金币不足，请到商店购买", "金币不足");
    auto* box = dynamic_cast<MessageBoxLayer*>(scene->getChildByName(MessageBox::kNodeName));
    ASSERT_NE(box, nullptr);
    EXPECT_EQ(box->getLocalZOrder(), MessageBox::kZOrder);
    EXPECT_EQ(MessageBox::shown().size(), 1u);

    step(10);  // the game goes on underneath
    // Far from the button, so it is the box as a whole that must take this touch.
    tap({20, 20});
    EXPECT_EQ(below, 0);

    Button* ok = box->getOkButton();
    // Takes the button's centre in its own space and converts it to scene coordinates, so the test
    // does not depend on the box's layout.
    tap(ok->convertToWorldSpace(Vec2(ok->getContentSize().width / 2, ok->getContentSize().height / 2)));
    step();
    EXPECT_EQ(scene->getChildByName(MessageBox::kNodeName), nullptr);
    tap({20, 20});
    EXPECT_EQ(below, 1);
}

}  // namespace
}  // namespace engine
