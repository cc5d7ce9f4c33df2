#pragma once
// The second ad feed's client, asked when the first feed has no ad. Its answers carry ready HTML
// pages that go straight into the play scene's banner or interstitial web view; no ad entries are
// kept, so clicks inside the pages are the web views' business.
//
// One process-wide instance, created on first use; answers are handled on the game thread and change
// nothing while no play scene exists.

#include <string>
#include <string_view>

#include "online/AdFeedRequests.h"

namespace engine {
struct HttpResponse;
}

class SendHttpShenMi {
  public:
    static SendHttpShenMi* getInstance();
    // Drops the instance and every request still on its way (tests).
    static void destroyInstance();

    // Posts the request JSON as the form body "data=<json>".
    void sendAskMessage(const std::string& requestJson);
    // Asks for a banner while "openad" is 1; nothing in the game calls it.
    void updataBanner();

    void GetRegisterResponse(const engine::HttpResponse& response);
    // Reads an answer body into the play scene's web views; true when it was taken.
    bool ReadGameInfo(std::string_view body);

    // The base address of the last banner page shown.
    const std::string& lastBannerSource() const { return lastSrc_; }

  private:
    SendHttpShenMi() = default;

    std::string lastSrc_;
    AdFeedRequests requests_;
};
