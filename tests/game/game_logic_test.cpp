#include <gtest/gtest.h>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "game/support/GameTest.h"
#include "screens/GameLogic.h"

using namespace engine;

namespace {

class GameLogicTest : public game::testing::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        UserDefault::getInstance()->setBoolForKey(keys::kSoundSwitch, true);
        scene_ = runScene();
    }

    GameLogic* open(int day, double stamp) {
        GameLogic* dialog = GameLogic::create(day);
        EXPECT_NE(dialog, nullptr);
        dialog->setDate(stamp, day);
        scene_->addChild(dialog, 3);
        step();
        return dialog;
    }
    int ticks() const {
        int n = 0;
        for (int day = 1; day <= GameLogic::kDays; ++day)
            n += findByTag(scene_, GameLogic::kTickTagBase + day) != nullptr;
        return n;
    }
    bool isOpen() const { return findByTag(scene_, GameLogic::kMenuTag) != nullptr; }

    Scene* scene_ = nullptr;
};

TEST_F(GameLogicTest, ClaimCreditsTheDayStoresItAndClosesAfterTheTick) {
    struct Case {
        int day, coins;
    };
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4, 7}, Case{5, 8}, Case{6, 9}, Case{7, 10}}) {
        SCOPED_TRACE(c.day);
        DataController::getInstance()->setCoinsNum(20);
        AudioEngine::getInstance()->clearPlayedEffects();
        const double stamp = 1'700'000'000 + c.day;
        GameLogic* dialog = open(c.day, stamp);
        EXPECT_EQ(ticks(), c.day - 1);

        tapNode(dialog->getClaimButton());
        EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 20 + c.coins);
        UserDefault* store = UserDefault::getInstance();
        EXPECT_EQ(store->getIntegerForKey(keys::kCoinsNum, 0), 20 + c.coins);
        EXPECT_EQ(store->getDoubleForKey(keys::kDateTime, 0), stamp);
        EXPECT_EQ(store->getIntegerForKey(keys::kNumOfTimes, 0), c.day);
        EXPECT_EQ(ticks(), c.day);

        advance(1.6);
        EXPECT_TRUE(isOpen());
        advance(0.2);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(AudioEngine::getInstance()->playedEffects(),
                  (std::vector<std::string>{"music/clik.mp3", "music/highscore.mp3"}));
    }
}

TEST_F(GameLogicTest, ASecondTapDuringTheAnimationCreditsNothing) {
    DataController::getInstance()->setCoinsNum(0);
    GameLogic* dialog = open(2, 100);
    tapNode(dialog->getClaimButton());
    tapNode(dialog->getClaimButton());
    advance(2);
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 2);
}

TEST_F(GameLogicTest, TouchesOutsideTheButtonReachNothingBeneathAndStoreNothing) {
    int beneath = 0;
    auto* item =
        MenuItemLabel::create(Label::createWithSystemFont("under", "Arial", 200), [&](Ref*) { ++beneath; });
    item->setContentSize({640, 960});
    item->setPosition(320, 480);
    auto* menu = Menu::create(item);
    menu->setPosition(Vec2(0, 0));
    scene_->addChild(menu);
    open(3, 100);
    tap({320, 900});
    tap({40, 40});
    advance(2);
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(isOpen());
    EXPECT_FALSE(UserDefault::getInstance()->hasKey(keys::kDateTime));
}

}  // namespace
