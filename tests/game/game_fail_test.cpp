/*
 * Drives the fail dialog through its two ways out, a paid revive and leaving, on a real play
 * board. Each test starts play, makes the board fail and taps the dialog at points computed from
 * the window size. The outcome is then read from the coin balance, the stored score, the continue
 * flag and the screens left open. The leaving test goes on through the result screen and the menu
 * to a fresh game.
 */
#include <gtest/gtest.h>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MenuItem.h"
#include "engine/ui/MessageBox.h"
#include "game/support/ScreenTest.h"
#include "play/ChessBoard.h"
#include "screens/GameFail.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"
#include "screens/GameMenuN.h"
#include "screens/GameShare.h"

namespace {

using screens::testing::ScreenTest;

class GameFailTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameLogo::initData();
    }
    // Fails the running stage on the board and answers the dialog this opened, or null if none
    // did, so callers assert on the result. Play must have been started first.
    GameFail* failStage() {
        ChessBoard::getInstance()->failGameHandle();
        return GameFail::getInstance();
    }
    // Follows the dialog's layout, so it has to change along with it. A 640 by 960 window gives
    // (320, 412.8).
    engine::Vec2 reviveButton() const {
        engine::Size win = engine::Director::getInstance()->getWinSize();
        return {0.5f * win.width, 0.55f * win.height - 115.2f};
    }
    engine::Vec2 leaveButton() const {
        engine::Size win = engine::Director::getInstance()->getWinSize();
        return {0.9f * win.width, 0.63f * win.height};
    }
};

// The first fail dialog of a stage costs 5 coins, the next one 6; a revive with too few coins shows the
// message box and leaves the dialog open.
TEST_F(GameFailTest, ReviveCostsFiveThenSixAndNeedsTheCoins) {
    DataController::getInstance()->setCoinsNum(5);
    ChessBoard* board = startPlay(4);
    ASSERT_EQ(board->getCurrentStage(), 4);

    GameFail* fail = failStage();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getLocalZOrder(), ChessBoard::kDialogZ);
    EXPECT_EQ(fail->getReviveCost(), 5);
    EXPECT_NE(allLabelTexts(fail).find("Stage 4 failed! Replay it for 5 coins?"), std::string::npos)
        << allLabelTexts(fail);

    tap(reviveButton());
    EXPECT_EQ(GameFail::getInstance(), nullptr) << "a paid revive closes the dialog";
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 0);
    // The revived board has to unlock before the stage is failed a second time.
    ASSERT_TRUE(waitUntilUnlocked());
    EXPECT_EQ(board->getCurrentStage(), 4);

    fail = failStage();
    ASSERT_NE(fail, nullptr);
    EXPECT_EQ(fail->getReviveCost(), 6);
    // One coin short of the price of 6, the closest balance that must still be refused.
    DataController::getInstance()->setCoinsNum(5);
    tap(reviveButton());
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].text, "你的金币不足");
    EXPECT_EQ(engine::MessageBox::shown()[0].title, "提示");
    EXPECT_EQ(GameFail::getInstance(), fail) << "the dialog stays";
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 5);

    // Touches elsewhere are claimed by the dialog, not passed to the board.
    tap({320, 300});
    EXPECT_EQ(GameFail::getInstance(), fail);
}

// Leaving shows the result screen on the play layer and drops the saved game, so the menu afterwards
// starts a new game without the continue prompt.
TEST_F(GameFailTest, LeavingShowsTheResultScreenAndClearsTheContinueFlag) {
    auto* store = engine::UserDefault::getInstance();
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    board->saveData();
    store->setIntegerForKey(keys::kLastScore, 300);
    ASSERT_NE(failStage(), nullptr);
    // Set after the failure, so the false read below can come only from leaving.
    DataController::getInstance()->setContiEnable(true);

    tap(leaveButton());
    EXPECT_EQ(GameFail::getInstance(), nullptr);
    EXPECT_FALSE(DataController::getInstance()->getContiEnable());
    // The default of -1 tells a stored 0 from a missing key: the score of 300 is overwritten, not
    // deleted.
    EXPECT_EQ(store->getIntegerForKey(keys::kLastScore, -1), 0);
    GameShare* share = childOfType<GameShare>(board);
    ASSERT_NE(share, nullptr);
    EXPECT_EQ(share->getLocalZOrder(), ChessBoard::kResultZ);

    advance(5.1);
    engine::MenuItem* toMenu = itemWithText(share, "tomenu");
    ASSERT_NE(toMenu, nullptr);
    tapNode(toMenu);
    GameMenu* menu = waitForScreen<GameMenu>(1.0);
    ASSERT_NE(menu, nullptr);
    tapNode(itemWithText(menu, "newgame"));
    EXPECT_EQ(childOfType<GameMenuN>(menu), nullptr) << "no continue prompt";
    EXPECT_NE(waitForScreen<ChessBoard>(1.0), nullptr);
}

}  // namespace
