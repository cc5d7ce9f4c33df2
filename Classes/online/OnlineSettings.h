#pragma once
// Where the online services live and the keys they present: one struct, filled from the build's
// settings (CMake cache variables TILEFALL_*), overridable at run time (the desktop runner's
// --server options, tests). The build's defaults reach only this machine.
//
// Read on the game thread through active(); every service reads it when it sends, so an override
// set before a request is the one used.

#include <string>
#include <vector>

namespace engine {
struct RunnerOptions;
}

struct OnlineSettings {
    // Base addresses, without a trailing slash; each service appends its own path.
    std::string paramServer;  // online parameters
    std::string promoServer;  // cross-promotion
    std::string adServer;     // first ad feed
    std::string ad2Server;    // second ad feed

    std::string gameKey;     // online-parameter application key: 32 lower-case hex digits
    std::string promoAppId;  // cross-promotion application id: 9 decimal digits

    // Second ad feed: application id, slot ids and secret, each 32 upper-case hex digits.
    std::string ad2AppId;
    std::string ad2BannerSlotId;
    std::string ad2InterstitialSlotId;
    std::string ad2SecretKey;

    bool offline = false;  // no request leaves the game

    // The build's values.
    static OnlineSettings shipped();
    static const OnlineSettings& active();
    static void setActive(const OnlineSettings& settings);
    // Back to shipped() (tests).
    static void reset();

    // These settings with the runner's overrides: --server for every address, then each service's
    // own option, and --offline.
    OnlineSettings withRunnerOptions(const engine::RunnerOptions& options) const;

    // One line per value that does not have its expected form (the services still send it as is).
    std::vector<std::string> problems() const;
};
