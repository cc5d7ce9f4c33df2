// Feeds arbitrary bytes to the cache-file reader; what it reads must be written and read back alike.
// The picture-path mapping gets every URL it finds, and a mapped path must stay under the folder.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "online/PicturePath.h"
#include "online/PromoAnswers.h"

namespace {

void checkPath(const std::string& url) {
    auto path = promo::picturePathForUrl(url);
    if (!path) return;
    if (path->rfind("recommend-images/", 0) != 0 || path->find('\\') != std::string::npos) std::abort();
    size_t start = 0;
    while (start <= path->size()) {
        size_t end = path->find('/', start);
        if (end == std::string::npos) end = path->size();
        std::string_view segment(path->data() + start, end - start);
        if (segment.empty() || segment == "." || segment == "..") std::abort();
        start = end + 1;
    }
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view bytes(reinterpret_cast<const char*>(data), size);
    checkPath(std::string(bytes));
    auto cache = promo::readCache(bytes);
    if (!cache.readable) return 0;
    std::map<std::string, tagMOREGAMEINFO> games;
    for (const tagMOREGAMEINFO& game : cache.games) {
        games.try_emplace(game.appId, game);
        checkPath(game.fullIconButton);
        checkPath(game.fullImagePath);
    }
    auto again = promo::readCache(promo::writeCache(cache.recommendIdList, games));
    if (!again.readable || again.recommendIdList != cache.recommendIdList ||
        again.games.size() != games.size())
        std::abort();
    return 0;
}
