/*
 * Drives a button with simulated touches and checks what it reports and what it shows. The fixture
 * puts one button on a stage and hangs two listeners on it, which write into the shared events
 * list and clicks counter. Each test sends downs, moves and ups at scene points and then reads
 * those two records, the highlight or the shown picture. Other tests cover removal inside a click
 * handler, a change of parent, the title label and pictures loaded from files.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/label/Label.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "support/RenderFixtures.h"
#include "support/UiTestStage.h"

namespace engine {
namespace {

using Type = Widget::TouchEventType;

// GoogleTest builds a new fixture object for each test, so events and clicks start empty without
// any reset.
class ButtonTest : public test::UiTestStage {
  protected:
    // A 100x60 button centred at (200, 300) with distinct pictures per state.
    Button* makeButton() {
        Button* b = Button::create();
        b->setNormalImage(LayerColor::create(Color4B(Color3B::WHITE), 100, 60));
        b->setPressedImage(LayerColor::create(Color4B(Color3B::RED), 100, 60));
        b->setDisabledImage(LayerColor::create(Color4B(Color3B::GRAY), 100, 60));
        b->setPosition(200, 300);
        b->addTouchEventListener([this](Ref*, Type t) { events.push_back(t); });
        b->addClickEventListener([this](Ref*) { ++clicks; });
        scene->addChild(b);
        return b;
    }
    std::vector<Type> events;
    int clicks = 0;
};

TEST_F(ButtonTest, ClicksOnReleaseInsideAndShowsThePressedPictureWhileHeld) {
    Button* b = makeButton();
    EXPECT_EQ(b->getContentSize(), Size(100, 60));
    // The button covers x 150 to 250 and y 270 to 330, so this point lies inside but off the
    // centre.
    down({240, 320});
    EXPECT_EQ(b->getShownImage(), b->getPressedImage());
    EXPECT_FALSE(b->getNormalImage()->isVisible());
    EXPECT_EQ(clicks, 0);
    up({240, 320});
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(b->getShownImage(), b->getNormalImage());
    EXPECT_EQ(events, (std::vector<Type>{Type::Began, Type::Ended}));
}

TEST_F(ButtonTest, ReleaseOutsideCancelsAndTheHighlightFollowsTheFinger) {
    Button* b = makeButton();
    down({200, 300});
    // 400 lies 150 points beyond the right edge at 250, so the highlight has to go while the
    // finger is still down.
    move({400, 300});
    EXPECT_FALSE(b->isHighlighted());
    EXPECT_EQ(b->getShownImage(), b->getNormalImage());
    move({210, 300});
    EXPECT_TRUE(b->isHighlighted());
    // The finger went back inside before this, so the release below proves that only its last
    // place decides, not an earlier visit.
    move({400, 300});
    up({400, 300});
    EXPECT_EQ(clicks, 0);
    EXPECT_EQ(events.back(), Type::Canceled);
}

TEST_F(ButtonTest, TouchesOutsideOrOnADisabledButtonPassThrough) {
    Button* b = makeButton();
    int below = 0;
    auto* catcher = EventListenerTouchOneByOne::create();
    catcher->onTouchBegan = [&](Touch*, Event*) {
        ++below;
        return true;
    };
    // The catcher gets a touch only when the button has let it pass, so below counts the touches
    // that the button did not take.
    director()->getEventDispatcher()->addEventListenerWithFixedPriority(catcher, 1);

    tap({100, 100});  // outside
    b->setEnabled(false);
    EXPECT_EQ(b->getShownImage(), b->getDisabledImage());
    tap({200, 300});
    // One count comes from the tap outside and one from the tap on the disabled button.
    EXPECT_EQ(below, 2);
    EXPECT_EQ(clicks, 0);

    b->setEnabled(true);
    tap({200, 300});
    EXPECT_EQ(below, 2) << "an enabled button swallows its touch";
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, SecondFingerOnAHeldButtonDoesNotClickItAgain) {
    Button* b = makeButton();
    down({200, 300}, 0);
    down({210, 300}, 1);
    // This release is inside the button, so it would click if the second finger were being
    // followed.
    up({210, 300}, 1);
    EXPECT_EQ(clicks, 0);
    EXPECT_TRUE(b->isHighlighted()) << "the first finger still holds it";
    up({200, 300}, 0);
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, ClickHandlerMayRemoveTheButton) {
    Button* b = makeButton();
    // Both this handler and the one from makeButton raise clicks, so the final count of 1 also
    // shows that the new handler took the place of the old.
    b->addClickEventListener([&](Ref* sender) {
        ++clicks;
        static_cast<Node*>(sender)->removeFromParent();
    });
    tap({200, 300});
    step();
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
}

TEST_F(ButtonTest, ButtonMovedToAnotherParentStillClicks) {
    Button* b = makeButton();
    // Holds a reference across the removal, so that the button is still alive when it is added to
    // the panel.
    RefPtr<Button> keep(b);
    b->removeFromParent();  // with clean-up, which drops the node's listeners
    // The panel stays at the origin, so the button keeps its scene position and the same tap point
    // still hits it.
    Node* panel = Node::create();
    scene->addChild(panel);
    panel->addChild(b);
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
    b->setTouchEnabled(false);
    tap({200, 300});
    EXPECT_EQ(clicks, 1);
}

TEST_F(ButtonTest, TitleIsACentredLabelChild) {
    Button* b = makeButton();
    b->setTitleFontSize(30);
    b->setTitleText("Go");
    ASSERT_NE(b->getTitleLabel(), nullptr);
    EXPECT_EQ(b->getTitleLabel()->getParent(), b);
    // Half of 100x60, measured from the button's own lower left corner.
    EXPECT_EQ(b->getTitleLabel()->getPosition(), Vec2(50, 30));
    EXPECT_FLOAT_EQ(b->getTitleLabel()->getSystemFontSize(), 30);
    b->setTitleText("Again");
    EXPECT_EQ(b->getTitleText(), "Again");
}

TEST_F(ButtonTest, LoadsStatePicturesFromFilesAndSkipsMissingOnes) {
    auto dir = testsupport::freshTempDir("ui_button");
    std::string normal = testsupport::writeSolidPng(dir, "n.png", 120, 40, Color4B(0, 0, 255, 255));
    std::string pressed = testsupport::writeSolidPng(dir, "p.png", 120, 40, Color4B(255, 0, 0, 255));
    // The third path is never written to disk, so creation has to succeed with one picture absent.
    Button* b = Button::create(normal, pressed, (dir / "missing.png").string());
    ASSERT_NE(b, nullptr);
    EXPECT_EQ(b->getContentSize(), Size(120, 40));
    EXPECT_NE(dynamic_cast<Sprite*>(b->getNormalImage()), nullptr);
    EXPECT_NE(b->getPressedImage(), nullptr);
    EXPECT_EQ(b->getDisabledImage(), nullptr);
    EXPECT_TRUE(logged("Button: cannot load picture '" + (dir / "missing.png").string() + "'"));
    b->setEnabled(false);
    EXPECT_EQ(b->getShownImage(), b->getNormalImage()) << "no disabled picture: the normal one stays";
}

}  // namespace
}  // namespace engine
