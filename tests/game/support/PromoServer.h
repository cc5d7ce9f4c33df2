#pragma once
// A cross-promotion server on loopback for the client and view tests: register, game list, rewards,
// report and confirm answer success unless a test says otherwise, and pictures are served under
// "/pic/": names starting with "icon" get a small real PNG, "poster" a larger one, "bad" bytes that
// are no picture, "huge" 5 MiB of bytes; anything else is 404. Every request is recorded.

#include <string>
#include <vector>

#include "support/LoopbackHttpServer.h"

namespace game::testing {

class PromoServer {
  public:
    PromoServer();

    engine::testing::LoopbackHttpServer http;

    // A game-list element for `appId` whose pictures are "/pic/<icon>.png" and "/pic/<poster>.png".
    std::string game(const std::string& appId, const std::string& icon = "",
                     const std::string& poster = "") const;
    // Answers the game list with these elements and the given code.
    void listGames(const std::vector<std::string>& elements, const std::string& code = "000000");
    std::string pictureUrl(const std::string& name) const { return http.url("/pic/" + name + ".png"); }

    // The recorded requests to one path, in order.
    std::vector<engine::testing::RecordedRequest> requestsTo(const std::string& path) const;
    // The paths of every request, in order.
    std::vector<std::string> paths() const;

    static std::string assetBytes(const std::string& asset);
};

}  // namespace game::testing
