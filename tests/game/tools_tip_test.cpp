/*
 * Opens the one-button message box on a running headless scene and checks it from the outside. The
 * fixture's open() adds the box to the scene, then a test advances game time past the slide, taps,
 * and reads the container's position, the callback's record or the message's layout. The order
 * matters: right after open() the container still stands at x = -640, so checks of the settled box
 * come after an advance.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/label/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "game/support/GameTest.h"
#include "screens/ToolsTip.h"

using namespace engine;

namespace {

class ToolsTipTest : public game::testing::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = runScene();
    }
    ToolsTip* open(const char* text, ToolsTip::Callback callback = nullptr) {
        ToolsTip* tip = ToolsTip::createOnebtn(text, std::move(callback));
        EXPECT_NE(tip, nullptr);
        // createOnebtn can return null, so a failed creation is reported by the EXPECT above
        // without handing null to addChild.
        if (tip) scene_->addChild(tip, 199);
        return tip;
    }
    bool onScene(const Node* node) const {
        for (Node* child : scene_->getChildren())
            if (child == node) return true;
        return false;
    }

    Scene* scene_ = nullptr;
};

TEST_F(ToolsTipTest, SlidesInFromTheLeftAndClaimsEveryTouch) {
    int beneath = 0;
    auto* item =
        MenuItemLabel::create(Label::createWithSystemFont("under", "Arial", 30), [&](Ref*) { ++beneath; });
    // With the menu moved to the origin, this item spans the 640 x 960 scene, so a tap that the
    // box let through would raise beneath.
    item->setContentSize({640, 960});
    item->setPosition(320, 480);
    auto* menu = Menu::create(item);
    menu->setPosition(Vec2(0, 0));
    scene_->addChild(menu);

    ToolsTip* tip = open("Hello");
    EXPECT_EQ(tip->getContainer()->getPosition(), Vec2(-640, 0));
    EXPECT_EQ(tip->getDisplayedOpacity(), 150);
    advance(0.2);
    // Back-out easing passes the target before it settles.
    float x = tip->getContainer()->getPosition().x;
    EXPECT_GT(x, -640);
    advance(0.25);
    EXPECT_EQ(tip->getContainer()->getPosition(), Vec2(0, 0));
    ASSERT_NE(tip->getContainer()->getChildByTag(ToolsTip::kMenuTag), nullptr);
    ASSERT_NE(tip->getButton()->getChildByTag(ToolsTip::kCaptionTag), nullptr);

    tap({320, 40});
    EXPECT_EQ(beneath, 0);
    // One line from the touch layer shows that the tap did arrive and was claimed there, not lost
    // on the way.
    EXPECT_EQ(logCount("ToolsTip touch layer "), 1u);
}

TEST_F(ToolsTipTest, CallbackRunsAtOnceAndANewBoxShowsWhileTheOldSlidesOut) {
    ToolsTip* second = nullptr;
    std::vector<Ref*> senders;
    ToolsTip* first = open("First", [&](Ref* sender) {
        senders.push_back(sender);
        EXPECT_TRUE(onScene(dynamic_cast<Node*>(sender)));
        second = open("Second");
    });
    // Holds a reference past the slide-out, because first is still read after it has left the
    // scene.
    RefPtr<ToolsTip> watch(first);
    advance(0.5);

    tapNode(first->getButton());
    EXPECT_TRUE(logged(" _NoHander Action "));
    // The sender is the box itself, not the button that was tapped.
    ASSERT_EQ(senders, std::vector<Ref*>{static_cast<Ref*>(first)});
    ASSERT_NE(second, nullptr);
    EXPECT_TRUE(onScene(first));
    // A second press while sliding out acknowledges nothing more.
    tapNode(first->getButton());
    EXPECT_EQ(senders.size(), 1u);

    advance(0.45);
    EXPECT_FALSE(onScene(first));
    EXPECT_TRUE(first->getChildren().empty());
    EXPECT_TRUE(onScene(second));
    EXPECT_EQ(second->getContainer()->getPosition(), Vec2(0, 0));
}

TEST_F(ToolsTipTest, MessageWrapsInsideTheBackgroundLessTheInset) {
    ToolsTip* tip = open(
        "This exchange code has already been used this week, come back next Monday for a new one "
        "and keep playing every day to collect more coins");
    advance(0.5);
    Size back = tip->getBackground()->getContentSize();
    Rect box = tip->getMessage()->getBoundingBox();
    // The half unit of slack absorbs rounding in the measured text size.
    EXPECT_LE(box.size.width, back.width - ToolsTip::kTextInset + 0.5f);
    EXPECT_LE(box.size.height, back.height - ToolsTip::kTextInset + 0.5f);
    EXPECT_EQ(tip->getMessage()->getHorizontalAlignment(), TextHAlignment::Center);

    ToolsTip* empty = open("");
    EXPECT_EQ(empty->getMessage()->getString(), "");
    EXPECT_NE(empty->getButton(), nullptr);
    EXPECT_NE(ToolsTip::createOnebtn(nullptr, nullptr), nullptr);
}

TEST_F(ToolsTipTest, WithoutItsPicturesThereIsNoBox) {
    FileUtils::getInstance()->setSearchPaths({dataDir()});
    // Textures loaded earlier would satisfy the box without its files, so the cache goes too.
    TextureCache::reset();
    EXPECT_EQ(ToolsTip::createOnebtn("text", nullptr), nullptr);
    EXPECT_TRUE(logged("FUN  ToolsTip* ToolsTip::createtwobtn RUN ERROR!"));
}

}  // namespace
