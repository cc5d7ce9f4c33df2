/*
 * Opens the stage select from the menu and checks what it lists, where touches end up and what
 * starting a stage costs. The best stage decides the content: stages 2 up to the best get a row,
 * and with none to list an explanation opens on top. Starting a stage takes as many coins as its
 * number and leads to the play screen after a fade. The log counts touches per layer, so rounds
 * that repeat a count clear it first.
 */
#include <gtest/gtest.h>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "GameHooks.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MessageBox.h"
#include "game/support/ScreenTest.h"
#include "play/ChessBoard.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"
#include "screens/GameSelectDes.h"
#include "screens/GameSelectLevel.h"

using namespace engine;

namespace {

class GameSelectTest : public screens::testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        hooks::installMenuDialogs();
        GameLogo::initData();
        // Claimed today, so the menu opens no daily reward over the stage-select button.
        UserDefault::getInstance()->setDoubleForKey(keys::kDateTime, static_cast<double>(Clock::now()));
    }
    // The menu with its stage select opened from the stage-select button.
    GameSelectLevel* openFromMenu(int bestStage) {
        // The best stage is stored before the menu and its select are built, so the list reflects
        // this value.
        UserDefault::getInstance()->setIntegerForKey(keys::kBestStage, bestStage);
        runScene(GameMenu::scene());
        tapNode(
            itemWithText(GameMenu::getInstance()->getChildByTag(GameMenu::kButtonMenuTag), "leaderboard"));
        GameSelectLevel* select = childOfType<GameSelectLevel>(GameMenu::getInstance());
        // An ASSERT can't be used in a function that returns a value, so a null is reported here
        // and handed on; callers assert on it before using it.
        EXPECT_NE(select, nullptr);
        if (select) {
            EXPECT_EQ(select->getLocalZOrder(), GameSelectLevel::kZOrder);
        }
        return select;
    }
};

// With a best stage of 0 or 1 the range from 2 to the best is empty, so both values must behave
// alike.
TEST_F(GameSelectTest, NothingToSelectOpensTheExplanationAtOnce) {
    for (int best : {0, 1}) {
        SCOPED_TRACE(best);
        GameSelectLevel* select = openFromMenu(best);
        ASSERT_NE(select, nullptr);
        EXPECT_TRUE(select->getList()->getItems().empty());
        GameSelectDes* des = childOfType<GameSelectDes>(select);
        ASSERT_NE(des, nullptr);
        EXPECT_EQ(des->getLocalZOrder(), GameSelectDes::kZOrder);

        // The tap falls on both layers. The explanation lies above and must claim it, hence one
        // line from it and none from the select below.
        tap({320, 200});
        EXPECT_EQ(logCount("GameSelectDes touch layer "), 1u);
        EXPECT_EQ(logCount("GameSelectLevel touch layer "), 0u);
        tapNode(des->getCloseButton());
        EXPECT_EQ(childOfType<GameSelectDes>(select), nullptr);
        // The explanation button brings it back.
        tapNode(select->getDesButton());
        EXPECT_NE(childOfType<GameSelectDes>(select), nullptr);
        // The next round expects a touch count of exactly one again, so this round's lines have to
        // go.
        clearLog();
    }
}

// A best stage of 5 gives rows for 2, 3, 4 and 5, hence four items. The score key ends in the
// stage number, so 4321 must show up in the row of stage 3 and nowhere else among the rows
// checked.
TEST_F(GameSelectTest, ListsStagesTwoToBestWithTheirBestScoresAndPrices) {
    UserDefault::getInstance()->setIntegerForKey("qk_tessaly_highest_3", 4321);
    GameSelectLevel* select = openFromMenu(5);
    ASSERT_NE(select, nullptr);
    EXPECT_EQ(childOfType<GameSelectDes>(select), nullptr);
    ASSERT_EQ(select->getList()->getItems().size(), 4u);
    // Stages outside the listed range have no button: 1 lies below the first row and 6 above the
    // best stage.
    EXPECT_EQ(select->getGoButton(1), nullptr);
    EXPECT_EQ(select->getGoButton(6), nullptr);
    struct Row {
        int stage;
        const char* texts;
    };
    for (Row row : {Row{2, "Stage 2|Best|0|Costs 2 coins|Go"}, Row{3, "Stage 3|Best|4321|Costs 3 coins|Go"},
                    Row{5, "Stage 5|Best|0|Costs 5 coins|Go"}}) {
        Button* go = select->getGoButton(row.stage);
        ASSERT_NE(go, nullptr) << row.stage;
        // The button's parent is the row, so joining its labels compares the title, score, price
        // and button text in one string.
        EXPECT_EQ(allLabelTexts(go->getParent()), row.texts);
    }
    EXPECT_TRUE(select->getList()->isBounceEnabled());

    // Outside the list and buttons, touches stop at the panel.
    tap({320, 20});
    EXPECT_EQ(logCount("GameSelectLevel touch layer "), 1u);
    tapNode(select->getCloseButton());
    EXPECT_EQ(childOfType<GameSelectLevel>(GameMenu::getInstance()), nullptr);
}

// The price of stage 5 is 5 coins. With 4 the tap is refused, with exactly 5 it succeeds and
// leaves 0, and with 9 it leaves 4.
TEST_F(GameSelectTest, GoStartsANewGameAtTheStageForAsManyCoins) {
    struct Case {
        int coins;
        bool starts;
    };
    for (Case c : {Case{4, false}, Case{5, true}, Case{9, true}}) {
        SCOPED_TRACE(c.coins);
        // Shown messages stay recorded between rounds, and the refusal of the first round would
        // break the empty check of the next.
        MessageBox::clearShown();
        GameSelectLevel* select = openFromMenu(5);
        ASSERT_NE(select, nullptr);
        // The balance is set after the select has opened, so the check has to use the coins held
        // at the moment of the tap.
        DataController::getInstance()->setCoinsNum(c.coins);

        tapNode(select->getGoButton(5));
        EXPECT_TRUE(logged("pSender tag is 5"));
        if (!c.starts) {
            ASSERT_EQ(MessageBox::shown().size(), 1u);
            EXPECT_EQ(MessageBox::shown()[0].text, "您的金币不足，请到商店购买");
            EXPECT_EQ(MessageBox::shown()[0].title, "金币不足");
            EXPECT_EQ(DataController::getInstance()->getCoinsNum(), c.coins);
            // After a refusal the same select is still open, so the player can pick a cheaper
            // stage.
            EXPECT_EQ(childOfType<GameSelectLevel>(GameMenu::getInstance()), select);
            continue;
        }
        EXPECT_TRUE(MessageBox::shown().empty());
        EXPECT_EQ(DataController::getInstance()->getCoinsNum(), c.coins - 5);
        // The charge must reach the store as well as memory. The fallback -1 can't be mistaken for
        // a balance, not even for the 0 left from 5 coins.
        EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(keys::kCoinsNum, -1), c.coins - 5);
        // A second tap during the fade charges nothing more.
        tapNode(select->getGoButton(5));
        EXPECT_EQ(DataController::getInstance()->getCoinsNum(), c.coins - 5);

        ChessBoard* board = waitForScreen<ChessBoard>(1);
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getCurrentStage(), 5);
        clearLog();
    }
}

}  // namespace
