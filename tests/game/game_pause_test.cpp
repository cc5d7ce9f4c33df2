#include <gtest/gtest.h>

#include <vector>

#include "APLib/GameBase.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "desktop/DesktopHost.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemToggle.h"
#include "game/support/ScreenTest.h"
#include "play/ChessBoard.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"
#include "screens/GamePause.h"

namespace {

using screens::testing::ScreenTest;

class GamePauseTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameLogo::initData();
    }

    // Taps the play scene's pause button.
    GamePause* openPause() {
        engine::Size win = engine::Director::getInstance()->getWinSize();
        tap({50, 0.87f * win.height});
        return childOfType<GamePause>(ChessBoard::getInstance());
    }
    engine::Vec2 centre() const {
        engine::Size win = engine::Director::getInstance()->getWinSize();
        return {win.width / 2, win.height / 2};
    }
    std::vector<int> boardColours() const {
        std::vector<int> colours;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x)
                colours.push_back(ChessCore::getInstance()->getObject(x, y)->getnColor());
        }
        return colours;
    }
    // Taps the first tile that has a neighbour of its colour.
    bool tapAGroup() {
        ChessCore* core = ChessCore::getInstance();
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 9; ++x) {
                int c = core->getObject(x, y)->getnColor();
                if (c > 0 && core->getObject(x + 1, y)->getnColor() == c) {
                    engine::Vec2 at{(x + 0.5f) * 64, (y + 0.5f) * 64 + 100};
                    tap(at);
                    if (DataController::getInstance()->getTouchMode()) tap(at);
                    return true;
                }
            }
        }
        return false;
    }
};

// Opening the dialog saves the game in progress; only the second and later closes show an interstitial.
TEST_F(GamePauseTest, OpeningSavesAndTheInterstitialComesFromTheSecondClose) {
    auto* store = engine::UserDefault::getInstance();
    startPlay(ChessBoard::kNewGame);
    store->setIntegerForKey(keys::kGuan, 99);
    GamePause* pause = openPause();
    ASSERT_NE(pause, nullptr);
    EXPECT_EQ(pause->getLocalZOrder(), ChessBoard::kDialogZ);
    step();
    EXPECT_EQ(store->getIntegerForKey(keys::kGuan, 0), 1)
        << "the board saved the game when the dialog opened";
    EXPECT_EQ(store->getIntegerForKey(keys::kYeye, -1), 0);

    // The resume button closes it at once.
    tap({centre().x + 230, centre().y + 220.8f});
    EXPECT_EQ(childOfType<GamePause>(ChessBoard::getInstance()), nullptr);
    EXPECT_EQ(logCount("ShowInterstitial is go"), 0u) << "no ad after the first pause ever";
    EXPECT_TRUE(store->getBoolForKey(keys::kFirstPause, false));

    // A touch on the panel does nothing; one outside closes the dialog 0.1 s later.
    ASSERT_NE(openPause(), nullptr);
    tap({centre().x - 120, centre().y + 100});
    advance(0.3);
    ASSERT_NE(childOfType<GamePause>(ChessBoard::getInstance()), nullptr);
    tap({5, 5});
    EXPECT_NE(childOfType<GamePause>(ChessBoard::getInstance()), nullptr) << "not at once";
    advance(0.1);
    EXPECT_EQ(childOfType<GamePause>(ChessBoard::getInstance()), nullptr);
    EXPECT_EQ(logCount("ShowInterstitial is go"), 1u);
}

// The touch-mode toggle shows the current mode, flips it, tells the player which mode is on and
// closes the dialog.
TEST_F(GamePauseTest, TouchModeSwitchAlertsAndCloses) {
    ASSERT_TRUE(DataController::getInstance()->getTouchMode()) << "two-tap on a first start";
    startPlay(ChessBoard::kNewGame);
    struct Case {
        unsigned shownState;
        bool twoTapAfter;
        const char* alertKey;
    };
    for (const Case& c : {Case{0, false, "click1"}, Case{1, true, "click2"}}) {
        SCOPED_TRACE(c.alertKey);
        GamePause* pause = openPause();
        ASSERT_NE(pause, nullptr);
        auto* toggle = dynamic_cast<engine::MenuItemToggle*>(
            pause->getChildByTag(GamePause::kMenuTag)->getChildByTag(GamePause::kModeToggleTag));
        ASSERT_NE(toggle, nullptr);
        EXPECT_EQ(toggle->getSelectedIndex(), c.shownState);
        tapNode(toggle);
        EXPECT_EQ(DataController::getInstance()->getTouchMode(), c.twoTapAfter);
        EXPECT_EQ(host().takeAlerts(), std::vector<std::string>{GameBase::getCString(c.alertKey)});
        EXPECT_EQ(childOfType<GamePause>(ChessBoard::getInstance()), nullptr);
    }
}

// Save and exit keeps the game continuable; after a restart of the process the continued game has the
// stage, score, stage-start score and board of the moment the dialog opened.
TEST_F(GamePauseTest, SavedGameContinuesAfterARestart) {
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    board->setCurrentScore(800);
    board->updateLastScore();
    ASSERT_TRUE(tapAGroup());
    ASSERT_TRUE(waitUntilUnlocked());
    const int score = board->getCurrentScore();
    ASSERT_GT(score, 800);
    const std::vector<int> colours = boardColours();

    GamePause* pause = openPause();
    ASSERT_NE(pause, nullptr);
    step();
    tapNode(itemWithText(pause, "saveexit"));
    EXPECT_EQ(childOfType<GamePause>(ChessBoard::getInstance()), nullptr);
    ASSERT_NE(waitForScreen<GameMenu>(1.5), nullptr) << "back on the menu";
    EXPECT_TRUE(DataController::getInstance()->getContiEnable());
    DataController::getInstance()->saveData();

    restartProcess();
    ASSERT_TRUE(DataController::getInstance()->getContiEnable());
    board = startPlay(ChessBoard::kContinue);
    EXPECT_EQ(board->getCurrentStage(), 1);
    EXPECT_EQ(board->getCurrentScore(), score);
    EXPECT_EQ(board->getLastScore(), 800);
    EXPECT_EQ(boardColours(), colours);
}

}  // namespace
