#pragma once
// The process-wide HTTP client. Requests run on one worker thread (started on the first request);
// every answer, success or failure, is handed to its callback on the game thread through
// Director::postTask, so game code never needs a lock. Diagnostics are logged on the game thread
// too and start with "HttpClient:".
//
// Created on first use on the game thread, bound to the director that exists then; Director::reset()
// resets the client first. reset() aborts every transfer, joins the worker within a bounded time
// even when a server hangs, and drops the callbacks; the runner calls it on quit.
//
//   handle_ = HttpClient::getInstance()->send(HttpRequest::get(url),
//                                             [this](const HttpResponse& r) { onAnswer(r); });

#include <atomic>
#include <condition_variable>
#include <functional>
#include <memory>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/net/HttpRequest.h"
#include "engine/net/HttpRequestHandle.h"

namespace engine {

class Director;

class HttpClient {
  public:
    using Callback = std::function<void(const HttpResponse&)>;

    static HttpClient* getInstance();
    // Aborts and forgets everything (quit, tests). The next getInstance() starts afresh.
    static void reset();

    // Queues the request. The callback runs on the game thread in a later tick, never inside
    // send(). A URL that is not http/https, or any request while offline, fails without a byte
    // sent.
    [[nodiscard]] HttpRequestHandle send(HttpRequest request, Callback onDone);

    // Offline: every request is refused with one log line and a failed response.
    void setOffline(bool offline) { offline_ = offline; }
    bool isOffline() const { return offline_; }

    // Requests sent and not yet handed back (or dropped).
    size_t pendingCount() const;

    ~HttpClient();
    HttpClient(const HttpClient&) = delete;
    HttpClient& operator=(const HttpClient&) = delete;

  private:
    struct Transfer;

    explicit HttpClient(Director* director);
    void startWorker();
    void wakeWorker();
    void workerLoop();
    void failEverything(const std::string& why);
    void deliver(std::unique_ptr<Transfer> transfer);
    void shutdown();

    Director* director_;
    bool offline_ = false;

    mutable std::mutex mutex_;
    std::vector<std::unique_ptr<Transfer>> incoming_;   // guarded by mutex_
    std::vector<std::unique_ptr<Transfer>> leftovers_;  // the worker's unfinished ones at stop
    std::atomic<bool> stopping_{false};
    std::shared_ptr<std::atomic<size_t>> pending_ = std::make_shared<std::atomic<size_t>>(0);
    std::shared_ptr<std::atomic<bool>> alive_ = std::make_shared<std::atomic<bool>>(true);
    std::condition_variable idle_;       // wakes a worker that has no HTTP library
    std::atomic<void*> multi_{nullptr};  // CURLM*, set by the worker while it runs
    std::thread worker_;
};

}  // namespace engine
