#include <gtest/gtest.h>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "HostAlert.h"
#include "QuitConfirm.h"
#include "desktop/DesktopHost.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "game/support/ScreenTest.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "screens/BackKey.h"
#include "GameHooks.h"
#include "screens/GameAttent.h"
#include "screens/GameExchange.h"
#include "screens/GameLogic.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"
#include "screens/GameMenuN.h"
#include "screens/GamePause.h"
#include "screens/GameSelectDes.h"
#include "screens/GameSelectLevel.h"
#include "screens/GameShare.h"
#include "screens/ScreenHooks.h"
#include "screens/ToolsTip.h"

using namespace engine;

namespace {

class BackKeyTest : public screens::testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        hooks::installPlayScreens();
        hooks::installMenuDialogs();
        GameLogo::initData();
        // Claimed today: no daily reward over the menu.
        UserDefault::getInstance()->setDoubleForKey(keys::kDateTime, static_cast<double>(Clock::now()));
    }
    GameMenu* menu() {
        runScene(GameMenu::scene());
        step(2);
        return GameMenu::getInstance();
    }
    // One frame follows the key, enough for the press to be handled but not for a longer closing
    // step; a caller that expects a panel gone may have to advance further.
    void back() {
        typeKey(KeyCode::Back);
        step();
    }
    bool exitDialogAsked() { return host().quitConfirmationPending(); }
};

// Back closes the topmost panel, one per press, and asks for the exit dialog only on the bare menu.
TEST_F(BackKeyTest, OnTheMenuClosesPanelsTopFirstThenAsksToQuit) {
    GameMenu* home = menu();
    ASSERT_NE(home, nullptr);
    ScreenHooks::get().openStageSelect(home, GameMenu::kStageSelectZ, 0);  // nothing to pick: help opens too
    auto* select = childOfType<GameSelectLevel>(home);
    // The stage select is a child of the menu and the help panel a child of the stage select, so
    // closing in the wrong order would take both away at once.
    ASSERT_NE(select, nullptr);
    ASSERT_NE(childOfType<GameSelectDes>(select), nullptr);

    back();
    advance(0.5);
    EXPECT_EQ(childOfType<GameSelectDes>(select), nullptr) << "the help panel on top closes first";
    EXPECT_NE(childOfType<GameSelectLevel>(home), nullptr);
    EXPECT_FALSE(exitDialogAsked());

    back();
    advance(0.5);
    EXPECT_EQ(childOfType<GameSelectLevel>(home), nullptr);
    EXPECT_FALSE(exitDialogAsked());

    back();
    EXPECT_TRUE(exitDialogAsked()) << "the bare menu hands back to the host";
}

// An unclaimed daily reward closes on back and stores nothing, so it comes back at the next entry.
TEST_F(BackKeyTest, ClosesTheDailyRewardWithoutClaimingIt) {
    UserDefault* store = UserDefault::getInstance();
    store->setDoubleForKey(keys::kDateTime, 0);
    const int coins = DataController::getInstance()->getCoinsNum();
    GameMenu* home = menu();
    ASSERT_NE(home, nullptr);
    ASSERT_NE(childOfType<GameLogic>(home), nullptr);
    back();
    EXPECT_EQ(childOfType<GameLogic>(home), nullptr);
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), coins);
    EXPECT_EQ(store->getDoubleForKey(keys::kDateTime, -1), 0);
    EXPECT_FALSE(exitDialogAsked());
}

// Over the exchange dialog the follow dialog closes first, then the exchange dialog, each the way its
// close button closes it; only then does the bare menu ask to quit.
TEST_F(BackKeyTest, ClosesTheFollowDialogThenTheExchangeLikeTheirCloseButtons) {
    GameMenu* home = menu();
    ASSERT_NE(home, nullptr);
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack);
        GameExchange* exchange = GameExchange::create();
        ASSERT_NE(exchange, nullptr);
        home->addChild(exchange, GameMenu::kExchangeZ);
        step();
        tapNode(exchange->getFollowButton());
        GameAttent* attent = childOfType<GameAttent>(home);
        ASSERT_NE(attent, nullptr);
        advance(0.5);
        EXPECT_EQ(screens::topmostBackPanel(), attent);
        auto closeBy = [&](engine::Button* close) { byBack ? back() : tapNode(close); };

        closeBy(attent->getCloseButton());
        EXPECT_EQ(childOfType<GameAttent>(home), nullptr);
        ASSERT_EQ(childOfType<GameExchange>(home), exchange);
        EXPECT_EQ(screens::topmostBackPanel(), exchange);
        closeBy(exchange->getCloseButton());
        EXPECT_EQ(childOfType<GameExchange>(home), nullptr);
        EXPECT_FALSE(exitDialogAsked());
    }
    back();
    EXPECT_TRUE(exitDialogAsked());
}

TEST_F(BackKeyTest, DismissesTheContinuePromptAndKeepsTheSavedGame) {
    // The stored flag and the continue flag are both set before the menu runs, so that the start
    // handler leads to the prompt. The last check shows that dismissing the prompt does not give
    // up the saved game.
    UserDefault::getInstance()->setBoolForKey(keys::kExsit, true);
    DataController::getInstance()->setContiEnable(true);
    GameMenu* home = menu();
    home->_startHandle(nullptr);
    ASSERT_NE(childOfType<GameMenuN>(home), nullptr);
    back();
    EXPECT_EQ(childOfType<GameMenuN>(home), nullptr);
    EXPECT_FALSE(exitDialogAsked());
    EXPECT_TRUE(DataController::getInstance()->getContiEnable());
}

// In play back pauses; on the pause dialog it resumes; on the result screen it goes to the menu.
TEST_F(BackKeyTest, InPlayPausesResumesAndLeavesTheResultForTheMenu) {
    ChessBoard* board = startPlay(4);
    ASSERT_NE(board, nullptr);
    back();
    GamePause* pause = childOfType<GamePause>(board);
    ASSERT_NE(pause, nullptr);
    back();
    advance(0.5);
    EXPECT_EQ(childOfType<GamePause>(board), nullptr);
    EXPECT_TRUE(board->isBoardTouchEnabled());

    // Opened straight through the hook, so no stage has to be played to its end.
    PlayHooks::get().openResult(board, ChessBoard::kDialogZ);
    ASSERT_NE(childOfType<GameShare>(board), nullptr);
    back();
    EXPECT_NE(waitForScreen<GameMenu>(1), nullptr);
    EXPECT_FALSE(exitDialogAsked());
}

// The quit prompt hears back before the menu beneath: it answers "stay" and asks nothing again.
TEST_F(BackKeyTest, OnTheQuitPromptMeansStay) {
    GameMenu* home = menu();
    ASSERT_NE(home, nullptr);
    int answers = 0;
    // Starts as the opposite of the expected answer, so a callback that never runs cannot look
    // like "stay"; the counter catches a second answer.
    bool quit = true;
    QuitConfirm* confirm = QuitConfirm::create([&](bool q) {
        ++answers;
        quit = q;
    });
    ASSERT_NE(confirm, nullptr);
    Director::getInstance()->getRunningScene()->addChild(confirm, 10000);
    step();
    back();
    EXPECT_EQ(answers, 1);
    EXPECT_FALSE(quit);
    EXPECT_FALSE(exitDialogAsked());
    // Once it has answered, the prompt no longer counts as a back panel, so it cannot swallow the
    // next press.
    EXPECT_EQ(screens::topmostBackPanel(), nullptr);
}

TEST_F(BackKeyTest, QuitPromptButtonsAnswerThroughTheTouchPath) {
    menu();
    for (bool pressQuit : {true, false}) {
        SCOPED_TRACE(pressQuit);
        int answers = 0;
        bool quit = !pressQuit;
        // The callback holds references to locals of this pass, so the prompt has to answer before
        // the pass ends.
        QuitConfirm* confirm = QuitConfirm::create([&](bool q) {
            ++answers;
            quit = q;
        });
        ASSERT_NE(confirm, nullptr);
        Director::getInstance()->getRunningScene()->addChild(confirm, 10000);
        step();
        tapNode(pressQuit ? confirm->getQuitButton() : confirm->getStayButton());
        EXPECT_EQ(answers, 1);
        EXPECT_EQ(quit, pressQuit);
    }
}

}  // namespace

namespace {

// The pause dialog's touch-mode switch tells the player in the window: the host's alert becomes the
// game's message box on top, which its button (or back) closes. The host still logs the alert.
TEST_F(BackKeyTest, TouchModeAlertShowsInTheWindowUntilClosed) {
    for (bool byBack : {false, true}) {
        SCOPED_TRACE(byBack);
        ChessBoard* board = startPlay(4);
        ASSERT_NE(board, nullptr);
        back();
        GamePause* pause = childOfType<GamePause>(board);
        ASSERT_NE(pause, nullptr);
        tapNode(pause->getChildByTag(GamePause::kMenuTag)->getChildByTag(GamePause::kModeToggleTag));
        std::vector<std::string> alerts = host().takeAlerts();
        ASSERT_EQ(alerts.size(), 1u);
        EXPECT_TRUE(logged("desktop host: alert \"" + alerts[0] + "\""));

        ToolsTip* tip = desktop::showHostAlert(alerts[0]);
        ASSERT_NE(tip, nullptr);
        advance(0.5);
        EXPECT_NE(allLabelTexts(tip).find(alerts[0]), std::string::npos);
        // The pause dialog was opened first and lies below, so back must reach the message box
        // before it; otherwise the press would resume play and leave the box up.
        EXPECT_EQ(screens::topmostBackPanel(), tip);
        if (byBack)
            back();
        else
            tapNode(tip->getButton());
        advance(1);
        EXPECT_EQ(childOfType<ToolsTip>(Director::getInstance()->getRunningScene()), nullptr);
        // A line left from this pass could satisfy the log check of the next one.
        clearLog();
    }
}

}  // namespace
