#include <cmath>
#include <memory>
#include <string>
#include <vector>

#include "engine/anim/SkeletalAnimation.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/support/GameTest.h"
#include "tutorial/TutorialController.h"

using namespace engine;

namespace {

constexpr const char* kHole = "pause/buttype2.png";

class TutorialControllerTest : public game::testing::GameTest {
  protected:
    // A scene with a real button at `at` and, behind everything, a listener that counts the touches
    // that get through to the scene.
    Scene* sceneWithButton(Vec2 at) {
        Scene* scene = runScene();
        auto* backstop = EventListenerTouchOneByOne::create();
        backstop->onTouchBegan = [this](Touch*, Event*) {
            ++reachedScene_;
            return true;
        };
        director()->getEventDispatcher()->addEventListenerWithFixedPriority(backstop, 1);
        auto* button = MenuItemImage::create("play/pause.png", "play/pause.png", [this](Ref*) {
            ++presses_;
            overlayGoneAtPress_ = TutorialController::getInstance() == nullptr;
        });
        button->setPosition(at);
        auto* menu = Menu::create(button);
        menu->setPosition(0, 0);
        scene->addChild(menu, 1);
        return scene;
    }

    // An overlay on `parent` with one tap highlight of 60 x 60 at the screen point.
    TutorialController* overlayWithTap(Node* parent, Vec2 at) {
        TutorialController* overlay = TutorialController::create();
        overlay->setHighLightRect(kHole, {60, 60}, {at.x / 640, at.y / 960}, {0, 0}, true, 0);
        overlay->setPicHighLight();
        parent->addChild(overlay, 50, 1000);
        return overlay;
    }

    Color4B pixelAt(Vec2 design) {
        Director* d = Director::getInstance();
        const Size frameSize = d->getFrameSize();
        auto frame = SdlRenderer::createHeadless(int(frameSize.width), int(frameSize.height));
        frame->setDesignToFrame(d->getDesignToFrameTransform());
        frame->beginFrame({0, 0, 0, 255});
        d->drawScene(*frame);
        frame->endFrame();
        const Vec2 p = d->convertDesignToFrame(design);
        return frame->readPixel(int(std::floor(p.x)), int(std::floor(p.y)));
    }

    int reachedScene_ = 0;
    int presses_ = 0;
    bool overlayGoneAtPress_ = false;
};

// A tap beside the hole is swallowed; a tap in it ends the step and still presses the button under
// it, after the step's callback has taken the overlay away.
TEST_F(TutorialControllerTest, PassesTapsInsideTheHoleAndSwallowsTheRest) {
    const Vec2 button(100, 835);
    Scene* scene = sceneWithButton(button);
    TutorialController* overlay = overlayWithTap(scene, button);
    int ended = 0;
    overlay->setTouchCallBack([&] {
        ++ended;
        TutorialController::getInstance()->removeFromParentAndCleanup(true);
    });

    for (Vec2 outside : {Vec2(100, 800), Vec2(131, 835), Vec2(320, 480)}) {
        tap(outside);
        EXPECT_EQ(ended, 0);
    }
    EXPECT_EQ(presses_, 0);
    EXPECT_EQ(reachedScene_, 0);
    EXPECT_EQ(logCount("TUTORIAL CONTROLLER RECT CAN NOT TOUCH"), 3u);

    tap(button + Vec2(25, -25));
    EXPECT_EQ(ended, 1);
    EXPECT_EQ(presses_, 1);
    EXPECT_TRUE(overlayGoneAtPress_);
    EXPECT_TRUE(logged("TUTORIAL CONTROLLER RECT CAN TOUCH"));
    EXPECT_EQ(scene->getChildByTag(1000), nullptr);
}

// Without a callback the hole still lets the tap through and the overlay stays.
TEST_F(TutorialControllerTest, HoleWithoutCallbackStillPassesTheTap) {
    const Vec2 button(320, 300);
    Scene* scene = sceneWithButton(button);
    overlayWithTap(scene, button);
    tap(button);
    EXPECT_EQ(presses_, 1);
    EXPECT_NE(scene->getChildByTag(1000), nullptr);
}

// The veil lets the scene show through the hole untouched and darkens it to a quarter elsewhere.
TEST_F(TutorialControllerTest, MaskIsClearInsideTheHoleAndDimOutside) {
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({255, 255, 255, 255}));
    const Vec2 centre(320, 480);
    overlayWithTap(scene, centre);
    Texture2D* hole = TextureCache::getInstance().addImage(kHole);
    ASSERT_NE(hole, nullptr);
    ASSERT_EQ(hole->getPixel(hole->getPixelsWide() / 2, hole->getPixelsHigh() / 2).a, 255);

    const Color4B inside = pixelAt(centre);
    EXPECT_NEAR(inside.r, 255, 3);
    EXPECT_NEAR(inside.g, 255, 3);
    for (Vec2 outside : {Vec2(320, 540), Vec2(10, 10), Vec2(630, 950)}) {
        const Color4B dim = pixelAt(outside);
        EXPECT_NEAR(dim.r, 64, 2) << outside.x << "," << outside.y;
        EXPECT_NEAR(dim.b, 64, 2);
    }
}

TEST_F(TutorialControllerTest, ResolvesScreenFractionsAndBoardCells) {
    struct Case {
        Size design;
        Vec2 position, offset, expected;
    };
    const Case cases[] = {
        {{640, 960}, {6, 3}, {99, 99}, {416, 324}},       // a cell ignores the offset
        {{640, 960}, {0, 0.87f}, {50, 0}, {50, 835.2f}},  // fraction plus offset
        {{640, 960}, {0.5f, 0.5f}, {0, -163.2f}, {320, 316.8f}},
        {{960, 640}, {6, 3}, {0, 0}, {576, 324}},  // wide screen: the board is centred
        {{960, 640}, {0, 3}, {40, 0}, {40, 324}},  // x 0 is a fraction, y 3 a row
    };
    for (const Case& c : cases) {
        resetDirector(c.design, c.design);
        const Vec2 at = TutorialController::resolvePosition(c.position, c.offset);
        EXPECT_NEAR(at.x, c.expected.x, 0.01) << c.design.width << " " << c.position.x;
        EXPECT_NEAR(at.y, c.expected.y, 0.01) << c.design.width << " " << c.position.y;
    }
}

TEST_F(TutorialControllerTest, DirectionOfAMove) {
    struct Case {
        Vec2 end;
        int direction;
    };
    const Case cases[] = {
        {{20, 0}, 4},  {{20, 19}, 4},  {{20, -19}, 4},  {{0, 20}, 1},    {{-19, 20}, 1},
        {{-20, 0}, 3}, {{-20, 19}, 3}, {{-20, -19}, 3}, {{0, -20}, 2},   {{19, -20}, 2},
        {{20, 20}, 0}, {{-20, 20}, 0}, {{20, -20}, 0},  {{-20, -20}, 0},
    };
    for (const Case& c : cases)
        EXPECT_EQ(TutorialController::moveDirection({100, 100}, Vec2(100, 100) + c.end), c.direction)
            << c.end.x << "," << c.end.y;
}

// A swipe area ignores a move the wrong way and a jitter, and the same touch can still finish the
// swipe it asks for.
TEST_F(TutorialControllerTest, SwipeAreaWaitsForItsDirection) {
    Scene* scene = sceneWithButton({600, 900});
    TutorialController* overlay = TutorialController::create();
    overlay->setHighLightRect(kHole, {64, 64}, {6, 3}, {0, 0}, true, TutorialController::kSwipeRight);
    overlay->setPicHighLight();
    scene->addChild(overlay, 50, 1000);
    int swiped = 0;
    overlay->setTouchCallBack([&] { ++swiped; });

    const Vec2 start(416, 324);
    touchDown(start);
    EXPECT_TRUE(logged(" touch Begin (6,3) "));
    touchMove(start + Vec2(8, 5));    // not yet past the threshold
    touchMove(start + Vec2(-30, 0));  // left: the wrong way
    EXPECT_EQ(swiped, 0);
    touchMove(start + Vec2(30, 4));
    EXPECT_EQ(swiped, 1);
    EXPECT_TRUE(logged(" touch Move (6,3) "));
    touchMove(start + Vec2(60, 4));  // the swipe is done; further moves do nothing
    touchUp(start + Vec2(60, 4));
    EXPECT_EQ(swiped, 1);
    EXPECT_EQ(reachedScene_, 0);  // the swipe touch was claimed
}

// Only the first touchable highlight gets the hand and the sparkle; every touchable one takes touches.
TEST_F(TutorialControllerTest, OneHandOnTheFirstTouchableHighlight) {
    Scene* scene = runScene();
    TutorialController* overlay = TutorialController::create();
    overlay->setHighLightRect(kHole, {40, 40}, {0.25f, 0.5f}, {0, 0}, false, 0);
    overlay->setHighLightRect(kHole, {64, 64}, {2, 2}, {0, 0}, true, 0);
    overlay->setHighLightRect("play/pause.png", {57, 57}, {0, 0.87f}, {50, 0}, true, 0);
    overlay->setPicHighLight();
    scene->addChild(overlay, 50, 1000);

    int hands = 0, sparkles = 0;
    for (Node* child : overlay->getChildren()) {
        hands += child->getTag() == TutorialController::kHandTag;
        sparkles += child->getTag() == TutorialController::kEffectTag;
    }
    EXPECT_EQ(hands, 1);
    EXPECT_EQ(sparkles, 1);
    auto* hand = dynamic_cast<Sprite*>(overlay->getChildByTag(TutorialController::kHandTag));
    ASSERT_NE(hand, nullptr);
    EXPECT_EQ(hand->getPosition(), Vec2(160, 260));
    EXPECT_TRUE(hand->isFlippedX());
    EXPECT_EQ(hand->getLocalZOrder(), 2);
    EXPECT_FLOAT_EQ(hand->getScaleX(), 0.7f);
    // The hand flips between its two frames, 0.2 s each.
    const Rect first = hand->getTextureRect();
    advance(0.25);
    EXPECT_NE(hand->getTextureRect().origin.x, first.origin.x);
    EXPECT_EQ(hand->getTextureRect().size, first.size);

    auto* sparkle = dynamic_cast<SkeletalAnimation*>(overlay->getChildByTag(TutorialController::kEffectTag));
    ASSERT_NE(sparkle, nullptr);
    EXPECT_EQ(sparkle->getPosition(), Vec2(160, 260));
    EXPECT_TRUE(sparkle->isPlaying());

    ASSERT_EQ(overlay->getTouchAreas().size(), 2u);
    EXPECT_EQ(overlay->getTouchAreas()[0].rect, Rect(128, 228, 64, 64));
    const Rect pause = overlay->getTouchAreas()[1].rect;
    EXPECT_NEAR(pause.getMidX(), 50, 0.01);
    EXPECT_NEAR(pause.getMidY(), 835.2, 0.01);
    EXPECT_EQ(pause.size, Size(57, 57));
}

// The panel grows with its text when the text needs more lines than the given height holds.
TEST_F(TutorialControllerTest, PanelHeightFollowsTheText) {
    runScene();
    TutorialController* shortText = TutorialController::create();
    shortText->setCourseBar("Tap here", "menu/jckuang.png", {640, 259}, {0, 0.75f});
    EXPECT_EQ(shortText->getTextHeight(), 259);
    EXPECT_EQ(shortText->getTextWidth(), 640);

    std::string longText;
    for (int i = 0; i < 60; ++i) longText += "word ";
    TutorialController* longOne = TutorialController::create();
    longOne->setCourseBar(longText, "menu/jckuang.png", {640, 20}, {0, 0.75f});
    EXPECT_GT(longOne->getTextHeight(), 48);
    EXPECT_EQ(longOne->getTextHeight() % 48, 0);
}

}  // namespace
