#pragma once
// The owner's grip on one request sent through HttpClient. While the handle lives the callback
// runs once on the game thread when the answer arrives; when the handle is destroyed or cancel()ed
// first, the callback never runs and the transfer is aborted. Keep the handle as a member of the
// object the callback touches, so a destroyed owner is never called back. detach() is for
// callbacks that touch nothing that can go away (process-wide services).
//
// Use on the game thread only.

#include <memory>

namespace engine {

namespace detail {
struct HttpRequestState;
}

class HttpRequestHandle {
  public:
    HttpRequestHandle() = default;
    explicit HttpRequestHandle(std::shared_ptr<detail::HttpRequestState> state);
    HttpRequestHandle(HttpRequestHandle&& other) noexcept;
    HttpRequestHandle& operator=(HttpRequestHandle&& other) noexcept;
    HttpRequestHandle(const HttpRequestHandle&) = delete;
    HttpRequestHandle& operator=(const HttpRequestHandle&) = delete;
    ~HttpRequestHandle();

    // The callback will not run; the worker drops the transfer at its next check.
    void cancel();
    // Lets the request run to its callback without an owner.
    void detach();
    // True until the callback has run (or the request was cancelled or detached).
    bool pending() const;

  private:
    std::shared_ptr<detail::HttpRequestState> state_;
};

}  // namespace engine
