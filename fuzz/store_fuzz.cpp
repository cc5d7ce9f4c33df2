// Opening the key-value store from whatever bytes the store file holds.
#include "FuzzSupport.h"
#include "engine/storage/UserDefault.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    // Start from nothing but this input: no journal of the last one, no store moved aside by it.
    std::error_code ec;
    for (const auto& e : std::filesystem::directory_iterator(fuzzsupport::scratchDir(), ec))
        if (e.path().filename().string().rfind("store.sqlite", 0) == 0) std::filesystem::remove(e.path(), ec);
    std::string path = fuzzsupport::writeScratch("store.sqlite", data, size);
    if (engine::UserDefault* store = engine::UserDefault::openAt(path)) {
        (void)store->getIntegerForKey("coinsnum", 20);
        (void)store->getStringForKey("chessdata");
        (void)store->getDoubleForKey("Score");
        (void)store->getBoolForKey("exsit");
        store->setIntegerForKey("coinsnum", 21);
        (void)store->getIntegerForKey("coinsnum");
    }
    engine::UserDefault::reset();
    return 0;
}
