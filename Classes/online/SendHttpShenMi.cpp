/*
 * Posts the ad request, parses the answer and loads its HTML pages into the play scene's web
 * views. An answer travels from the request's callback through GetRegisterResponse to
 * ReadGameInfo, which touches the scene only after every check has passed. The callbacks hold a
 * bare pointer to the single instance, so pending requests must not outlive it.
 */
#include "online/SendHttpShenMi.h"

#include "engine/base/Log.h"
#include "engine/net/HttpRequest.h"
#include "engine/scene/Layer.h"
#include "engine/ui/WebView.h"
#include "online/AdFeedAnswer.h"
#include "online/AdFeedRequests.h"
#include "online/GameParam.h"
#include "online/OnlineSettings.h"
#include "online/ShenMiRequest.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"

using engine::HttpResponse;
using engine::log;

namespace {

SendHttpShenMi* g_instance = nullptr;

constexpr const char* kAdPath = "/v10/getad";
constexpr const char* kSuccess = "SUCCESS";

}  // namespace

SendHttpShenMi* SendHttpShenMi::getInstance() {
    if (!g_instance) {
        log("SendHttp instance is null");
        g_instance = new SendHttpShenMi();
    }
    return g_instance;
}

void SendHttpShenMi::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

void SendHttpShenMi::sendAskMessage(const std::string& requestJson) {
    requests_.postAsk(OnlineSettings::active().ad2Server + kAdPath, shenMiBody(requestJson),
                      [this](const HttpResponse& r) { GetRegisterResponse(r); });
}

void SendHttpShenMi::updataBanner() {
    if (GameParam::getInstance()->getParamInt("openad") == 1) toolsAN::askShenMiBanner(1, 0);
}

void SendHttpShenMi::GetRegisterResponse(const HttpResponse& response) {
    const std::string* body = AdFeedRequests::answerBody(response);
    // A missing body or a refused answer leaves the images folder as it was.
    if (body && ReadGameInfo(*body)) AdFeedRequests::removeImagesFolder();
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
        if (ad.src.empty()) continue;
        // Height alone picks the view, and a height equal to the limit still goes to the banner.
        // Ads of one kind share one view, so with two banners the second is loaded over the first
        // and lastSrc_ ends as the second's address.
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
    // Also reached when the list was empty or each ad lacked a src, so the caller clears the
    // images folder then too.
    return true;
}
