// Feeds arbitrary bytes to the reward answer reader and the answer-code reader.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "online/PromoAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    auto read = promo::readRewards(body);
    if (!read.usable && !read.items.empty()) std::abort();
    promo::AnswerCode code = promo::readAnswerCode(body);
    if (read.usable && !code.succeeded()) std::abort();
    if (promo::resultCodeMessage(code.code) == nullptr) std::abort();
    return 0;
}
