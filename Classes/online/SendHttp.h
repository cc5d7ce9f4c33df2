#pragma once
// The first ad feed's client. It posts the ad request it is handed, reads the answer into ad entries
// kept by the play scene, downloads the pictures of picture ads, fills the play scene's banner and
// interstitial nodes, sends the network's display reports, and on a click sends the click reports and
// asks the host to open the ad's link. When the network has no ad it asks the second feed instead.
//
// One process-wide instance, created on first use. Requests run on the HTTP client's worker; every
// answer is handled on the game thread. Answers that arrive while no play scene exists change nothing.

#include <cstddef>
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>
#include <vector>

#include "online/AdFeedRequests.h"

namespace engine {
struct HttpResponse;
class SpriteFrame;
}  // namespace engine

class ChessBoard;
struct tAdInfo;

class SendHttp {
  public:
    static SendHttp* getInstance();
    // Drops the instance and every request still on its way (tests).
    static void destroyInstance();

    // Posts the ready-made request body to the network's open-request address.
    void sendAskMessage(const std::string& body);
    // The play scene's periodic refresh: asks the host bridge for a banner while "openad" is 1.
    void updataBanner();
    // A click on the banner shown or on the interstitial.
    void GetBannerClick();
    void GetInsterstClick();

    // A frame covering the whole picture, or nullptr when the bytes are not a still picture.
    static engine::SpriteFrame* GetSpriteFrameFromData(const uint8_t* bytes, size_t length);

    // Where an ad's link goes; the host bridge's goToNetWithURL unless replaced (tests).
    void setLinkOpener(std::function<void(const std::string&)> opener) { openLink_ = std::move(opener); }

    // The answer to the ad request; public so the request path and tests share it.
    void GetRegisterResponse(const engine::HttpResponse& response);
    // Reads an answer body into the play scene; true when it was taken.
    bool ReadGameInfo(std::string_view body);

  private:
    SendHttp();

    void requestPicture(const std::string& url, int type);
    void onBannerPicture(const engine::HttpResponse& response, const std::string& url);
    void onInterstitialPicture(const engine::HttpResponse& response);
    void onTextBannerPicture(const engine::HttpResponse& response);
    // Keeps the entry where its type belongs; false for a type this client does not know.
    bool storeEntry(ChessBoard* board, const tAdInfo& ad, bool htmlInterstitial);
    void showEntry(ChessBoard* board, const tAdInfo& ad, bool htmlInterstitial);
    void showTextBanner(ChessBoard* board);
    void reportEsInfo(int type);
    void clickThrough(const tAdInfo& ad);
    void sendReport(const std::string& url);

    // The picture address of the last picture banner requested; a web view shows it when the answer
    // is not a still picture.
    std::string strUsedApi_;
    std::function<void(const std::string&)> openLink_;
    AdFeedRequests requests_;
};
