// The online-parameter server's answer and the readings of its values.
#include "FuzzSupport.h"
#include "online/GameParamReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    auto params = online::readGameParamAnswer(std::string_view(reinterpret_cast<const char*>(data), size));
    if (params)
        for (const auto& [name, value] : *params) {
            (void)online::readIntLikeAtoi(value);
            (void)online::readFloatLikeStrtod(value);
        }
    return 0;
}
