// Skeletal animation files (.ExportJson) and the JSON reader under them.
#include "FuzzSupport.h"
#include "engine/anim/SkeletalAnimation.h"
#include "engine/storage/JsonParse.h"

// Parses each input as JSON straight from memory, then loads it as an animation through a scratch
// file, and resets the cache so that one input's data does not carry over to the next.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    rapidjson::Document doc;
    std::string why;
    (void)engine::parseJson(doc, std::string_view(reinterpret_cast<const char*>(data), size), why);
    std::string path = fuzzsupport::writeScratch("fuzz.ExportJson", data, size);
    (void)engine::SkeletalAnimationCache::getInstance().addFile(path);
    engine::SkeletalAnimationCache::reset();
    return 0;
}
