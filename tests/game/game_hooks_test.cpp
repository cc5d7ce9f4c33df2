// The hooks the application fills at launch, seen through the screens that use them.
#include <gtest/gtest.h>

#include <string>

#include "DataManager/StoredKeys.h"
#include "GameHooks.h"
#include "engine/net/HttpClient.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "game/support/ScreenTest.h"
#include "online/GameParam.h"
#include "online/OnlineSettings.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "screens/GamePause.h"
#include "support/LoopbackHttpServer.h"
#include "support/TickUntil.h"
#include "tutorial/TutorialManager.h"

namespace {

using engine::testing::LoopbackHttpServer;
using engine::testing::LoopbackReply;

class GameHooksTest : public screens::testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        TutorialManager::destroyInstance();
        installGameHooks();
        OnlineSettings settings = OnlineSettings::shipped();
        settings.paramServer = server_.baseUrl();
        OnlineSettings::setActive(settings);
    }
    void TearDown() override {
        TutorialManager::destroyInstance();
        ScreenTest::TearDown();
    }

    // Fetches the online parameters from the loopback server, answering `reply`.
    void fetchParams(LoopbackReply reply) {
        const std::string key = OnlineSettings::active().gameKey;
        server_.reply(std::string(GameParam::kPath) + key, std::move(reply));
        GameParam::reset();
        GameParam::getInstance()->loadParamFromServer(key, nullptr);
        ASSERT_TRUE(engine::testing::tickUntil(
            [] { return engine::HttpClient::getInstance()->pendingCount() == 0; }));
    }

    // A tutorial overlay on the play scene.
    static bool lessonShown() {
        ChessBoard* board = ChessBoard::getInstance();
        return board && board->getChildByTag(TutorialManager::kOverlayTag) != nullptr;
    }

    LoopbackHttpServer server_;
};

// "openad" from the server steers the pause dialog: only 1 makes it ask for the first lesson's
// dialog step (its banner request otherwise).
TEST_F(GameHooksTest, OpenadFromTheServerReachesThePauseDialog) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        int openad;
    };
    const auto answer = [](const char* value) {
        return LoopbackReply::text(std::string(R"({"code":0,"dataList":[{"name":"openad","value":")") +
                                   value + R"("}]})");
    };
    const Case cases[] = {
        {"1", answer("1"), 1},
        {"0", answer("0"), 0},
        {"yes", answer("yes"), 0},
        {"status 500", answer("1").status(500), 0},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fetchParams(c.reply);
        ASSERT_TRUE(PlayHooks::get().paramInt);
        EXPECT_EQ(PlayHooks::get().paramInt("openad"), c.openad);

        // A first stage teaches the pause button; the dialog it opens asks for the next step.
        engine::UserDefault::getInstance()->setIntegerForKey(keys::kTutorialStage, 0);
        startPlay(ChessBoard::kNewGame);
        ASSERT_TRUE(lessonShown());
        const engine::Size win = engine::Director::getInstance()->getWinSize();
        tap({50, 0.87f * win.height});
        ASSERT_NE(childOfType<GamePause>(ChessBoard::getInstance()), nullptr);
        EXPECT_EQ(lessonShown(), c.openad == 1);
    }
}

}  // namespace
