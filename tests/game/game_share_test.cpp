/*
 * Checks the result screen: how a best score becomes a world rank, which story is shown and when
 * the way back to the menu opens. The rank comes from a score table looked up through the search
 * paths, is stored as a fraction from 0 to 1 and is shown as a percentage. Table, best score and
 * new-best flag have to be in place before the screen is created, because it works from them. Time
 * is advanced by hand, so the button delays are checked without waiting.
 */
#include <gtest/gtest.h>

#include <vector>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MenuItem.h"
#include "game/support/ScreenTest.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"
#include "screens/GameShare.h"

namespace {

using screens::testing::ScreenTest;

// The index is the percentage of players beaten and the value the score needed for it, so there
// are 101 entries, from 0 to 10000.
std::vector<int> hundredsTable() {
    std::vector<int> t;
    for (int i = 0; i <= 100; ++i) t.push_back(100 * i);
    return t;
}

class GameShareTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameLogo::initData();
    }
    // Puts a score table in the writable folder, ahead of the shipped one.
    void useScoreTable(const std::string& dictBody) {
        auto* files = engine::FileUtils::getInstance();
        files->writeStringToFile(
            "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict>" + dictBody + "</dict></plist>",
            dataDir() + GameShare::kScoreTable);
        // The first search path that holds the file wins, so the writable folder goes to the
        // front; at the end the shipped table would still be found first.
        std::vector<std::string> paths = files->getSearchPaths();
        paths.insert(paths.begin(), dataDir());
        files->setSearchPaths(paths);
    }
    // The same table as hundredsTable, written as plist entries with the index as key, so both
    // ways in can be checked against the same rank.
    static std::string hundredsXml() {
        std::string xml;
        for (int i = 0; i <= 100; ++i) {
            xml += "<key>" + std::to_string(i) + "</key><integer>" + std::to_string(100 * i) + "</integer>";
        }
        return xml;
    }
    void setBest(int best, bool newBest) {
        DataController::getInstance()->setBestScore(best);
        engine::UserDefault::getInstance()->setBoolForKey(keys::kIsHighScore, newBest);
    }
    // Call this after the scores and the table are set up; values changed later may not reach the
    // story.
    GameShare* showResult() {
        engine::Scene* scene = runScene();
        GameShare* share = GameShare::create();
        scene->addChild(share, 10);
        return share;
    }
};

// The rank is the lower index plus the fraction of the way to the next entry, over 100. For 250
// the neighbours are 200 at index 2 and 300 at index 3, so it is 2.5 / 100 = 0.025. For 9999 it is
// 99.99 / 100. Scores at or above the last entry give 1.
TEST_F(GameShareTest, RankInterpolatesBetweenTableEntries) {
    struct Case {
        int best;
        float rank;
    };
    const std::vector<int> table = hundredsTable();
    for (Case c : {Case{250, 0.025f}, Case{300, 0.03f}, Case{0, 0.0f}, Case{9999, 0.9999f}, Case{10000, 1.0f},
                   Case{250000, 1.0f}}) {
        SCOPED_TRACE(c.best);
        EXPECT_FLOAT_EQ(GameShare::rankFor(table, c.best), c.rank);
    }
}

// The shipped table is read, the rank stored, and the new-best story shows it as a percentage.
TEST_F(GameShareTest, NewBestShowsTheStoredRank) {
    useScoreTable(hundredsXml());
    setBest(250, true);
    GameShare* share = showResult();
    // The store keeps a double while the rank is computed as a float, so the value is narrowed
    // before comparing.
    EXPECT_FLOAT_EQ(
        static_cast<float>(engine::UserDefault::getInstance()->getDoubleForKey(keys::kRankPercent, 0)),
        0.025f);
    EXPECT_NE(allLabelTexts(share).find("You beat 2.5% of players worldwide"), std::string::npos)
        << allLabelTexts(share);

    engine::MenuItem* button = itemWithText(share, "tomenu");
    ASSERT_NE(button, nullptr);
    // The checks stand on both sides of the delay: at 5.4 s the button is still scaled to almost
    // nothing, and at 5.9 s it has its full size.
    advance(5.4);
    EXPECT_LT(button->getScaleX(), 0.01f) << "no way out before 5.5 s";
    advance(0.5);
    EXPECT_FLOAT_EQ(button->getScaleX(), 1.0f);
}

// Without a new best the story ends with the gap to the best score, and the button appears at 5 s.
TEST_F(GameShareTest, NotANewBestShowsTheGap) {
    // The gap is the best score less the new one: 5000 - 3200 = 1800.
    setBest(5000, false);
    engine::UserDefault::getInstance()->setIntegerForKey(keys::kNewScore, 3200);
    GameShare* share = showResult();
    EXPECT_NE(allLabelTexts(share).find("Just 1800 points short of your best!"), std::string::npos);
    engine::MenuItem* button = itemWithText(share, "tomenu");
    ASSERT_NE(button, nullptr);
    advance(4.9);
    // In this story the button is hidden by visibility, unlike the new-best story, where it grows
    // from a tiny scale.
    EXPECT_FALSE(button->isVisible());
    tap({320, 144});
    EXPECT_EQ(currentScreen<GameMenu>(), nullptr) << "touches are claimed until the button shows";
    advance(0.2);
    EXPECT_TRUE(button->isVisible());

    // Set to true first, so that the false afterwards proves that leaving through the button ends
    // the continuable game.
    DataController::getInstance()->setContiEnable(true);
    tapNode(button);
    EXPECT_FALSE(DataController::getInstance()->getContiEnable());
    EXPECT_NE(waitForScreen<GameMenu>(1.0), nullptr);
}

// A damaged table leaves the last rank in place instead of claiming the player beats everyone.
TEST_F(GameShareTest, DamagedTableKeepsTheLastRank) {
    auto* store = engine::UserDefault::getInstance();
    store->setDoubleForKey(keys::kRankPercent, 0.4);
    // Entry 1 holds a string where an integer is needed. Entry 0 is valid, so one bad entry is
    // enough to reject the table.
    useScoreTable("<key>0</key><integer>0</integer><key>1</key><string>lots</string>");
    setBest(250, false);
    // Called directly, since the rank update needs no screen. The earlier 0.4 must survive, and
    // the log names the entry that was rejected.
    GameShare::WorldRank();
    EXPECT_DOUBLE_EQ(store->getDoubleForKey(keys::kRankPercent, 0), 0.4);
    EXPECT_TRUE(logged("GameShare: score table txt.xml has no usable entry 1; world rank left as it was"));
}

}  // namespace
