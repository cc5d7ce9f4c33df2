#include "online/AdFeedHooks.h"

#include "online/SendHttp.h"
#include "play/PlayHooks.h"

void installAdFeedHooks() {
    PlayHooks& hooks = PlayHooks::get();
    hooks.updateBanner = [] { SendHttp::getInstance()->updataBanner(); };
    hooks.bannerClick = [] { SendHttp::getInstance()->GetBannerClick(); };
    hooks.interstitialClick = [] { SendHttp::getInstance()->GetInsterstClick(); };
}
