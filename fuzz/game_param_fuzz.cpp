// Feeds arbitrary bytes to the online-parameter answer reader and to the readings of its values.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "engine/base/ParseNumber.h"
#include "online/GameParamReader.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    if (auto params = online::readGameParamAnswer(body)) {
        for (const auto& [name, value] : *params) {
            (void)engine::atoiSaturated(value);
            (void)online::readFloatLikeStrtod(value);
        }
    }
    (void)engine::atoiSaturated(body);
    return 0;
}
