/*
 * Answers HTTP on a loopback port through httplib, with a listener thread and one shared entry
 * point for the registered methods. Each request is copied, logged and matched to a handler under
 * the mutex, then answered outside it, so a handler may itself call the server's methods. One
 * condition variable carries two signals: a new log entry for waitForRequests() and the stop flag
 * for replies being held. stop() raises that flag before it stops the listener, so held replies
 * return and the join can finish.
 */
#include "support/LoopbackHttpServer.h"

#include <httplib.h>

#include <algorithm>
#include <chrono>
#include <cctype>
#include <stdexcept>
#include <thread>

namespace engine::testing {

namespace {

bool sameName(const std::string& a, const std::string& b) {
    // The size check must come first: this form of std::equal reads as many characters from b as a
    // has.
    return a.size() == b.size() && std::equal(a.begin(), a.end(), b.begin(), [](char x, char y) {
               // tolower() is undefined for negative values, which a plain char can hold, hence
               // the casts.
               return std::tolower(static_cast<unsigned char>(x)) ==
                      std::tolower(static_cast<unsigned char>(y));
           });
}

}  // namespace

std::string RecordedRequest::header(const std::string& name) const {
    // The map orders its keys with regard to case, so find("Content-Type") would miss
    // "content-type"; a linear scan does not.
    for (const auto& [key, value] : headers) {
        if (sameName(key, name)) return value;
    }
    return "";
}

// State shared by the test's thread and httplib's workers. The mutex guards the handlers, the
// fallback, the log and both flags.
struct LoopbackHttpServer::Impl {
    httplib::Server server;
    std::thread thread;
    mutable std::mutex mutex;
    mutable std::condition_variable changed;
    std::map<std::string, Handler> handlers;
    Handler fallback;
    std::vector<RecordedRequest> log;
    // Held replies and streams watch `stopping`; `stopped` only makes a repeated stop() return
    // early.
    bool stopping = false;
    bool stopped = false;

    void handle(const httplib::Request& req, httplib::Response& res) {
        RecordedRequest rec;
        rec.method = req.method;
        rec.path = req.path;
        size_t q = req.target.find('?');
        // A target of /a?x=1&y=2 gives "x=1&y=2".
        if (q != std::string::npos) rec.query = req.target.substr(q + 1);
        for (const auto& [k, v] : req.headers) rec.headers.emplace(k, v);
        rec.body = req.body;

        Handler handler;
        {
            // Logging comes before the handler runs, so a request that will hang is already
            // counted. The handler is copied out, so on() can replace the map entry while the old
            // one is still running.
            std::lock_guard lock(mutex);
            log.push_back(rec);
            auto it = handlers.find(rec.path);
            handler = it != handlers.end() ? it->second : fallback;
        }
        // Tests and held replies wait on the same variable, so notify_one could wake the wrong
        // kind of waiter.
        changed.notify_all();
        // An empty function registered for a path also ends in 404, without the fallback being
        // asked.
        LoopbackReply reply = handler ? handler(rec) : LoopbackReply::text("not found").status(404);

        if (reply.hang || reply.delayMs > 0) {
            // Waiting gives up the mutex, so other requests proceed meanwhile. The predicate keeps
            // their notifications from cutting a delay short.
            std::unique_lock lock(mutex);
            if (reply.hang) {
                changed.wait(lock, [&] { return stopping; });
            } else {
                changed.wait_for(lock, std::chrono::milliseconds(reply.delayMs), [&] { return stopping; });
            }
            if (stopping) {
                res.status = 503;
                return;
            }
        }

        res.status = reply.statusCode;
        for (const auto& [k, v] : reply.headers) res.set_header(k, v);
        if (reply.hugeBodyBytes == 0) {
            res.set_content(reply.body, reply.contentType);
            return;
        }
        // httplib calls the providers after handle() has returned, so what they need is captured
        // by value or through shared pointers.
        auto chunk = std::make_shared<std::string>(64 * 1024, 'x');
        size_t total = reply.hugeBodyBytes;
        auto provide = [this, chunk, total](size_t offset, httplib::DataSink& sink) {
            // Returning false aborts the transfer, so stop() need not wait for a huge body to
            // finish.
            if (offset >= total || isStopping()) return false;
            // With a total of 100000 the writes are 65536 and then 34464 bytes.
            size_t n = std::min(chunk->size(), total - offset);
            return sink.write(chunk->data(), n);
        };
        if (reply.chunked) {
            auto sent = std::make_shared<size_t>(0);
            res.set_chunked_content_provider(reply.contentType,
                                             [provide, sent, total](size_t, httplib::DataSink& sink) {
                                                 // Progress is counted here because without a length
                                                 // only done() marks the end of the body.
                                                 if (*sent >= total) {
                                                     sink.done();
                                                     return true;
                                                 }
                                                 size_t before = *sent;
                                                 *sent += std::min<size_t>(64 * 1024, total - before);
                                                 return provide(before, sink);
                                             });
        } else {
            res.set_content_provider(
                total, reply.contentType,
                [provide](size_t offset, size_t, httplib::DataSink& sink) { return provide(offset, sink); });
        }
    }

    bool isStopping() {
        std::lock_guard lock(mutex);
        return stopping;
    }
};

LoopbackHttpServer::LoopbackHttpServer() : impl_(std::make_unique<Impl>()) {
    auto handle = [this](const httplib::Request& req, httplib::Response& res) { impl_->handle(req, res); };
    // The catch-all pattern leaves routing to the handlers map; a method needs its own line here
    // to reach handle().
    impl_->server.Get(".*", handle);
    impl_->server.Post(".*", handle);
    impl_->server.Put(".*", handle);
    impl_->server.Delete(".*", handle);
    // One request per connection, so stopping never waits for an idle keep-alive connection.
    impl_->server.set_keep_alive_max_count(1);
    // Binding before the thread starts means port_ is known on return, and a failure throws with
    // no thread left to join.
    port_ = impl_->server.bind_to_any_port("127.0.0.1");
    if (port_ <= 0) throw std::runtime_error("LoopbackHttpServer: cannot bind 127.0.0.1");
    impl_->thread = std::thread([this] { impl_->server.listen_after_bind(); });
    // A stop() before the thread is listening would be lost and the join would hang.
    for (int i = 0; i < 5000 && !impl_->server.is_running(); ++i)
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
}

LoopbackHttpServer::~LoopbackHttpServer() { stop(); }

void LoopbackHttpServer::stop() {
    {
        std::lock_guard lock(impl_->mutex);
        if (impl_->stopped) return;
        impl_->stopping = true;
        impl_->stopped = true;
    }
    // The mutex is free again here: held replies need it to wake up, and the join waits for them.
    impl_->changed.notify_all();
    impl_->server.stop();
    if (impl_->thread.joinable()) impl_->thread.join();
}

std::string LoopbackHttpServer::baseUrl() const { return "http://127.0.0.1:" + std::to_string(port_); }

std::string LoopbackHttpServer::url(const std::string& path) const { return baseUrl() + path; }

void LoopbackHttpServer::on(const std::string& path, Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->handlers[path] = std::move(handler);
}

void LoopbackHttpServer::reply(const std::string& path, LoopbackReply reply) {
    on(path, [reply](const RecordedRequest&) { return reply; });
}

void LoopbackHttpServer::setFallback(Handler handler) {
    std::lock_guard lock(impl_->mutex);
    impl_->fallback = std::move(handler);
}

std::vector<RecordedRequest> LoopbackHttpServer::requests() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log;
}

size_t LoopbackHttpServer::requestCount() const {
    std::lock_guard lock(impl_->mutex);
    return impl_->log.size();
}

size_t LoopbackHttpServer::requestCount(const std::string& path) const {
    std::lock_guard lock(impl_->mutex);
    return std::count_if(impl_->log.begin(), impl_->log.end(), [&](const auto& r) { return r.path == path; });
}

void LoopbackHttpServer::clearRequests() {
    std::lock_guard lock(impl_->mutex);
    impl_->log.clear();
}

bool LoopbackHttpServer::waitForRequests(size_t n, std::chrono::milliseconds timeout) const {
    std::unique_lock lock(impl_->mutex);
    // Counts entries since the last clearRequests(), returns at once if there are enough and gives
    // false on timeout.
    return impl_->changed.wait_for(lock, timeout, [&] { return impl_->log.size() >= n; });
}

}  // namespace engine::testing
