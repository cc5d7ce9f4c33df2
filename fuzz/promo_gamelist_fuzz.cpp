// Feeds arbitrary bytes to the game-list answer reader; each game it accepts must survive a round
// trip through the cache file unchanged.
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <map>
#include <string_view>

#include "online/PromoAnswers.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::string_view body(reinterpret_cast<const char*>(data), size);
    auto read = promo::readGameList(body);
    if (!read.usable && !read.items.empty()) std::abort();
    std::map<std::string, tagMOREGAMEINFO> games;
    std::vector<std::string> ids;
    for (const tagMOREGAMEINFO& game : read.items) {
        games.try_emplace(game.appId, game);
        ids.push_back(game.appId);
    }
    auto cache = promo::readCache(promo::writeCache(ids, games));
    if (!cache.readable || cache.recommendIdList != ids || cache.games.size() != games.size()) std::abort();
    return 0;
}
