/*
 * Carries the requests of an ad feed's client: an ask is logged, posted and its handle stored, and
 * the answer later comes back through answerBody, which either yields the body or logs the error.
 */
#include "online/AdFeedRequests.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/storage/FileUtils.h"
#include "play/ChessBoard.h"

using engine::log;

void AdFeedRequests::postAsk(const std::string& url, const std::string& body,
                             std::function<void(const engine::HttpResponse&)> onAnswer) {
    log("postData is %s", body.c_str());
    keep(engine::HttpClient::getInstance()->send(engine::HttpRequest::post(url, body), std::move(onAnswer)));
    // There may be no play scene when the ask goes out; the request is sent all the same.
    if (ChessBoard* board = ChessBoard::getInstance()) board->setBannerInUse(true);
}

void AdFeedRequests::keep(engine::HttpRequestHandle handle) {
    // Finished handles are dropped in batches, so an answer with many picture and report addresses
    // costs linear time, not quadratic.
    if (requests_.size() >= pruneAt_) {
        std::erase_if(requests_, [](const engine::HttpRequestHandle& h) { return !h.pending(); });
        // Doubling the threshold spaces the sweeps out: if 32 handles are all still pending, the
        // next sweep waits until 64 are held.
        pruneAt_ = std::max<size_t>(kMinPruneAt, 2 * requests_.size());
    }
    requests_.push_back(std::move(handle));
}

// The returned pointer leads into the response, so it must not be kept beyond the response's life.
const std::string* AdFeedRequests::answerBody(const engine::HttpResponse& response) {
    log("Now Get RegisterResponse");
    log("statusString is HTTP Status Code: %ld", response.statusCode);
    if (!response.succeeded()) {
        log("error buffer: %s", response.error.c_str());
        return nullptr;
    }
    log("response->isSucceed");
    log("getbuffer is %s", response.body.c_str());
    return &response.body;
}

void AdFeedRequests::removeImagesFolder() {
    auto* files = engine::FileUtils::getInstance();
    files->removeDirectory(files->getWritablePath() + "images");
}
