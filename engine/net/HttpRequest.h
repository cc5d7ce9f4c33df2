#pragma once
// What the game asks of the HTTP client (HttpRequest) and what it gets back on the game thread
// (HttpResponse). Plain values: a request is copied into the worker, a response is handed to the
// callback by const reference.

#include <cstddef>
#include <string>
#include <utility>
#include <vector>

namespace engine {

struct HttpRequest {
    enum class Method { Get, Post };

    static constexpr long kDefaultTimeoutMs = 5000;
    static constexpr long kPictureTimeoutMs = 2000;
    static constexpr size_t kJsonBodyLimit = size_t{2} << 20;
    static constexpr size_t kPictureBodyLimit = size_t{4} << 20;

    Method method = Method::Get;
    std::string url;                                           // http:// or https:// only
    std::vector<std::pair<std::string, std::string>> headers;  // sent in this order
    std::string body;                                          // POST only
    long connectTimeoutMs = kDefaultTimeoutMs;
    long timeoutMs = kDefaultTimeoutMs;    // the whole exchange, connect included
    size_t maxBodyBytes = kJsonBodyLimit;  // a longer answer fails instead of growing a buffer

    static HttpRequest get(std::string url);
    // A POST with the given body and, when not empty, a Content-Type header.
    static HttpRequest post(std::string url, std::string body,
                            std::string contentType = "application/x-www-form-urlencoded");
    // A GET with the picture limits: 2 s time-outs and a 4 MiB cap.
    static HttpRequest picture(std::string url);
};

struct HttpResponse {
    long statusCode = 0;  // 0 when no HTTP answer arrived
    std::string body;     // the bytes as received (empty after a failure)
    std::string error;    // why it failed: transport error, refusal, or "HTTP status N"; else empty

    // A complete answer with a 2xx status.
    bool succeeded() const { return error.empty() && statusCode >= 200 && statusCode < 300; }
};

}  // namespace engine
