// Language files and the texts formatted from them: a dictionary of format strings filled with the
// game's argument kinds.
#include "FuzzSupport.h"
#include "engine/base/CheckedFormat.h"
#include "engine/storage/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    std::string input = fuzzsupport::text(data, size);
    engine::Value dict = engine::PropertyList::readString(input, "fuzz");
    auto format = [](const std::string& text) {
        (void)engine::formatChecked(text, {});
        (void)engine::formatChecked(text, {12, 5000});
        (void)engine::formatChecked(text, {"name", 3.5});
        (void)engine::formatChecked(text, {-2147483647 - 1, 18446744073709551615ull, "x", 1e300});
    };
    for (const auto& [key, value] : dict.asValueMap())
        if (value.isString()) format(value.asString());
    // The raw input as one format string too, so the formatter is reached without XML around it.
    format(input);
    return 0;
}
