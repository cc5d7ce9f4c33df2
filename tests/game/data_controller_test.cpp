/*
 * Checks how the player's record moves between memory and the key-value store. Each test prepares
 * the store or lets firstrun::initData() fill it, changes the record through its setters, then
 * compares the record with the stored keys. Coins are written as soon as they change, while the
 * best score reaches its key only through saveData(). Tests that stand for an existing install set
 * kExsit before calling initData(), because that call otherwise writes the starting values.
 */
#include <gtest/gtest.h>

#include <climits>
#include <string>
#include <vector>

#include "DataManager/DataController.h"
#include "DataManager/FirstRun.h"
#include "DataManager/StoredKeys.h"
#include "engine/storage/UserDefault.h"
#include "game/support/GameTest.h"

using engine::UserDefault;

namespace {

class DataControllerTest : public game::testing::GameTest {
protected:
    // Both singletons are looked up on each use instead of being kept, so code after
    // restartProcess() never relies on a pointer taken before it.
    UserDefault* store() { return UserDefault::getInstance(); }
    DataController* record() { return DataController::getInstance(); }
};

TEST_F(DataControllerTest, FirstStartWritesTheFirstRunValues) {
    firstrun::initData();
    EXPECT_TRUE(store()->getBoolForKey(keys::kExsit));
    EXPECT_EQ(record()->getCoinsNum(), 20);
    EXPECT_EQ(record()->getBestScore(), 0);
    EXPECT_TRUE(record()->getTouchMode());
    EXPECT_FALSE(record()->getContiEnable());
    EXPECT_EQ(record()->getWatchLevel(), 1);
    EXPECT_TRUE(store()->getBoolForKey(keys::kSoundSwitch));
    EXPECT_EQ(store()->getIntegerForKey(keys::kGuan), 1);
    EXPECT_EQ(store()->getIntegerForKey(keys::kNumOfTimes), 1);
    EXPECT_TRUE(store()->getBoolForKey(keys::kNewTeacher1));
    EXPECT_EQ(store()->getStringForKey(keys::kChessData), "");

    // A second start changes nothing that a player has since earned.
    record()->setCoinsNum(33);
    // With kExsit now set, this call must keep the 33 coins; writing the starting values again
    // would put them back to 20.
    firstrun::initData();
    EXPECT_EQ(record()->getCoinsNum(), 33);
}

TEST_F(DataControllerTest, LegacyCountersBecomeCoins) {
    store()->setBoolForKey(keys::kExsit, true);
    store()->setBoolForKey(keys::kNewTeacher1, true);
    store()->setIntegerForKey(keys::kCoinsNum, 10);
    store()->setIntegerForKey(keys::kMagic, 3);
    // Each unit of the two old counters is worth one coin: 10 + 3 + 2 = 15. Both counters end at
    // zero, so a later start has nothing left to add twice.
    store()->setIntegerForKey(keys::kReplay, 2);
    firstrun::initData();
    EXPECT_EQ(record()->getCoinsNum(), 15);
    EXPECT_EQ(store()->getIntegerForKey(keys::kCoinsNum), 15);
    EXPECT_EQ(store()->getIntegerForKey(keys::kMagic), 0);
    EXPECT_EQ(store()->getIntegerForKey(keys::kReplay), 0);
}

TEST_F(DataControllerTest, LegacyBoardIsMigratedOnce) {
    store()->setBoolForKey(keys::kExsit, true);
    store()->setIntegerForKey("zaru0", 2);
    store()->setIntegerForKey("zaru57", 4);
    firstrun::initData();

    std::string expected;
    // Migration stores each old value plus one, with a comma after every entry including the last:
    // 2 becomes 3, 4 becomes 5, and a cell without a key becomes 1.
    for (int i = 0; i < 100; ++i) expected += (i == 0 ? "3," : i == 57 ? "5," : "1,");
    EXPECT_EQ(store()->getStringForKey(keys::kChessData), expected);
    EXPECT_EQ(store()->getIntegerForKey(keys::kTutorialStage), 5);
    EXPECT_TRUE(store()->getBoolForKey(keys::kNewTeacher1));

    // The marker text replaces the migrated board, so a second migration would show itself by
    // overwriting it.
    store()->setStringForKey(keys::kChessData, "kept");
    firstrun::initData();
    EXPECT_EQ(store()->getStringForKey(keys::kChessData), "kept");
}

TEST_F(DataControllerTest, CoinChangesSignalDisplaysInOrderAndWriteAtOnce) {
    firstrun::initData();
    std::vector<std::string> heard;
    record()->setCoinDisplay(DataController::CoinDisplay::PropsBar,
                             [&](int d) { heard.push_back("props " + std::to_string(d)); });
    record()->setCoinDisplay(DataController::CoinDisplay::MainMenu,
                             [&](int d) { heard.push_back("menu " + std::to_string(d)); });
    record()->setCoinDisplay(DataController::CoinDisplay::PlayScene,
                             [&](int d) { heard.push_back("play " + std::to_string(d)); });

    // The balance starts at 20, so the displays hear +40 and then -40: the difference, not the new
    // total. They are registered props, menu, play but called menu, play, props, so the order does
    // not depend on registration.
    record()->setCoinsNum(60);
    record()->setCoinsNum(20);
    EXPECT_EQ(heard, (std::vector<std::string>{"menu 40", "play 40", "props 40", "menu -40", "play -40",
                                                "props -40"}));
    EXPECT_EQ(store()->getIntegerForKey(keys::kCoinsNum), 20);

    // The same value writes nothing and tells nobody.
    heard.clear();
    // An unchanged value cannot show whether a write took place, so the write counter is compared
    // as well.
    auto writes = store()->getWriteCount();
    record()->setCoinsNum(20);
    EXPECT_TRUE(heard.empty());
    EXPECT_EQ(store()->getWriteCount(), writes);

    // A null callback removes that display; the other two still hear the change from 20 to 21 in
    // their usual order.
    record()->setCoinDisplay(DataController::CoinDisplay::PlayScene, nullptr);
    record()->setCoinsNum(21);
    EXPECT_EQ(heard, (std::vector<std::string>{"menu 1", "props 1"}));
}

// A stored balance may be anything: coins added to it or a change signalled stop at the int limits.
TEST_F(DataControllerTest, CoinArithmeticStopsAtTheLimits) {
    firstrun::initData();
    std::vector<int> heard;
    record()->setCoinDisplay(DataController::CoinDisplay::MainMenu, [&](int d) { heard.push_back(d); });
    record()->setCoinsNum(INT_MAX - 3);
    record()->addCoins(10);
    EXPECT_EQ(record()->getCoinsNum(), INT_MAX);
    record()->setCoinsNum(INT_MIN);
    // INT_MIN - INT_MAX is about -4.29 billion, too large for an int, so the reported change is
    // cut to INT_MIN while the balance itself is exact.
    EXPECT_EQ(heard.back(), INT_MIN) << "the change from INT_MAX to INT_MIN is told as far as it fits";
    record()->addCoins(-1);
    EXPECT_EQ(record()->getCoinsNum(), INT_MIN);
    EXPECT_EQ(store()->getIntegerForKey(keys::kCoinsNum), INT_MIN);

    // A level read from a damaged store does not overflow its threshold.
    record()->setWatchLevel(1'000'000);
    // Even the largest score must not pass the threshold of so high a level; a threshold that
    // wrapped round to a small or negative number would raise it.
    record()->setWatchScore(INT_MAX);
    EXPECT_EQ(record()->getWatchLevel(), 1'000'000);
}

TEST_F(DataControllerTest, BestScoreOnlyRisesAndMarksTheGame) {
    firstrun::initData();
    store()->setIntegerForKey(keys::kHighScore, 500);
    record()->updateData();
    EXPECT_EQ(record()->getBestScore(), 500);
    EXPECT_FALSE(store()->getBoolForKey(keys::kIsHighScore));  // loading is not a new best

    record()->setBestScore(500);
    EXPECT_FALSE(store()->getBoolForKey(keys::kIsHighScore));
    // The new-best flag is stored at once, but the score waits for saveData(), so for a while the
    // store holds the flag beside the old 500.
    record()->setBestScore(720);
    EXPECT_EQ(record()->getBestScore(), 720);
    EXPECT_TRUE(store()->getBoolForKey(keys::kIsHighScore));
    // Only the save step writes the best score itself.
    EXPECT_EQ(store()->getIntegerForKey(keys::kHighScore), 500);
    record()->saveData();
    EXPECT_EQ(store()->getIntegerForKey(keys::kHighScore), 720);
}

TEST_F(DataControllerTest, AccumulatedScoreRaisesTheLevelPastItsThreshold) {
    struct Case { int level, value, wantLevel, wantScore; };
    // A level rises only when the score exceeds its threshold: 1000 stays at level 1, 1001 moves
    // to level 2. The score then restarts at 0 with no remainder carried over, and one call gains
    // one level even for 9999. Negative scores are kept.
    for (Case c : {Case{1, 1000, 1, 1000}, Case{1, 1001, 2, 0}, Case{2, 4001, 3, 0}, Case{2, 9999, 3, 0},
                   Case{1, -50, 1, -50}}) {
        // The level goes in first because setWatchScore() compares the score with the threshold of
        // the current level.
        record()->setWatchLevel(c.level);
        record()->setWatchScore(c.value);
        EXPECT_EQ(record()->getWatchLevel(), c.wantLevel) << c.value;
        EXPECT_EQ(record()->getWatchScore(), c.wantScore) << c.value;
    }
}

TEST_F(DataControllerTest, SaveStepWritesTheRecordAndAsksThePlaySceneToSave) {
    firstrun::initData();
    bool gameSaved = false;
    record()->setGameSaver([&] { gameSaved = true; });
    // Both switches are set opposite to their first-run values, so defaults read after the restart
    // could not pass for saved ones.
    record()->setContiEnable(true);
    record()->setTouchMode(false);
    record()->setWatchScore(77);
    record()->saveData();
    EXPECT_TRUE(gameSaved);

    restartProcess();
    EXPECT_TRUE(record()->getContiEnable());
    EXPECT_FALSE(record()->getTouchMode());
    EXPECT_EQ(record()->getWatchScore(), 77);
    EXPECT_EQ(record()->getCoinsNum(), 20);
}

}  // namespace
