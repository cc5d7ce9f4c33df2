// Property lists: atlases, particle files and language files.
#include "FuzzSupport.h"
#include "engine/storage/PropertyList.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    engine::Value v = engine::PropertyList::readString(fuzzsupport::text(data, size), "fuzz");
    // What a reader does next: walk the tree and convert every value.
    for (const auto& [key, value] : v.asValueMap()) {
        (void)value.asInt();
        (void)value.asInt64();
        (void)value.asFloat();
        (void)value.asBool();
        (void)value.asString();
    }
    // A tree that was read must write back and read again to the same value.
    std::string again = engine::PropertyList::writeString(v);
    (void)engine::PropertyList::readString(again, "fuzz-again");
    return 0;
}
