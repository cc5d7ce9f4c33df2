/*
 * Runs HTTP requests on one worker thread through a libcurl multi handle and returns the answers
 * to the game thread as director tasks. send() wraps a request in a Transfer, queues it under
 * mutex_ and wakes the worker, which drives it and passes it to deliver(). The caller's handle and
 * the Transfer share a small state object, through which a cancel reaches the worker and the final
 * task. The worker starts with the first request that passes the checks in send(). On shutdown it
 * is joined before the multi handle and the unfinished transfers are released.
 */
#include "engine/net/HttpClient.h"

#include <algorithm>
#include <cctype>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/net/CurlApi.h"
#include "engine/scene/Director.h"

namespace engine {

namespace detail {
struct HttpRequestState {
    // Atomic because the handle sets it while the worker thread polls it.
    std::atomic<bool> cancelled{false};
    bool finished = false;  // game thread only
};
}  // namespace detail

namespace {

using net_detail::CurlApi;

std::unique_ptr<HttpClient> s_client;

// "scheme://host:port" of a URL: diagnostics never show paths or queries, which may hold keys.
std::string originOf(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "(invalid URL)";
    // The search starts behind "://", otherwise its slashes would end the origin at once. With no
    // path or query, end is npos and substr keeps the whole URL.
    size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

bool hasHttpScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t n = std::strlen(prefix);
        // Also refuses a URL that is nothing but the prefix. Prefixes must be given in lower case,
        // since only the URL side is lowered.
        if (url.size() <= n) return false;
        for (size_t i = 0; i < n; ++i) {
            if (std::tolower(static_cast<unsigned char>(url[i])) != prefix[i]) return false;
        }
        return true;
    };
    return startsWith("http://") || startsWith("https://");
}

const char* methodName(HttpRequest::Method m) { return m == HttpRequest::Method::Post ? "POST" : "GET"; }

}  // namespace

// --- Requests ---------------------------------------------------------------------------------

HttpRequest HttpRequest::get(std::string url) {
    HttpRequest r;
    r.url = std::move(url);
    return r;
}

HttpRequest HttpRequest::post(std::string url, std::string body, std::string contentType) {
    HttpRequest r;
    r.method = Method::Post;
    r.url = std::move(url);
    r.body = std::move(body);
    if (!contentType.empty()) r.headers.emplace_back("Content-Type", std::move(contentType));
    return r;
}

HttpRequest HttpRequest::picture(std::string url) {
    HttpRequest r = get(std::move(url));
    r.connectTimeoutMs = kPictureTimeoutMs;
    r.timeoutMs = kPictureTimeoutMs;
    r.maxBodyBytes = kPictureBodyLimit;
    return r;
}

// --- Handle -----------------------------------------------------------------------------------

HttpRequestHandle::HttpRequestHandle(std::shared_ptr<detail::HttpRequestState> state)
    : state_(std::move(state)) {}

HttpRequestHandle::HttpRequestHandle(HttpRequestHandle&& other) noexcept : state_(std::move(other.state_)) {}

HttpRequestHandle& HttpRequestHandle::operator=(HttpRequestHandle&& other) noexcept {
    if (this != &other) {
        // Assigning over a handle cancels the request it held; call detach() first to let that one
        // run on.
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

// Dropping the handle cancels the request, so a caller that ignores the result of send() gets no
// callback.
HttpRequestHandle::~HttpRequestHandle() { cancel(); }

// Only raises the flag and lets go of the state. The worker stops the transfer later, and the task
// posted by deliver() checks the flag again, so an answer already on its way is dropped too.
void HttpRequestHandle::cancel() {
    if (state_) state_->cancelled = true;
    state_.reset();
}

// Lets go without raising the flag: the request runs on and its callback still fires, but it can
// no longer be cancelled from here.
void HttpRequestHandle::detach() { state_.reset(); }

bool HttpRequestHandle::pending() const { return state_ && !state_->finished && !state_->cancelled; }

// --- Transfers --------------------------------------------------------------------------------

struct HttpClient::Transfer {
    // curl keeps pointers into this object (the body, errorBuffer and `this`), so it must stay at
    // one address while a transfer runs. The queues therefore move unique_ptrs and never the
    // Transfer itself.
    HttpRequest request;
    HttpResponse response;
    Callback callback;
    std::shared_ptr<detail::HttpRequestState> state;
    // Shared, because a posted task may run after the client is gone and still has to lower the
    // count.
    std::shared_ptr<std::atomic<size_t>> pending;
    std::shared_ptr<std::atomic<bool>> clientAlive;  // false once the client is reset
    // Points into the client, which is valid while the worker runs because the destructor joins it
    // first.
    const std::atomic<bool>* stopping = nullptr;
    std::string diagnostic;  // logged on the game thread
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool overLimit = false;

    ~Transfer() {
        // Handles exist only once the library is loaded.
        if (const CurlApi* api = CurlApi::loaded()) {
            // The easy handle goes first, as it refers to the header list until then. It must
            // already be out of the multi handle, which take() and the end of workerLoop() see to.
            if (easy) api->easy_cleanup(easy);
            if (headerList) api->slist_free_all(headerList);
        }
    }

    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
        // With a cap of 100 and 80 bytes held, a chunk of 30 is refused whole and the body stays
        // at 80. overLimit lets finish() tell this abort from other write errors.
        if (t->response.body.size() + n > t->request.maxBodyBytes) {
            t->overLimit = true;
            return 0;  // aborts the transfer: the buffer never grows past the cap
        }
        t->response.body.append(data, n);
        return n;
    }

    // Called by curl at least once a second, also while a server sends nothing.
    static int onProgress(void* user, curl_off_t, curl_off_t, curl_off_t, curl_off_t) {
        auto* t = static_cast<Transfer*>(user);
        // A non-zero result makes curl abort the transfer.
        return (t->state->cancelled || t->stopping->load()) ? 1 : 0;
    }

    bool prepare(const CurlApi& api) {
        easy = api.easy_init();
        if (!easy) return false;
        auto setopt = api.easy_setopt;
        setopt(easy, CURLOPT_URL, request.url.c_str());
        setopt(easy, CURLOPT_PRIVATE, this);
        // Keeps curl from using signals for time-outs, which does not suit a process with several
        // threads.
        setopt(easy, CURLOPT_NOSIGNAL, 1L);
        setopt(easy, CURLOPT_PROXY, "");  // the game talks to its servers directly
        setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
        setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
        setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        setopt(easy, CURLOPT_MAXREDIRS, 5L);
        setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        // send() checks the scheme of the first URL only; this holds redirects to the same two.
        setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        // Stops an answer whose announced length is too large before its body arrives. onWrite
        // covers answers that announce none.
        setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
        setopt(easy, CURLOPT_WRITEDATA, this);
        // Progress reporting is off by default, and without it onProgress would not be called.
        setopt(easy, CURLOPT_NOPROGRESS, 0L);
        setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        setopt(easy, CURLOPT_XFERINFODATA, this);
        setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        if (request.method == HttpRequest::Method::Post) {
            setopt(easy, CURLOPT_POST, 1L);
            // The explicit size lets a body contain zero bytes. curl does not copy the body, so
            // request.body must not change until the transfer ends.
            setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
            // No "100-continue" round trip: bodies are small and some servers never answer it.
            headerList = api.slist_append(headerList, "Expect:");
        }
        for (const auto& [name, value] : request.headers) {
            std::string line = name + ": " + value;
            // curl copies the string, so the temporary line may go out of scope.
            headerList = api.slist_append(headerList, line.c_str());
        }
        if (headerList) setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    void finish(const CurlApi& api, CURLcode result) {
        long code = 0;
        api.easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        // Stays 0 when no response arrived.
        response.statusCode = code;
        std::string origin = originOf(request.url);
        const char* method = methodName(request.method);
        if (result == CURLE_OK) {
            // The body is kept for these statuses, so a callback can still read what the server
            // said.
            if (code < 200 || code >= 300) response.error = "HTTP status " + std::to_string(code);
            return;
        }
        // A partial body from a failed transfer never reaches the callback.
        response.body.clear();
        if (overLimit || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "answer larger than " + std::to_string(request.maxBodyBytes) + " bytes";
            diagnostic = "HttpClient: " + std::string(method) + " " + origin +
                         " refused: answer larger than " + std::to_string(request.maxBodyBytes) + " bytes";
            return;
        }
        // The buffer starts zeroed, so an empty first byte means curl left no detailed message.
        response.error = errorBuffer[0] ? errorBuffer : api.easy_strerror(result);
        diagnostic = "HttpClient: " + std::string(method) + " " + origin + " failed: " + response.error;
    }
};

// --- Client -----------------------------------------------------------------------------------

HttpClient* HttpClient::getInstance() {
    // The worker posts to this director: it must stop before the director goes.
    Director::addBeforeResetHook(&HttpClient::reset);
    if (!s_client) s_client.reset(new HttpClient(Director::getInstance()));
    return s_client.get();
}

// Destroying the client runs shutdown(); a later getInstance() builds a new one.
void HttpClient::reset() { s_client.reset(); }

HttpClient::HttpClient(Director* director) : director_(director) {}

HttpClient::~HttpClient() { shutdown(); }

size_t HttpClient::pendingCount() const { return pending_->load(); }

HttpRequestHandle HttpClient::send(HttpRequest request, Callback onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->callback = std::move(onDone);
    transfer->state = std::make_shared<detail::HttpRequestState>();
    transfer->pending = pending_;
    transfer->clientAlive = alive_;
    transfer->stopping = &stopping_;
    HttpRequestHandle handle(transfer->state);
    // Raised before the early exits below, because each task posted by deliver() lowers it by one.
    ++*pending_;

    const std::string& url = transfer->request.url;
    if (offline_) {
        log("HttpClient: offline, %s %s not sent", methodName(transfer->request.method),
            originOf(url).c_str());
        transfer->response.error = "offline";
        // Refused requests take the same route as finished ones, so the callback is invoked from
        // the posted task.
        deliver(std::move(transfer));
        return handle;
    }
    if (!hasHttpScheme(url)) {
        log("HttpClient: refused %s: only http and https are allowed", originOf(url).c_str());
        transfer->response.error = "unsupported URL scheme";
        deliver(std::move(transfer));
        return handle;
    }
    startWorker();
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    wakeWorker();
    return handle;
}

void HttpClient::deliver(std::unique_ptr<Transfer> transfer) {
    // The task owns the transfer so the callback and its captures are destroyed on the game thread.
    std::shared_ptr<Transfer> shared(std::move(transfer));
    director_->postTask([shared] {
        // Comes before the early return, so cancelled requests leave the count as well.
        --*shared->pending;
        if (!shared->diagnostic.empty()) logLine(shared->diagnostic);
        // An answer already queued when the client was reset is dropped like the rest.
        if (shared->state->cancelled || !*shared->clientAlive) return;
        // Set before the callback, so pending() is already false inside it.
        shared->state->finished = true;
        if (shared->callback) shared->callback(shared->response);
    });
}

void HttpClient::startWorker() {
    // A thread stays joinable after its function returns, so a worker is not started twice before
    // shutdown() joins it.
    if (worker_.joinable()) return;
    worker_ = std::thread([this] { workerLoop(); });
}

void HttpClient::wakeWorker() {
    // Until the worker has its multi handle it has not looked at the queue yet.
    if (void* multi = multi_.load()) CurlApi::loaded()->multi_wakeup(static_cast<CURLM*>(multi));
    // Serves the wait in failEverything(), where there is no multi handle to wake.
    idle_.notify_one();
}

void HttpClient::workerLoop() {
    std::string loadError;
    const CurlApi* api = CurlApi::load(&loadError);
    CURLM* multi = api ? api->multi_init() : nullptr;
    if (!multi) {
        // The worker stays alive without curl, to answer each later request with the same reason.
        failEverything(api ? "curl_multi_init failed" : loadError);
        return;
    }
    multi_ = multi;

    std::vector<std::unique_ptr<Transfer>> active;
    // Expects an easy handle that is in active. It leaves the multi handle here, before its
    // Transfer can be destroyed elsewhere.
    auto take = [&](CURL* easy) {
        auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == easy; });
        std::unique_ptr<Transfer> t = std::move(*it);
        active.erase(it);
        api->multi_remove_handle(multi, easy);
        return t;
    };
    while (!stopping_) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        {
            std::lock_guard lock(mutex_);
            // Swapping keeps the lock short: no curl call in this loop runs under mutex_, so
            // send() is not held up by transfers.
            arrived.swap(incoming_);
        }
        for (auto& t : arrived) {
            if (!t->prepare(*api)) {
                t->response.error = "could not create a transfer";
                deliver(std::move(t));
                continue;
            }
            api->multi_add_handle(multi, t->easy);
            active.push_back(std::move(t));
        }
        // take() erases the element, so i advances only when nothing was removed; otherwise the
        // next transfer would be skipped.
        for (size_t i = 0; i < active.size();) {
            if (active[i]->state->cancelled) {
                auto t = take(active[i]->easy);
                t->response.error = "cancelled";
                // Delivered although the callback won't run: the task lowers the count and
                // releases the captures on the game thread.
                deliver(std::move(t));
            } else {
                ++i;
            }
        }
        int running = 0;
        api->multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = api->multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            // Read before take(), because removing the handle from the multi invalidates msg.
            CURLcode result = msg->data.result;
            auto t = take(msg->easy_handle);
            t->finish(*api, result);
            deliver(std::move(t));
        }
        // Woken at once by send() and shutdown(); the time-out bounds how late a cancel is seen.
        api->multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    // The multi handle itself goes after the join: shutdown() may still be waking it.
    for (auto& t : active) api->multi_remove_handle(multi, t->easy);
    // Unfinished transfers are handed back to shutdown(), which discards them after the join
    // instead of delivering them.
    std::lock_guard lock(mutex_);
    for (auto& t : active) leftovers_.push_back(std::move(t));
}

void HttpClient::failEverything(const std::string& why) {
    std::unique_lock lock(mutex_);
    while (!stopping_) {
        std::vector<std::unique_ptr<Transfer>> arrived;
        arrived.swap(incoming_);
        // Released while delivering, so send() can queue more meanwhile. The loop condition and
        // the swap run with the lock held.
        lock.unlock();
        for (auto& t : arrived) {
            t->response.error = "HTTP library unavailable: " + why;
            t->diagnostic = "HttpClient: " + t->response.error;
            deliver(std::move(t));
        }
        lock.lock();
        idle_.wait_for(lock, std::chrono::milliseconds(200), [&] { return stopping_ || !incoming_.empty(); });
    }
}

// The order matters: mark queued answers dead, raise the stop flag, wake and join the worker, then
// free what it used. A second call finds no thread, no multi handle and empty queues.
void HttpClient::shutdown() {
    *alive_ = false;
    {
        std::lock_guard lock(mutex_);
        // Set under the mutex, so the flag cannot change between the predicate check in
        // failEverything() and its sleep, which would lose the wake-up.
        stopping_ = true;
    }
    if (worker_.joinable()) {
        wakeWorker();
        worker_.join();
    }
    if (void* multi = multi_.exchange(nullptr)) CurlApi::loaded()->multi_cleanup(static_cast<CURLM*>(multi));
    // What is left here never got a delivery task, so its share of the count is taken off now and
    // its callbacks are destroyed without being called.
    std::lock_guard lock(mutex_);
    *pending_ -= leftovers_.size() + incoming_.size();
    leftovers_.clear();
    incoming_.clear();
}

}  // namespace engine
