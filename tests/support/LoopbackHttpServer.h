#pragma once
// A real HTTP server on 127.0.0.1 for tests, on a port the system picks. Each path gets a handler
// (or a fixed reply); every request is recorded in arrival order, answered or not.
//
//   LoopbackHttpServer server;
//   server.reply("/api/list", LoopbackReply::text(R"({"code":0})"));
//   server.on("/api/echo", [](const RecordedRequest& r) { return LoopbackReply::text(r.body); });
//   server.reply("/api/slow", LoopbackReply::hanging());
//   client.send(HttpRequest::get(server.url("/api/list")), ...);
//   ASSERT_TRUE(server.waitForRequests(1));
//   EXPECT_EQ(server.requests()[0].method, "GET");
//
// A path with no handler answers 404 (after the fallback, if one is set). The destructor releases
// hanging handlers and stops the server.

#include <chrono>
#include <condition_variable>
#include <cstddef>
#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <string>
#include <utility>
#include <vector>

namespace engine::testing {

struct RecordedRequest {
    std::string method;  // "GET", "POST", ...
    std::string path;    // without the query
    std::string query;   // the raw text after "?", or empty
    std::multimap<std::string, std::string> headers;
    std::string body;

    // The first value of a header (names compared without case), or "".
    std::string header(const std::string& name) const;
};

// What a handler answers. Build it with the factories and chain the rest:
//   LoopbackReply::text(R"({"code":0})").status(201).header("X-A", "1").delay(100)
struct LoopbackReply {
    int statusCode = 200;
    std::string body;
    std::string contentType = "application/json";
    std::vector<std::pair<std::string, std::string>> headers;
    int delayMs = 0;           // wait before answering (cut short when the server stops)
    bool hang = false;         // never answer; the connection is held until the server stops
    size_t hugeBodyBytes = 0;  // instead of `body`: this many bytes, streamed, never held in memory
    bool chunked = false;      // stream the huge body without a Content-Length

    static LoopbackReply text(std::string body) {
        LoopbackReply r;
        r.body = std::move(body);
        return r;
    }
    static LoopbackReply withStatus(int code) { return text("").status(code); }
    static LoopbackReply redirect(std::string location, int code = 302) {
        return withStatus(code).header("Location", std::move(location));
    }
    static LoopbackReply hanging() {
        LoopbackReply r;
        r.hang = true;
        return r;
    }
    static LoopbackReply huge(size_t bytes, bool streamed = false) {
        LoopbackReply r;
        r.hugeBodyBytes = bytes;
        r.chunked = streamed;
        return r;
    }
    LoopbackReply status(int code) && {
        statusCode = code;
        return std::move(*this);
    }
    LoopbackReply type(std::string value) && {
        contentType = std::move(value);
        return std::move(*this);
    }
    LoopbackReply header(std::string name, std::string value) && {
        headers.emplace_back(std::move(name), std::move(value));
        return std::move(*this);
    }
    LoopbackReply delay(int ms) && {
        delayMs = ms;
        return std::move(*this);
    }
};

class LoopbackHttpServer {
  public:
    using Handler = std::function<LoopbackReply(const RecordedRequest&)>;

    LoopbackHttpServer();
    ~LoopbackHttpServer();
    LoopbackHttpServer(const LoopbackHttpServer&) = delete;
    LoopbackHttpServer& operator=(const LoopbackHttpServer&) = delete;

    int port() const { return port_; }
    // "http://127.0.0.1:<port>"
    std::string baseUrl() const;
    // baseUrl() + path
    std::string url(const std::string& path) const;

    // The handler for requests to exactly this path (any method); replaces an earlier one.
    void on(const std::string& path, Handler handler);
    void reply(const std::string& path, LoopbackReply reply);
    // Asked for paths without a handler of their own.
    void setFallback(Handler handler);

    std::vector<RecordedRequest> requests() const;
    size_t requestCount() const;
    size_t requestCount(const std::string& path) const;
    void clearRequests();
    // Waits until at least n requests have arrived.
    bool waitForRequests(size_t n, std::chrono::milliseconds timeout = std::chrono::seconds(10)) const;

    // Releases hanging handlers and stops; safe to call twice.
    void stop();

  private:
    struct Impl;
    std::unique_ptr<Impl> impl_;
    int port_ = 0;
};

}  // namespace engine::testing
