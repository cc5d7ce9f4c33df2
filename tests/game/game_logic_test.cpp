/*
 * Tests the daily reward dialog in two settings: alone on a plain scene, and opened by the menu
 * with the clock fixed. A claim writes the coins, a date stamp and the day number to the store,
 * and the menu's next day check depends on the last two. The streak test is therefore one chain,
 * where each entry builds on the claim before it. Time has to be advanced after a claim, since the
 * dialog closes only when its tick animation is over.
 */
#include <gtest/gtest.h>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "GameHooks.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "game/support/GameTest.h"
#include "game/support/ScreenTest.h"
#include "platform/toolsAN.h"
#include "screens/GameLogic.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"

using namespace engine;

namespace {

// Puts the dialog on a bare scene, so the day and the stamp come from the test and not from the
// menu's day check.
class GameLogicTest : public game::testing::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        // The claim test compares the list of played sounds, so sound has to be switched on.
        UserDefault::getInstance()->setBoolForKey(keys::kSoundSwitch, true);
        scene_ = runScene();
    }

    // `stamp` is the value a claim later stores as the date. The step after addChild() lets the
    // dialog settle in the running scene before it is tapped.
    GameLogic* open(int day, double stamp) {
        GameLogic* dialog = GameLogic::create(day);
        EXPECT_NE(dialog, nullptr);
        dialog->setDate(stamp, day);
        scene_->addChild(dialog, 3);
        step();
        return dialog;
    }
    // Counts the days whose tick node exists; each comparison adds 0 or 1. It searches the whole
    // scene, so only one dialog may be open.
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
    // Each day starts again from 20 coins, so the expected balance is 20 plus that day's reward:
    // day 4 ends at 27.
    for (Case c : {Case{1, 1}, Case{2, 2}, Case{3, 4}, Case{4, 7}, Case{5, 8}, Case{6, 9}, Case{7, 10}}) {
        SCOPED_TRACE(c.day);
        DataController::getInstance()->setCoinsNum(20);
        AudioEngine::getInstance()->clearPlayedEffects();
        // A different stamp for each day, so a value left by the previous claim would not pass.
        const double stamp = 1'700'000'000 + c.day;
        GameLogic* dialog = open(c.day, stamp);
        // Opened on day 4, the dialog shows three ticks; the claim adds the fourth.
        EXPECT_EQ(ticks(), c.day - 1);

        tapNode(dialog->getClaimButton());
        // No time has been advanced since the tap: coins, stamp and day number are credited and
        // stored before the animation ends.
        EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 20 + c.coins);
        UserDefault* store = UserDefault::getInstance();
        EXPECT_EQ(store->getIntegerForKey(keys::kCoinsNum, 0), 20 + c.coins);
        EXPECT_EQ(store->getDoubleForKey(keys::kDateTime, 0), stamp);
        EXPECT_EQ(store->getIntegerForKey(keys::kNumOfTimes, 0), c.day);
        EXPECT_EQ(ticks(), c.day);

        // The dialog is still open 1.6 s after the tap and gone at 1.8 s.
        advance(1.6);
        EXPECT_TRUE(isOpen());
        advance(0.2);
        EXPECT_FALSE(isOpen());
        EXPECT_EQ(AudioEngine::getInstance()->playedEffects(),
                  (std::vector<std::string>{"music/clik.mp3", "music/highscore.mp3"}));
    }
}

// The turned day names shrink (20 down to 12) until they are no longer than 3/4 of their row's
// height, so "Giorno 7" and the like stay inside the row; short names keep the design's 20.
TEST_F(GameLogicTest, TurnedDayNamesFitTheirRows) {
    for (const char* code : {"en", "it", "fr", "vi", "ja", "th"}) {
        SCOPED_TRACE(code);
        // The language is set before the dialog is built, so that its day names are made in that
        // language.
        Language::setCurrentCode(code);
        toolsAN::setPhoneLanguage(code);
        GameLogic* dialog = open(7, 1'700'000'000);
        for (int day = 1; day <= GameLogic::kDays; ++day) {
            Node* row = dialog->getChildByTag(GameLogic::kRowTagBase + day);
            ASSERT_NE(row, nullptr);
            Label* name = nullptr;
            // The day name is the row's only label expected at 45 degrees, which tells it from the
            // other texts there.
            for (Node* child : row->getChildren())
                if (auto* label = dynamic_cast<Label*>(child); label && label->getRotation() == 45) name = label;
            ASSERT_NE(name, nullptr) << day;
            const float length = name->getContentSize().width, room = 0.75f * row->getContentSize().height;
            EXPECT_GE(name->getSystemFontSize(), 12) << name->getString();
            EXPECT_LE(name->getSystemFontSize(), 20) << name->getString();
            // 12 is the lower limit, so a name at that size may still be longer than the room and
            // its length is not checked.
            if (name->getSystemFontSize() > 12) {
                EXPECT_LE(length, room) << name->getString();
            }
            if (name->getSystemFontSize() < 20) {
                // Only as small as it must be: one point larger would not fit.
                Label* larger = Label::createWithSystemFont(name->getString(), "font/Marker Felt",
                                                            name->getSystemFontSize() + 1);
                EXPECT_GT(larger->getContentSize().width, room) << name->getString();
            }
        }
        // Leaves the scene empty for the next language's dialog.
        dialog->removeFromParent();
    }
}

// Day 2 is worth 2 coins; if the second tap counted as well, the balance would be 4.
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
    // A button of 640 by 960 centred at (320, 480) covers both points tapped below, so either tap
    // would raise the count if the dialog let it through.
    item->setContentSize({640, 960});
    item->setPosition(320, 480);
    auto* menu = Menu::create(item);
    menu->setPosition(Vec2(0, 0));
    scene_->addChild(menu);
    // Opened at z 3, above the menu added at the default z.
    open(3, 100);
    tap({320, 900});
    tap({40, 40});
    advance(2);
    EXPECT_EQ(beneath, 0);
    EXPECT_TRUE(isOpen());
    // No stored date means that neither tap was taken as a claim.
    EXPECT_FALSE(UserDefault::getInstance()->hasKey(keys::kDateTime));
}

// The menu's day check and the dialog together, over days with the clock fixed.
class DailyFromMenuTest : public screens::testing::ScreenTest {
  protected:
    // The hook lets the menu open the real dialog, and initData() fills the store. Both must come
    // before the menu is entered.
    void SetUp() override {
        ScreenTest::SetUp();
        hooks::installMenuDialogs();
        GameLogo::initData();
    }
    void TearDown() override {
        // The fixed time is global and would carry over into later tests.
        Clock::setFixed(std::nullopt);
        ScreenTest::TearDown();
    }
    // Enters the menu at `time` (local hour `hour`) and answers the daily dialog there, if any.
    GameLogic* enterMenu(int64_t time, int hour) {
        Clock::setFixed(time, hour);
        runScene(GameMenu::scene());
        // Null when the menu opened no dialog, which callers use as the sign that no reward is
        // due.
        GameLogic* dialog = childOfType<GameLogic>(GameMenu::getInstance());
        if (dialog) {
            EXPECT_EQ(dialog->getLocalZOrder(), GameMenu::kDailyZ);
        }
        return dialog;
    }
    int ticks(GameLogic* dialog) const {
        int n = 0;
        for (int day = 1; day <= GameLogic::kDays; ++day)
            n += dialog->getChildByTag(GameLogic::kTickTagBase + day) != nullptr;
        return n;
    }
    // 1.8 s covers the closing animation, so the dialog is gone afterwards and its pointer must
    // not be used again.
    void claim(GameLogic* dialog) {
        tapNode(dialog->getClaimButton());
        advance(1.8);
    }
};

TEST_F(DailyFromMenuTest, StreakGrowsDayByDayStaysAtSevenAndBreaksAfterAMissedDay) {
    constexpr int64_t kDay = 86400;
    // 15:30:20 local time; the stamp stored keeps the minutes and seconds: 00:30:20.
    const int64_t first = 1'700'000'000;
    // The stamp is the time less the whole hours of the local day: 1700000000 - 54000 =
    // 1699946000.
    const int64_t firstStamp = first - 15 * 3600;
    // Running balance: each `coins +=` inside a check raises the expected value for the checks
    // after it.
    int coins = DataController::getInstance()->getCoinsNum();

    GameLogic* dialog = enterMenu(first, 15);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDay(), 1);
    EXPECT_EQ(ticks(dialog), 0);
    claim(dialog);
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), coins += 1);
    EXPECT_EQ(UserDefault::getInstance()->getDoubleForKey(keys::kDateTime, 0),
              static_cast<double>(firstStamp));
    EXPECT_EQ(childOfType<GameLogic>(GameMenu::getInstance()), nullptr);

    // Same day, and the next day before 00:30:20: nothing.
    EXPECT_EQ(enterMenu(first + 3600, 16), nullptr);
    // This is exactly 86400 s after the stamp, which is not enough: more than a day must have
    // passed.
    EXPECT_EQ(enterMenu(firstStamp + kDay, 0), nullptr);

    // Every day after 00:30:20 the streak grows, and stays at day 7 from then on.
    const int expected[] = {2, 3, 4, 5, 6, 7, 7, 7};
    const int reward[] = {2, 4, 7, 8, 9, 10, 10, 10};
    // Each entry comes 86400 + 3600 = 90000 s after the last stamp, between one and two days, so
    // the streak holds. Taking off the one local hour moves the new stamp on by exactly one day.
    for (int i = 0; i < 8; ++i) {
        SCOPED_TRACE(expected[i]);
        // 01:30:20 each day: the stamp stays at 00:30:20.
        dialog = enterMenu(firstStamp + (i + 1) * kDay + 3600, 1);
        ASSERT_NE(dialog, nullptr);
        EXPECT_EQ(dialog->getDay(), expected[i]);
        EXPECT_EQ(ticks(dialog), expected[i] - 1);
        claim(dialog);
        // From day 7 on, the reward stays at 10 along with the day.
        EXPECT_EQ(DataController::getInstance()->getCoinsNum(), coins += reward[i]);
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(keys::kNumOfTimes, 0), expected[i]);
    }

    // The stamp more than two days old: back to day 1 with no ticks.
    const int64_t lastStamp =
        static_cast<int64_t>(UserDefault::getInstance()->getDoubleForKey(keys::kDateTime, 0));
    // 172801 s after the last stamp, one second beyond the two days in which the streak survives.
    dialog = enterMenu(lastStamp + 2 * kDay + 1, 0);
    ASSERT_NE(dialog, nullptr);
    EXPECT_EQ(dialog->getDay(), 1);
    EXPECT_EQ(ticks(dialog), 0);
    claim(dialog);
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), coins += 1);
}

TEST_F(DailyFromMenuTest, AnUnclaimedRewardComesBackAtTheNextEntry) {
    const int64_t now = 1'700'000'000;
    ASSERT_NE(enterMenu(now, 10), nullptr);
    // Opening the dialog stores no date, so a minute later the menu still finds the reward due.
    EXPECT_NE(enterMenu(now + 60, 10), nullptr);
    EXPECT_FALSE(UserDefault::getInstance()->hasKey(keys::kDateTime));
}

}  // namespace
