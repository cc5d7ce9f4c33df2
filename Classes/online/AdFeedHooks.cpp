/*
 * Forwards the ad panel's hooks to the SendHttp instance, which each hook looks up when it fires
 * rather than when it is installed.
 */
#include "online/AdFeedHooks.h"

#include "engine/net/FormEncoding.h"
#include "engine/storage/UserDefault.h"
#include "online/SendHttp.h"
#include "play/PlayHooks.h"

void installAdFeedHooks() {
    PlayHooks& hooks = PlayHooks::get();
    hooks.updateBanner = [] { SendHttp::getInstance()->updataBanner(); };
    hooks.bannerClick = [] { SendHttp::getInstance()->GetBannerClick(); };
    hooks.interstitialClick = [] { SendHttp::getInstance()->GetInsterstClick(); };
}

void askForDemoAd() {
    const std::string appId = engine::UserDefault::getInstance()->getStringForKey("adviewidkey", "");
    // With no stored id the request still goes out, with an empty appid.
    SendHttp::getInstance()->sendAskMessage(engine::formEncode({{"appid", appId}, {"n", "1"}}));
}
