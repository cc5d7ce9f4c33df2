/*
 * Tests the HTTP client against a server on the loopback interface. A request is sent from the
 * game thread, and its callback runs on that same thread while frames are ticked, so the tests
 * tick until an answer arrives. The handle returned by send() ties the callback to its owner:
 * destroying or replacing it cancels the call. Other tests cover time-outs, size caps, redirects,
 * offline mode and resets with requests still in flight. Form encoding is checked at the end.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <memory>
#include <optional>
#include <thread>

#include "engine/net/FormEncoding.h"
#include "engine/net/HttpClient.h"
#include "support/HeadlessTest.h"
#include "support/LoopbackHttpServer.h"
#include "support/TickUntil.h"

namespace engine {
namespace {

using testing::LoopbackHttpServer;
using testing::LoopbackReply;
using testing::RecordedRequest;
using Clock = std::chrono::steady_clock;

class HttpClientTest : public testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        runScene();
    }

    // Gives up after ten seconds, so a lost callback fails the test and does not hang it. The
    // frame counter lets a test see that the game kept running meanwhile.
    template <typename Pred>
    bool tickUntil(Pred done) {
        return testing::tickUntil(done, std::chrono::seconds(10), &frames_);
    }

    // Sends and waits for the callback.
    HttpResponse fetch(HttpRequest request) {
        std::optional<HttpResponse> got;
        // The handle has to stay in a named variable until the answer arrives, because dropping it
        // would cancel the request.
        auto handle =
            HttpClient::getInstance()->send(std::move(request), [&](const HttpResponse& r) { got = r; });
        EXPECT_TRUE(tickUntil([&] { return got.has_value(); }));
        // If the wait ran out there is no answer, so an empty response is returned and the
        // caller's checks fail normally.
        return got.value_or(HttpResponse{});
    }

    bool loggedStartingWith(const std::string& prefix) const {
        for (const auto& line : logLines()) {
            if (line.rfind(prefix, 0) == 0) return true;
        }
        return false;
    }

    LoopbackHttpServer server_;
    int frames_ = 0;
};

TEST_F(HttpClientTest, GetAndPostReachTheServerAndAnswerOnTheGameThread) {
    // Status 201 shows that success is not tied to 200 alone.
    server_.on("/echo", [](const RecordedRequest& r) {
        return LoopbackReply::text(r.method + ":" + r.body).status(201);
    });

    std::optional<HttpResponse> got;
    std::thread::id callbackThread;
    auto handle =
        HttpClient::getInstance()->send(HttpRequest::get(server_.url("/echo")), [&](const HttpResponse& r) {
            got = r;
            callbackThread = std::this_thread::get_id();
        });
    EXPECT_FALSE(got) << "never inside send()";
    ASSERT_TRUE(tickUntil([&] { return got.has_value(); }));
    // The callback has to run on the thread that ticks the game, so game code can touch its
    // objects without locks.
    EXPECT_EQ(callbackThread, std::this_thread::get_id());
    EXPECT_TRUE(got->succeeded());
    EXPECT_EQ(got->statusCode, 201);
    EXPECT_EQ(got->body, "GET:");
    EXPECT_FALSE(handle.pending());

    // The body is already encoded and must arrive unchanged: a second encoding would turn %26 into
    // %2526.
    HttpRequest post = HttpRequest::post(server_.url("/echo"), "a=1&b=x%26y");
    post.headers.emplace_back("X-Game", "tilefall");
    HttpResponse answer = fetch(post);
    EXPECT_EQ(answer.body, "POST:a=1&b=x%26y");

    auto requests = server_.requests();
    ASSERT_EQ(requests.size(), 2u);
    EXPECT_EQ(requests[0].method, "GET");
    EXPECT_EQ(requests[0].path, "/echo");
    EXPECT_EQ(requests[1].method, "POST");
    EXPECT_EQ(requests[1].body, "a=1&b=x%26y");
    // The test sets no content type, so this one comes from the client.
    EXPECT_EQ(requests[1].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_EQ(requests[1].header("X-Game"), "tilefall");
    // Answered requests must leave the pending count, which other tests use to tell when the
    // client is idle.
    EXPECT_EQ(HttpClient::getInstance()->pendingCount(), 0u);
}

TEST_F(HttpClientTest, ErrorStatusAndRefusedConnectionFail) {
    server_.reply("/missing", LoopbackReply::text("nope").status(404));
    HttpResponse notFound = fetch(HttpRequest::get(server_.url("/missing")));
    EXPECT_FALSE(notFound.succeeded());
    EXPECT_EQ(notFound.statusCode, 404);
    EXPECT_EQ(notFound.error, "HTTP status 404");

    // The address is saved before the server stops; nothing listens there afterwards, so the
    // connection is refused.
    std::string closed = server_.baseUrl();
    server_.stop();
    HttpResponse refused = fetch(HttpRequest::get(closed + "/x"));
    EXPECT_FALSE(refused.succeeded());
    // Status 0 means that no HTTP answer came at all, unlike the 404 above.
    EXPECT_EQ(refused.statusCode, 0);
    EXPECT_FALSE(refused.error.empty());
    // The log names the server but leaves out the path, here "/x".
    EXPECT_TRUE(loggedStartingWith("HttpClient: GET " + closed + " failed: "));
}

// A server that accepts and never answers costs the game nothing but the time-out.
TEST_F(HttpClientTest, HangingServerTimesOutWhileTheGameKeepsTicking) {
    server_.reply("/hang", LoopbackReply::hanging());
    HttpRequest request = HttpRequest::get(server_.url("/hang"));
    // Well below the ten-second limit of tickUntil(), so the request's own time-out ends the wait.
    request.timeoutMs = 300;
    auto start = Clock::now();
    HttpResponse answer = fetch(request);
    // The bound is 50 ms under the time-out to allow for timer rounding; an instant failure would
    // still be caught.
    EXPECT_GE(Clock::now() - start, std::chrono::milliseconds(250));
    EXPECT_FALSE(answer.succeeded());
    EXPECT_EQ(answer.statusCode, 0);
    EXPECT_GT(frames_, 30) << "the game thread was blocked";
}

TEST_F(HttpClientTest, AnswerOverTheCapIsRefused) {
    // With a length the size can be known from the headers. A streamed answer does not announce
    // it, so the cap must also hold while data comes in.
    struct Case {
        const char* name;
        bool chunked;
    } cases[] = {{"with a length", false}, {"streamed", true}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        clearLog();
        // 100 shifted left by 20 bits is 104857600 bytes, fifty times the 2097152-byte cap.
        server_.reply("/huge", LoopbackReply::huge(size_t{100} << 20, c.chunked));
        HttpResponse answer = fetch(HttpRequest::get(server_.url("/huge")));
        EXPECT_FALSE(answer.succeeded());
        // The part received before the refusal is not handed over.
        EXPECT_TRUE(answer.body.empty());
        EXPECT_EQ(answer.error, "answer larger than 2097152 bytes");
        EXPECT_TRUE(
            loggedStartingWith("HttpClient: GET " + server_.baseUrl() + " refused: answer larger than"));
    }
    // A picture may be larger than a JSON answer.
    server_.reply("/pic", LoopbackReply::huge(size_t{3} << 20));
    // 3145728 bytes would break the 2 MiB cap of a plain GET, so this shows that picture requests
    // have a higher one.
    EXPECT_EQ(fetch(HttpRequest::picture(server_.url("/pic"))).body.size(), size_t{3} << 20);
}

TEST_F(HttpClientTest, RedirectsFollowOnlyHttp) {
    // The first redirect stays on HTTP and is followed; the other two switch to a scheme that must
    // not be.
    server_.reply("/target", LoopbackReply::text("here"));
    server_.reply("/to-http", LoopbackReply::redirect("/target"));
    server_.reply("/to-file", LoopbackReply::redirect("file:///etc/passwd"));
    server_.reply("/to-ftp", LoopbackReply::redirect("ftp://127.0.0.1/x"));

    EXPECT_EQ(fetch(HttpRequest::get(server_.url("/to-http"))).body, "here");
    for (const char* path : {"/to-file", "/to-ftp"}) {
        SCOPED_TRACE(path);
        HttpResponse answer = fetch(HttpRequest::get(server_.url(path)));
        EXPECT_FALSE(answer.succeeded());
        EXPECT_TRUE(answer.body.empty());
    }
    // A URL of another scheme is refused before anything is sent.
    HttpResponse file = fetch(HttpRequest::get("file:///etc/passwd"));
    EXPECT_EQ(file.error, "unsupported URL scheme");
    // The single hit comes from the followed redirect.
    EXPECT_EQ(server_.requestCount("/target"), 1u);
}

// The callback captures its owner; after the owner is gone it must never run (asan checks).
TEST_F(HttpClientTest, OwnerGoneBeforeTheAnswerIsNeverCalledBack) {
    int calls = 0;
    // The callback writes through a raw pointer to its owner. The handle is a member, so it dies
    // with the owner and cancels the callback that would use that pointer.
    struct Owner {
        int* calls;
        std::string received;
        HttpRequestHandle handle;
        void start(const std::string& url) {
            handle = HttpClient::getInstance()->send(HttpRequest::get(url), [this](const HttpResponse& r) {
                ++*calls;
                received = r.body;
            });
        }
    };
    // The 100 ms delay leaves time to destroy the owner while the request is under way.
    server_.reply("/slow", LoopbackReply::text("late").delay(100));
    auto owner = std::make_unique<Owner>(Owner{&calls, {}, {}});
    owner->start(server_.url("/slow"));
    // The request has to reach the server first, or the owner would go before anything was in
    // flight.
    ASSERT_TRUE(server_.waitForRequests(1));
    owner.reset();
    // Ticks until the client has let go of the request, so a wrongly kept callback would have had
    // its chance to run.
    ASSERT_TRUE(tickUntil([] { return HttpClient::getInstance()->pendingCount() == 0; }));
    EXPECT_EQ(calls, 0);

    // A handle replaced by a new request cancels the old one.
    auto kept = std::make_unique<Owner>(Owner{&calls, {}, {}});
    kept->start(server_.url("/slow"));
    // The new request is sent first, then the assignment drops the old handle and with it the old
    // callback.
    kept->start(server_.url("/slow"));
    ASSERT_TRUE(tickUntil([&] { return !kept->received.empty(); }));
    // A few more frames give the replaced request time to call back by mistake; the count must
    // stay at 1.
    step(5);
    EXPECT_EQ(kept->received, "late");
    EXPECT_EQ(calls, 1);
}

TEST_F(HttpClientTest, ResetJoinsQuicklyWhileAServerHangs) {
    server_.reply("/hang", LoopbackReply::hanging());
    bool called = false;
    // Refused at once, so its answer already waits in the game's queue when the client goes.
    auto queued = HttpClient::getInstance()->send(HttpRequest::get("ftp://127.0.0.1/"),
                                                  [&](const HttpResponse&) { called = true; });
    HttpRequest request = HttpRequest::get(server_.url("/hang"));
    // With a one-minute time-out, a reset that returns within two seconds must have broken off the
    // transfer and not waited for it.
    request.timeoutMs = 60'000;
    auto handle = HttpClient::getInstance()->send(request, [&](const HttpResponse&) { called = true; });
    // One request is enough here, since the ftp one never reaches the server.
    ASSERT_TRUE(server_.waitForRequests(1));
    auto start = Clock::now();
    HttpClient::reset();
    EXPECT_LT(Clock::now() - start, std::chrono::seconds(2));
    // Ticks the frames in which the queued refusal would be delivered if the reset had left it
    // active.
    step(3);
    EXPECT_FALSE(called);
}

// The answer of a request sent before a director reset must not reach the old director's queue.
TEST_F(HttpClientTest, DirectorResetDropsRequestsInFlight) {
    server_.reply("/slow", LoopbackReply::text("late").delay(50));
    bool called = false;
    auto handle = HttpClient::getInstance()->send(HttpRequest::get(server_.url("/slow")),
                                                  [&](const HttpResponse&) { called = true; });
    ASSERT_TRUE(server_.waitForRequests(1));
    resetDirector();
    runScene();
    // Twice the server's delay, so the old answer would have arrived by now if the request were
    // still alive.
    std::this_thread::sleep_for(std::chrono::milliseconds(100));
    step(3);
    EXPECT_FALSE(called);
    // The same URL now answers, so the silence before came from the reset and not from the server.
    EXPECT_EQ(fetch(HttpRequest::get(server_.url("/slow"))).body, "late")
        << "a new client serves the new director";
}

TEST_F(HttpClientTest, OfflineSendsNothing) {
    HttpClient::getInstance()->setOffline(true);
    server_.reply("/p", LoopbackReply::text("x"));
    // The callback still runs when offline, so callers need no separate path for it.
    HttpResponse answer = fetch(HttpRequest::get(server_.url("/p")));
    EXPECT_FALSE(answer.succeeded());
    EXPECT_EQ(answer.error, "offline");
    EXPECT_EQ(logCount("HttpClient: offline, GET " + server_.baseUrl() + " not sent"), 1u);
    // A request sent by mistake would need a moment to arrive, so the count is not read at once.
    std::this_thread::sleep_for(std::chrono::milliseconds(50));
    EXPECT_EQ(server_.requestCount(), 0u);
}

TEST(FormEncoding, ValuesThatWouldForgeFieldsAreEncoded) {
    // Letters, digits and the marks - _ . ~ stay as they are.
    EXPECT_EQ(formEncode({{"appid", "123456789"}, {"uid", "a-b_c.d~e"}}), "appid=123456789&uid=a-b_c.d~e");
    // Encoding & and = keeps "admin" inside the name value, where it would otherwise become a
    // field of its own. A space turns into %20, not a plus sign, and é becomes its two UTF-8
    // bytes, C3 and A9.
    EXPECT_EQ(formEncode({{"name", "x&admin=1"}, {"t", "a b/é"}}), "name=x%26admin%3D1&t=a%20b%2F%C3%A9");
}

}  // namespace
}  // namespace engine
