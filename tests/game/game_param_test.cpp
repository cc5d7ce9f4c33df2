/*
 * Runs the parameter fetch against an HTTP server on the loopback interface and checks what the
 * getters, the completion handler, the stored settings and the log show afterwards. A test first
 * registers the reply for the path, then starts the fetch, then ticks the engine until no request
 * is pending; before that the getters give their defaults. GameParam, UserDefault and the active
 * OnlineSettings are process-wide, so the fixture sets them up before each test, and tests with
 * several rounds reset GameParam in between.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <string>
#include <thread>

#include "engine/net/HttpClient.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MessageBox.h"
#include "game/support/GameTest.h"
#include "online/GameParam.h"
#include "online/OnlineSettings.h"
#include "platform/tools.h"
#include "support/LoopbackHttpServer.h"
#include "support/TickUntil.h"

namespace {

using engine::testing::LoopbackHttpServer;
using engine::testing::LoopbackReply;

constexpr const char* kKey = "0123456789abcdef0123456789abcdef";

class GameParamTest : public game::testing::GameTest {
  protected:
    // The server address must be active before a fetch starts, or the request would go to the
    // shipped one. The stored id begins as "before", so a test can tell an untouched value from
    // one overwritten with an empty string.
    void SetUp() override {
        GameTest::SetUp();
        runScene();
        OnlineSettings settings = OnlineSettings::shipped();
        settings.paramServer = server_.baseUrl();
        OnlineSettings::setActive(settings);
        engine::MessageBox::clearShown();
        store()->setStringForKey("adviewidkey", "before");
    }

    static engine::UserDefault* store() { return engine::UserDefault::getInstance(); }
    static GameParam* params() { return GameParam::getInstance(); }
    std::string path() const { return std::string(GameParam::kPath) + kKey; }

    // Register the reply before starting the fetch, since the request may reach the server as soon
    // as the engine sends it.
    void answer(LoopbackReply reply) { server_.reply(path(), std::move(reply)); }

    // Starts the fetch and ticks until the answer has been handled.
    void fetch(GameParam::CompletionHandler handler = [](online::ParamMap) {}) {
        // The default handler is an empty lambda rather than nullptr, because a fetch without a
        // handler does not store adviewidkey.
        params()->loadParamFromServer(kKey, std::move(handler));
        waitForAnswer();
    }

    // A failed ASSERT leaves just this helper, so after a timeout the calling test goes on and its
    // own checks fail too.
    void waitForAnswer() {
        ASSERT_TRUE(engine::testing::tickUntil(
            [] { return engine::HttpClient::getInstance()->pendingCount() == 0; }));
    }

    // As a member it is listening before SetUp asks for its address and outlives the test body.
    LoopbackHttpServer server_;
};

TEST_F(GameParamTest, FetchReadsTheListAndStoresTheAdFeedId) {
    const std::string body = R"({"code":0,"dataList":[
        {"name":"openad","value":"1"}, {"name":"openad","value":"0"},
        {"name":"recommend","value":"1xyz"}, {"name":"letters","value":"abc"},
        {"name":"numeric","value":1}, {"name":"ratio","value":" 2.5e0"},
        {"value":"no name"}, {"name":"adviewidkey","value":"SDK2023"}]})";
    answer(LoopbackReply::text(body));
    online::ParamMap seen;
    // The handler writes to a local by reference, so the answer has to be waited for before this
    // test returns.
    params()->loadParamFromServer(kKey, [&](online::ParamMap map) { seen = std::move(map); });
    EXPECT_EQ(params()->getParamInt("openad"), 0) << "switches are off until the answer is in";
    EXPECT_TRUE(logged("LogicServer--SendGameParam: " + server_.baseUrl()));
    waitForAnswer();

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 1u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, path());
    EXPECT_EQ(requests[0].query, "");
    EXPECT_EQ(requests[0].body, "");

    EXPECT_EQ(params()->getParamInt("openad"), 1) << "the first occurrence wins";
    EXPECT_EQ(params()->getParamInt("recommend"), 1);
    EXPECT_EQ(params()->getParamInt("letters"), 0);
    // The value is the JSON number 1, not a string, so the entry was dropped and reads like an
    // absent name.
    EXPECT_EQ(params()->getParam("numeric"), "");
    EXPECT_FLOAT_EQ(params()->getParamFloat("ratio"), 2.5f);
    EXPECT_EQ(params()->getParamFloat("absent"), 0.0f);
    // Of the eight entries, the second openad, the numeric value and the one without a name are
    // dropped, which leaves five.
    EXPECT_EQ(seen.size(), 5u);
    EXPECT_EQ(store()->getStringForKey("adviewidkey"), "SDK2023");
    EXPECT_TRUE(logged("在线参数::HTTP Status Code: 200"));
    EXPECT_TRUE(logged("在线参数:: " + body));
}

// Every failure leaves the switches off and the stored id as it was.
TEST_F(GameParamTest, FailedAnswersChangeNothing) {
    struct Case {
        const char* name;
        LoopbackReply reply;
        const char* line;  // logged besides the status
    };
    // The last body would switch openad on if it were read, so that case shows that an HTTP error
    // status rules out the body. A null line means the case expects no extra log text and none is
    // checked.
    const Case cases[] = {
        {"code 1", LoopbackReply::text(R"({"code":1,"dataList":[{"name":"openad","value":"1"}]})"), nullptr},
        {"code as text", LoopbackReply::text(R"({"code":"0","dataList":[{"name":"openad","value":"1"}]})"),
         nullptr},
        {"no list", LoopbackReply::text(R"({"code":0})"), nullptr},
        {"not JSON", LoopbackReply::text("<html>busy</html>"), nullptr},
        {"error status",
         LoopbackReply::text(R"({"code":0,"dataList":[{"name":"openad","value":"1"}]})").status(500),
         "在线参数::error buffer: HTTP status 500"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Without the reset and the cleared log, a value or line from the previous case could
        // decide this one.
        GameParam::reset();
        clearLog();
        answer(c.reply);
        fetch();
        EXPECT_EQ(params()->getParamInt("openad"), 0);
        EXPECT_EQ(store()->getStringForKey("adviewidkey"), "before");
        if (c.line) {
            EXPECT_TRUE(logged("在线参数::response failed"));
            EXPECT_TRUE(logged(c.line));
        }
    }
}

// Passing nullptr still fills the parameters; what is skipped is copying adviewidkey to the store,
// so the two reads differ.
TEST_F(GameParamTest, WithoutAHandlerTheIdIsNotStored) {
    answer(LoopbackReply::text(R"({"code":0,"dataList":[{"name":"adviewidkey","value":"X"}]})"));
    fetch(nullptr);
    EXPECT_EQ(params()->getParam("adviewidkey"), "X");
    EXPECT_EQ(store()->getStringForKey("adviewidkey"), "before");

    // With one, an absent id is stored as "".
    GameParam::reset();
    answer(LoopbackReply::text(R"({"code":0,"dataList":[]})"));
    fetch();
    // The fallback "unset" tells a stored empty string from a key that was never written.
    EXPECT_EQ(store()->getStringForKey("adviewidkey", "unset"), "");
}

// The empty key is refused before a request is made: nothing is pending and the server sees
// nothing, while the player gets a message box.
TEST_F(GameParamTest, EmptyKeyShowsAMessageAndSendsNothing) {
    params()->loadParamFromServer("", [](online::ParamMap) {});
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].text, "在线参数gamekey不能为空");
    EXPECT_EQ(engine::MessageBox::shown()[0].title, "Error");
    EXPECT_EQ(engine::HttpClient::getInstance()->pendingCount(), 0u);
    EXPECT_EQ(server_.requestCount(), 0u);

    // A null response is logged as a failed receive and must not crash.
    params()->GetGameParamResponse(nullptr);
    EXPECT_TRUE(logged("在线参数::接收返回消息失败"));
}

// tools::Init starts the fetch by itself with the key from the active settings, so the request
// path is what shows which key was used.
TEST_F(GameParamTest, LaunchFetchesWithTheGameKeyUnlessOffline) {
    OnlineSettings settings = OnlineSettings::active();
    answer(LoopbackReply::text(R"({"code":0,"dataList":[{"name":"openad","value":"1"}]})"));
    server_.reply(std::string(GameParam::kPath) + settings.gameKey,
                  LoopbackReply::text(R"({"code":0,"dataList":[]})"));
    tools::Init();
    ASSERT_TRUE(server_.waitForRequests(1));
    EXPECT_EQ(server_.requests()[0].path, std::string(GameParam::kPath) + settings.gameKey);

    // This changes a local copy; it has no effect until setActive is called with it.
    settings.offline = true;
    OnlineSettings::setActive(settings);
    server_.clearRequests();
    GameParam::reset();
    tools::Init();
    // A few frames give a wrongly started request the chance to go out before the count is
    // checked.
    step(3);
    EXPECT_TRUE(logged("HttpClient: offline, GET " + server_.baseUrl() + " not sent"));
    EXPECT_EQ(server_.requestCount(), 0u);
}

}  // namespace
