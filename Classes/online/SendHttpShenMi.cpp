/*
 * Posts a request JSON to the second ad server and loads the HTML pages of the answer into the
 * play scene's web views. sendAskMessage sends and keeps the handle, the callback passes the
 * response to GetRegisterResponse, and that hands a successful body to ReadGameInfo, which picks
 * banner or interstitial by height. An answer changes nothing when the transfer failed, the body
 * is not an object, its msg is not SUCCESS, or no play scene exists.
 */
#include "online/SendHttpShenMi.h"

#include <algorithm>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/net/HttpRequest.h"
#include "engine/scene/Layer.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/WebView.h"
#include "online/AdFeedAnswer.h"
#include "online/GameParam.h"
#include "online/OnlineSettings.h"
#include "online/ShenMiRequest.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"

using engine::HttpClient;
using engine::HttpRequest;
using engine::HttpResponse;
using engine::log;

namespace {

SendHttpShenMi* g_instance = nullptr;

constexpr const char* kAdPath = "/v10/getad";
constexpr const char* kSuccess = "SUCCESS";

}  // namespace

// No lock covers the check and the creation, so calls must come from one thread.
SendHttpShenMi* SendHttpShenMi::getInstance() {
    if (!g_instance) {
        log("SendHttp instance is null");
        g_instance = new SendHttpShenMi();
    }
    return g_instance;
}

// Pointers obtained earlier dangle after this; the next getInstance starts with an empty lastSrc_.
void SendHttpShenMi::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void SendHttpShenMi::sendAskMessage(const std::string& requestJson) {
    const std::string url = OnlineSettings::active().ad2Server + kAdPath;
    const std::string body = shenMiBody(requestJson);
    log("postData is %s", body.c_str());
    // Finished handles are dropped before each new send, so the list does not grow with every
    // refresh.
    requests_.erase(std::remove_if(requests_.begin(), requests_.end(),
                                   [](const engine::HttpRequestHandle& h) { return !h.pending(); }),
                    requests_.end());
    requests_.push_back(HttpClient::getInstance()->send(
        HttpRequest::post(url, body), [this](const HttpResponse& r) { GetRegisterResponse(r); }));
    // Set as the request leaves, without waiting for the answer.
    if (ChessBoard* board = ChessBoard::getInstance()) board->setBannerInUse(true);
}

void SendHttpShenMi::updataBanner() {
    if (GameParam::getInstance()->getParamInt("openad") == 1) toolsAN::askShenMiBanner(1, 0);
}

void SendHttpShenMi::GetRegisterResponse(const HttpResponse& response) {
    log("Now Get RegisterResponse");
    log("statusString is HTTP Status Code: %ld", response.statusCode);
    if (!response.succeeded()) {
        log("error buffer: %s", response.error.c_str());
        return;
    }
    log("response->isSucceed");
    log("getbuffer is %s", response.body.c_str());
    // An accepted answer also removes the writable images directory, even when its ad list was
    // empty; a rejected one leaves it alone.
    if (ReadGameInfo(response.body)) {
        auto* files = engine::FileUtils::getInstance();
        files->removeDirectory(files->getWritablePath() + "images");
    }
}

bool SendHttpShenMi::ReadGameInfo(std::string_view body) {
    const ShenMiAnswer answer = readShenMiAnswer(body);
    if (!answer.isObject) {
        log("_doc IsObject false");
        return false;
    }
    log("ad count is %d", answer.count);
    if (answer.msg != kSuccess) {
        log("%s", answer.msg.c_str());
        log("SendHttpShenMi::CompareCode(messageStr) false");
        return false;
    }
    ChessBoard* board = ChessBoard::getInstance();
    if (!board) {
        log("SendHttpShenMi: no play scene to show the ads in");
        return false;
    }
    for (const ShenMiAd& ad : answer.ads) {
        // An ad without a base address is passed over; the rest of the answer still counts.
        if (ad.src.empty()) continue;
        // A height equal to the limit still makes a banner. Each kind has one web view, so with
        // two banners in an answer the later page is loaded over the earlier one and lastSrc_
        // keeps the later address.
        if (ad.height > kShenMiBannerMaxHeight) {
            board->getInterstitialWebView()->loadData(ad.page, "text/html", "utf-8", ad.src);
            board->getInterstitialWebView()->setVisible(true);
            board->getInterstitialCover()->setVisible(true);
            board->setInterstitialShowing(true);
        } else {
            lastSrc_ = ad.src;
            board->getBannerWebView()->loadData(ad.page, "text/html", "utf-8", ad.src);
            board->getBannerWebView()->setVisible(true);
        }
    }
    return true;
}
