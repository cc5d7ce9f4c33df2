/*
 * Runs the game promotion from launch to tap against a local server: the view on the menu and on
 * the fail dialog, its icon, the popup behind the icon and the report that goes back. A test first
 * changes the prepared answers if it needs to, then calls launch(), which fetches them, and only
 * then opens a screen and looks for the view. The view works on one current game at a time; a
 * closed popup or pictures that stay away move it on to the next.
 */
#include <gtest/gtest.h>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "game/support/PromoServer.h"
#include "game/support/ScreenTest.h"
#include "online/GameParam.h"
#include "online/GeneralizeServer.h"
#include "online/OnlineSettings.h"
#include "online/RecommendGame.h"
#include "online/RecommendLayer.h"
#include "play/ChessBoard.h"
#include "screens/GameFail.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"
#include "support/SettleRequests.h"
#include "support/TickUntil.h"

namespace {

using engine::testing::LoopbackReply;
using engine::testing::tickUntil;
using game::testing::PromoServer;

class RecommendGameTest : public screens::testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameLogo::initData();
        OnlineSettings settings = OnlineSettings::shipped();
        settings.promoServer = settings.paramServer = server_.http.baseUrl();
        // Has to come before recommend(), which builds the path of its reply from the active
        // gameKey.
        OnlineSettings::setActive(settings);
        recommend("1");
        server_.listGames({server_.game("111"), server_.game("222"), server_.game("333")});
        RecommendGame::installScreenHook();
    }

    // Sets the server's answer to the parameter request. A test that wants another value must call
    // this before launch(), where the parameters are fetched.
    void recommend(const std::string& value) {
        server_.http.reply(GameParam::kPath + OnlineSettings::active().gameKey,
                           LoopbackReply::text(R"({"code":0,"dataList":[{"name":"recommend","value":")" +
                                               value + R"("}]})"));
    }
    // Launch: parameters and the client, with every answer in before the first screen.
    void launch() {
        GameParam::getInstance()->loadParamFromServer(OnlineSettings::active().gameKey,
                                                      [](online::ParamMap) {});
        ASSERT_NE(GeneralizeServer::create(OnlineSettings::active().promoAppId), nullptr);
        runScene();
        settle();
    }
    void settle() { ASSERT_TRUE(engine::testing::settleRequests()); }
    // Returns null if the menu carries no view after one step. No test adds the view itself; it
    // has to come with the screen.
    RecommendGame* showMenu() {
        engine::Director::getInstance()->runWithScene(GameMenu::scene());
        step();
        return childOfType<RecommendGame>(GameMenu::getInstance());
    }
    // The result of tickUntil is dropped because a timeout shows in the return value: the tag is
    // then not found and the cast of a null pointer gives null. Callers must check for it.
    engine::Button* waitForIcon(RecommendGame* view) {
        tickUntil([view] { return view->getChildByTag(RecommendGame::kIconTag) != nullptr; });
        return dynamic_cast<engine::Button*>(view->getChildByTag(RecommendGame::kIconTag));
    }

    // Answers both the promotion and the parameter requests. Each test gets a new fixture and so a
    // new server, which is why request counts start at zero.
    PromoServer server_;
};

// The menu's view shows the first game's icon at (w/6, 5h/6), pulsing between 0.75 and 0.85.
TEST_F(RecommendGameTest, TheMenuShowsThePulsingIconOnceBothPicturesAreOnDisk) {
    launch();
    RecommendGame* view = showMenu();
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), 99);
    ASSERT_NE(view->getCurrentGame(), nullptr);
    EXPECT_EQ(view->getCurrentGame()->appId, "111");

    engine::Button* icon = waitForIcon(view);
    ASSERT_NE(icon, nullptr);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_FLOAT_EQ(icon->getPositionX(), win.width / 6);
    EXPECT_FLOAT_EQ(icon->getPositionY(), win.height * 5 / 6);
    EXPECT_EQ(icon->getLocalZOrder(), RecommendGame::kIconZ);
    EXPECT_FLOAT_EQ(icon->getContentSize().width, 28) << "the downloaded icon picture";
    EXPECT_NEAR(icon->getScale(), 0.75f, 0.01f);
    // The pulse starts at the small end, is at the large end 1.5 s later and back at the small one
    // after 2.5 s.
    advance(1.5);
    EXPECT_NEAR(icon->getScale(), 0.85f, 0.01f);
    advance(1.0);
    EXPECT_NEAR(icon->getScale(), 0.75f, 0.01f);
    const int ticks = view->getTickCount();
    advance(1.0);
    EXPECT_EQ(view->getTickCount(), ticks) << "polling stops once the icon is up";
    // Showing the icon alone must not send a report.
    EXPECT_EQ(server_.requestsTo(GeneralizeServer::kReportPath).size(), 0u);
}

// "recommend" other than 1: the pictures still arrive, no icon is shown and the view stops polling.
TEST_F(RecommendGameTest, WithoutTheSwitchNoIconIsShown) {
    recommend("0");
    launch();
    RecommendGame* view = showMenu();
    auto* client = GeneralizeServer::getInstance();
    // Waits for both pictures first, so that a missing icon can only come from the switch and not
    // from a download still under way.
    ASSERT_TRUE(tickUntil([&] {
        return client->isImageExsit(view->getCurrentGame()->fullImagePath) &&
               client->isImageExsit(view->getCurrentGame()->fullIconButton);
    }));
    // Gives the view a moment to notice the pictures and stop. The 11 s that follow are longer
    // than the 10 s after which a view without pictures changes games, so staying on 111 shows
    // that this timer is off too.
    advance(0.2);
    const int ticks = view->getTickCount();
    advance(11);
    EXPECT_EQ(view->getChildByTag(RecommendGame::kIconTag), nullptr);
    EXPECT_EQ(view->getTickCount(), ticks);
    EXPECT_EQ(view->getCurrentGame()->appId, "111");
}

// A tap on the icon opens the popup, which drops in from above; a tap on its picture sends one
// report with reward 0, closes it, and the next game's icon follows.
TEST_F(RecommendGameTest, TappingThePictureReportsOnceAndMovesOn) {
    launch();
    RecommendGame* view = showMenu();
    engine::Button* icon = waitForIcon(view);
    ASSERT_NE(icon, nullptr);
    tapNode(icon);
    // The icon is gone within the tap itself, before another step runs.
    EXPECT_EQ(view->getChildByTag(RecommendGame::kIconTag), nullptr);
    auto* popup = childOfType<RecommendLayer>(view);
    ASSERT_NE(popup, nullptr);
    EXPECT_EQ(popup->getLocalZOrder(), RecommendGame::kPopupZ);
    engine::Node* holder = popup->getPictureHolder();
    const float win = engine::Director::getInstance()->getWinSize().height;
    EXPECT_GT(holder->getPositionY(), 0.5f * win) << "starts above the screen";
    // Tracks the lowest point over the whole drop, since the end position alone would not show the
    // overshoot: the holder goes below 0 and then comes back to rest at 0.
    float lowest = holder->getPositionY();
    for (int i = 0; i < 20; ++i) {
        step();
        lowest = std::min(lowest, holder->getPositionY());
    }
    EXPECT_LT(lowest, 0) << "back-out easing overshoots";
    EXPECT_FLOAT_EQ(holder->getPositionY(), 0);

    engine::Node* picture = holder->getChildByTag(RecommendLayer::kPictureTag);
    ASSERT_NE(picture, nullptr);
    EXPECT_FLOAT_EQ(picture->getContentSize().width, 560) << "the downloaded promotion picture";
    tapNode(picture);
    EXPECT_EQ(childOfType<RecommendLayer>(view), nullptr);
    ASSERT_TRUE(tickUntil([&] { return server_.requestsTo(GeneralizeServer::kReportPath).size() == 1; }));
    // Lets a possible second report arrive before counting again; the wait above ends at the first
    // one and could not tell.
    settle();
    auto reports = server_.requestsTo(GeneralizeServer::kReportPath);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].body,
              "udid=&appid=" + OnlineSettings::active().promoAppId + "&recommendedAppid=111&reward=0");

    ASSERT_EQ(view->getCurrentGame()->appId, "222");
    EXPECT_NE(waitForIcon(view), nullptr);
}

// A tap on the dimmed area closes the popup 0.1 s later, without a report and to the next game once.
TEST_F(RecommendGameTest, TappingElsewhereClosesAfterATenthOfASecond) {
    launch();
    RecommendGame* view = showMenu();
    engine::Button* icon = waitForIcon(view);
    ASSERT_NE(icon, nullptr);
    tapNode(icon);
    advance(0.5);
    ASSERT_NE(childOfType<RecommendLayer>(view), nullptr);
    // Empties the log so that the taps below can be counted from zero.
    clearLog();
    tap({20, 20});
    EXPECT_TRUE(logged("StartLayer touch layer "));
    auto* popup = childOfType<RecommendLayer>(view);
    ASSERT_NE(popup, nullptr) << "still open right after the tap";
    // A tap on the picture while it closes is no longer an answer.
    tapNode(popup->getPictureHolder()->getChildByTag(RecommendLayer::kPictureTag));
    // The second entry shows that the layer took this tap as well, instead of the picture
    // answering it.
    EXPECT_EQ(logCount("StartLayer touch layer "), 2u);
    advance(0.1);
    EXPECT_EQ(childOfType<RecommendLayer>(view), nullptr);
    // Two taps but one move: a second one would have ended at 333.
    EXPECT_EQ(view->getCurrentGame()->appId, "222");
    EXPECT_NE(waitForIcon(view), nullptr);
    // A report still on its way would be missed by the count, so requests have to finish first.
    settle();
    EXPECT_EQ(server_.requestsTo(GeneralizeServer::kReportPath).size(), 0u);
}

// Pictures that never arrive: the view moves on to the next game every 10 s.
TEST_F(RecommendGameTest, MissingPicturesMoveTheViewOnEveryTenSeconds) {
    // Replaces the list from SetUp, which works because launch() has not fetched it yet.
    server_.listGames(
        {server_.game("111", "gone-1"), server_.game("222", "gone-2"), server_.game("333", "gone-3")});
    launch();
    RecommendGame* view = showMenu();
    std::vector<std::string> shown{view->getCurrentGame()->appId};
    for (int i = 0; i < 3; ++i) {
        // Slightly more than 10 s, so each round crosses exactly one change: the three rounds end
        // at 10.05, 20.1 and 30.15 s, and the third change wraps from 333 to 111.
        advance(10.05);
        shown.push_back(view->getCurrentGame() ? view->getCurrentGame()->appId : "none");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"111", "222", "333", "111"}));
    EXPECT_EQ(view->getChildByTag(RecommendGame::kIconTag), nullptr);
}

// A view that outlives its client (a second launch in one process) asks the new one, never the old map.
TEST_F(RecommendGameTest, AViewFollowsANewClient) {
    launch();
    RecommendGame* view = showMenu();
    ASSERT_NE(view->getCurrentGame(), nullptr);
    GeneralizeServer::destroyInstance();
    // Without a client the view has to answer null, not a pointer into the map that went away with
    // the old one.
    EXPECT_EQ(view->getCurrentGame(), nullptr);
    ASSERT_NE(GeneralizeServer::create(OnlineSettings::active().promoAppId), nullptr);
    step(7);
    ASSERT_NE(view->getCurrentGame(), nullptr);
    // Compares addresses, not ids: both clients list a game 111, so an equal appId would not tell
    // the new entry from a stale one.
    EXPECT_EQ(view->getCurrentGame(), &GeneralizeServer::peekInstance()->getGameMap().at("111"));
}

// The fail dialog carries the view at (w/5, h/5), above its own children.
TEST_F(RecommendGameTest, TheFailDialogShowsTheIconBottomLeft) {
    launch();
    startPlay(ChessBoard::kNewGame);
    // Brings up the fail dialog directly, without playing a board to its end.
    ChessBoard::getInstance()->failGameHandle();
    ASSERT_NE(GameFail::getInstance(), nullptr);
    RecommendGame* view = childOfType<RecommendGame>(GameFail::getInstance());
    ASSERT_NE(view, nullptr);
    EXPECT_EQ(view->getLocalZOrder(), 101);
    engine::Button* icon = waitForIcon(view);
    ASSERT_NE(icon, nullptr);
    engine::Size win = engine::Director::getInstance()->getWinSize();
    EXPECT_FLOAT_EQ(icon->getPositionX(), win.width / 5);
    EXPECT_FLOAT_EQ(icon->getPositionY(), win.height / 5);
}

}  // namespace
