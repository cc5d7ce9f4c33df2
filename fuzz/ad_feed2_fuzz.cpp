// Feeds arbitrary bytes to the second ad feed's answer reader.
#include <cstddef>
#include <cstdint>
#include <string_view>

#include "online/AdFeedAnswer.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const ShenMiAnswer answer = readShenMiAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (!answer.adsIsArray && !answer.ads.empty()) __builtin_trap();
    return 0;
}
