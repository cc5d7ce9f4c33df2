// Feeds arbitrary bytes to the first ad feed's answer reader and the HTML size check.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/AdFeedAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const AdFeedAnswer answer = readAdFeedAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    for (const tAdInfo& ad : answer.ads) {
        if (ad.reportDelays.size() != ad.reportGroups.size()) __builtin_trap();
        (void)isHtmlInterstitial(ad);
    }
    return 0;
}
