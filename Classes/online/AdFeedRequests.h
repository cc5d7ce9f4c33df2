#pragma once
// What the two ad feeds' clients share around their own answer reading: posting the ask, the log
// lines of an arriving answer, removing the writable "images" folder once an answer is taken, and
// holding the handles of requests in flight, so that an answer arriving after the client is gone
// reaches nobody.
//
// Game thread only, like the clients that own it.

#include <cstddef>
#include <functional>
#include <string>
#include <vector>

#include "engine/net/HttpRequestHandle.h"

namespace engine {
struct HttpResponse;
}

class AdFeedRequests {
  public:
    // Logs "postData is <body>", posts the body to `url`, and marks the play scene's banner in use.
    void postAsk(const std::string& url, const std::string& body,
                 std::function<void(const engine::HttpResponse&)> onAnswer);
    // Holds the handle of any other request of the feed (pictures, reports).
    void keep(engine::HttpRequestHandle handle);

    // Logs the answer's status; the body of a successful answer (logged too), or null after the
    // failure's log line.
    static const std::string* answerBody(const engine::HttpResponse& response);
    // A taken answer replaces what was shown, so the folder of earlier downloads goes.
    static void removeImagesFolder();

  private:
    std::vector<engine::HttpRequestHandle> requests_;
    static constexpr size_t kMinPruneAt = 32;
    size_t pruneAt_ = kMinPruneAt;
};
