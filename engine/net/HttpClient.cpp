#include "engine/net/HttpClient.h"

#include <curl/curl.h>

#include <algorithm>
#include <cctype>
#include <string>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"

namespace engine {

namespace detail {
struct HttpRequestState {
    std::atomic<bool> cancelled{false};
    bool finished = false;  // game thread only
};
}  // namespace detail

namespace {

std::unique_ptr<HttpClient> s_client;

// "scheme://host:port" of a URL: diagnostics never show paths or queries, which may hold keys.
std::string originOf(const std::string& url) {
    size_t scheme = url.find("://");
    if (scheme == std::string::npos) return "(invalid URL)";
    size_t end = url.find_first_of("/?#", scheme + 3);
    return url.substr(0, end);
}

bool hasHttpScheme(const std::string& url) {
    auto startsWith = [&](const char* prefix) {
        size_t n = std::strlen(prefix);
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

HttpRequestHandle::HttpRequestHandle(HttpRequestHandle&& other) noexcept
    : state_(std::move(other.state_)) {}

HttpRequestHandle& HttpRequestHandle::operator=(HttpRequestHandle&& other) noexcept {
    if (this != &other) {
        cancel();
        state_ = std::move(other.state_);
    }
    return *this;
}

HttpRequestHandle::~HttpRequestHandle() { cancel(); }

void HttpRequestHandle::cancel() {
    if (state_) state_->cancelled = true;
    state_.reset();
}

void HttpRequestHandle::detach() { state_.reset(); }

bool HttpRequestHandle::pending() const { return state_ && !state_->finished && !state_->cancelled; }

// --- Transfers --------------------------------------------------------------------------------

struct HttpClient::Transfer {
    HttpRequest request;
    HttpResponse response;
    Callback callback;
    std::shared_ptr<detail::HttpRequestState> state;
    std::shared_ptr<std::atomic<size_t>> pending;
    const std::atomic<bool>* stopping = nullptr;
    std::string diagnostic;  // logged on the game thread
    CURL* easy = nullptr;
    curl_slist* headerList = nullptr;
    char errorBuffer[CURL_ERROR_SIZE] = {};
    bool overLimit = false;

    ~Transfer() {
        if (easy) curl_easy_cleanup(easy);
        if (headerList) curl_slist_free_all(headerList);
    }

    static size_t onWrite(char* data, size_t size, size_t count, void* user) {
        auto* t = static_cast<Transfer*>(user);
        size_t n = size * count;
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
        return (t->state->cancelled || t->stopping->load()) ? 1 : 0;
    }

    bool prepare() {
        easy = curl_easy_init();
        if (!easy) return false;
        curl_easy_setopt(easy, CURLOPT_URL, request.url.c_str());
        curl_easy_setopt(easy, CURLOPT_PRIVATE, this);
        curl_easy_setopt(easy, CURLOPT_NOSIGNAL, 1L);
        curl_easy_setopt(easy, CURLOPT_PROXY, "");  // the game talks to its servers directly
        curl_easy_setopt(easy, CURLOPT_CONNECTTIMEOUT_MS, request.connectTimeoutMs);
        curl_easy_setopt(easy, CURLOPT_TIMEOUT_MS, request.timeoutMs);
        curl_easy_setopt(easy, CURLOPT_FOLLOWLOCATION, 1L);
        curl_easy_setopt(easy, CURLOPT_MAXREDIRS, 5L);
        curl_easy_setopt(easy, CURLOPT_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_REDIR_PROTOCOLS_STR, "http,https");
        curl_easy_setopt(easy, CURLOPT_MAXFILESIZE_LARGE, static_cast<curl_off_t>(request.maxBodyBytes));
        curl_easy_setopt(easy, CURLOPT_WRITEFUNCTION, &Transfer::onWrite);
        curl_easy_setopt(easy, CURLOPT_WRITEDATA, this);
        curl_easy_setopt(easy, CURLOPT_NOPROGRESS, 0L);
        curl_easy_setopt(easy, CURLOPT_XFERINFOFUNCTION, &Transfer::onProgress);
        curl_easy_setopt(easy, CURLOPT_XFERINFODATA, this);
        curl_easy_setopt(easy, CURLOPT_ERRORBUFFER, errorBuffer);
        if (request.method == HttpRequest::Method::Post) {
            curl_easy_setopt(easy, CURLOPT_POST, 1L);
            curl_easy_setopt(easy, CURLOPT_POSTFIELDSIZE_LARGE, static_cast<curl_off_t>(request.body.size()));
            curl_easy_setopt(easy, CURLOPT_POSTFIELDS, request.body.c_str());
            // No "100-continue" round trip: bodies are small and some servers never answer it.
            headerList = curl_slist_append(headerList, "Expect:");
        }
        for (const auto& [name, value] : request.headers) {
            std::string line = name + ": " + value;
            headerList = curl_slist_append(headerList, line.c_str());
        }
        if (headerList) curl_easy_setopt(easy, CURLOPT_HTTPHEADER, headerList);
        return true;
    }

    void finish(CURLcode result) {
        long code = 0;
        curl_easy_getinfo(easy, CURLINFO_RESPONSE_CODE, &code);
        response.statusCode = code;
        std::string origin = originOf(request.url);
        const char* method = methodName(request.method);
        if (result == CURLE_OK) {
            if (code < 200 || code >= 300) response.error = "HTTP status " + std::to_string(code);
            return;
        }
        response.body.clear();
        if (overLimit || result == CURLE_FILESIZE_EXCEEDED) {
            response.error = "answer larger than " + std::to_string(request.maxBodyBytes) + " bytes";
            diagnostic = "HttpClient: " + std::string(method) + " " + origin + " refused: answer larger than " +
                         std::to_string(request.maxBodyBytes) + " bytes";
            return;
        }
        response.error = errorBuffer[0] ? errorBuffer : curl_easy_strerror(result);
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

void HttpClient::reset() { s_client.reset(); }

HttpClient::HttpClient(Director* director) : director_(director) {
    static const CURLcode init = curl_global_init(CURL_GLOBAL_DEFAULT);
    (void)init;
}

HttpClient::~HttpClient() { shutdown(); }

size_t HttpClient::pendingCount() const { return pending_->load(); }

HttpRequestHandle HttpClient::send(HttpRequest request, Callback onDone) {
    auto transfer = std::make_unique<Transfer>();
    transfer->request = std::move(request);
    transfer->callback = std::move(onDone);
    transfer->state = std::make_shared<detail::HttpRequestState>();
    transfer->pending = pending_;
    transfer->stopping = &stopping_;
    HttpRequestHandle handle(transfer->state);
    ++*pending_;

    const std::string& url = transfer->request.url;
    if (offline_) {
        log("HttpClient: offline, %s %s not sent", methodName(transfer->request.method), originOf(url).c_str());
        transfer->response.error = "offline";
        deliver(std::move(transfer));
        return handle;
    }
    if (!hasHttpScheme(url)) {
        log("HttpClient: refused %s: only http and https are allowed", originOf(url).c_str());
        transfer->response.error = "unsupported URL scheme";
        deliver(std::move(transfer));
        return handle;
    }
    if (!transfer->prepare()) {
        transfer->response.error = "could not create a transfer";
        deliver(std::move(transfer));
        return handle;
    }
    startWorker();
    {
        std::lock_guard lock(mutex_);
        incoming_.push_back(std::move(transfer));
    }
    curl_multi_wakeup(static_cast<CURLM*>(multi_));
    return handle;
}

void HttpClient::deliver(std::unique_ptr<Transfer> transfer) {
    // The task owns the transfer so the callback and its captures are destroyed on the game thread.
    std::shared_ptr<Transfer> shared(std::move(transfer));
    director_->postTask([shared] {
        --*shared->pending;
        if (!shared->diagnostic.empty()) logLine(shared->diagnostic);
        if (shared->state->cancelled) return;
        shared->state->finished = true;
        if (shared->callback) shared->callback(shared->response);
    });
}

void HttpClient::startWorker() {
    if (worker_.joinable()) return;
    multi_ = curl_multi_init();
    worker_ = std::thread([this] { workerLoop(); });
}

void HttpClient::workerLoop() {
    auto* multi = static_cast<CURLM*>(multi_);
    std::vector<std::unique_ptr<Transfer>> active;
    auto take = [&](CURL* easy) {
        auto it = std::find_if(active.begin(), active.end(), [&](const auto& t) { return t->easy == easy; });
        std::unique_ptr<Transfer> t = std::move(*it);
        active.erase(it);
        curl_multi_remove_handle(multi, easy);
        return t;
    };
    while (!stopping_) {
        {
            std::lock_guard lock(mutex_);
            for (auto& t : incoming_) {
                curl_multi_add_handle(multi, t->easy);
                active.push_back(std::move(t));
            }
            incoming_.clear();
        }
        for (size_t i = 0; i < active.size();) {
            if (active[i]->state->cancelled) {
                auto t = take(active[i]->easy);
                t->response.error = "cancelled";
                deliver(std::move(t));
            } else {
                ++i;
            }
        }
        int running = 0;
        curl_multi_perform(multi, &running);
        int left = 0;
        while (CURLMsg* msg = curl_multi_info_read(multi, &left)) {
            if (msg->msg != CURLMSG_DONE) continue;
            CURLcode result = msg->data.result;
            auto t = take(msg->easy_handle);
            t->finish(result);
            deliver(std::move(t));
        }
        // Woken at once by send() and shutdown(); the time-out bounds how late a cancel is seen.
        curl_multi_poll(multi, nullptr, 0, 200, nullptr);
    }
    for (auto& t : active) curl_multi_remove_handle(multi, t->easy);
    std::lock_guard lock(mutex_);
    for (auto& t : active) leftovers_.push_back(std::move(t));
}

void HttpClient::shutdown() {
    stopping_ = true;
    if (worker_.joinable()) {
        curl_multi_wakeup(static_cast<CURLM*>(multi_));
        worker_.join();
    }
    if (multi_) curl_multi_cleanup(static_cast<CURLM*>(multi_));
    multi_ = nullptr;
    std::lock_guard lock(mutex_);
    *pending_ -= leftovers_.size() + incoming_.size();
    leftovers_.clear();
    incoming_.clear();
}

}  // namespace engine
