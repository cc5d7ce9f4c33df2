/*
 * Holds one process-wide settings object that starts with the build's values, can be replaced as a
 * whole, and is read through a constant reference. Overrides do not touch it directly:
 * withRunnerOptions returns a changed copy, which takes effect once it is passed to setActive.
 * problems only describes malformed values and changes nothing.
 */
#include "online/OnlineSettings.h"

#include <cctype>

#include "engine/platform/RunnerOptions.h"

// The build's values come from the TILEFALL_* cache variables (Classes/CMakeLists.txt).
#if !defined(TILEFALL_PARAM_SERVER) || !defined(TILEFALL_PROMO_SERVER) || !defined(TILEFALL_AD_SERVER) || \
    !defined(TILEFALL_AD2_SERVER) || !defined(TILEFALL_GAME_KEY) || !defined(TILEFALL_PROMO_APP_ID) ||    \
    !defined(TILEFALL_AD2_APP_ID) || !defined(TILEFALL_AD2_BANNER_SLOT) ||                                \
    !defined(TILEFALL_AD2_INTERSTITIAL_SLOT) || !defined(TILEFALL_AD2_SECRET)
#error "the online settings are build settings (CMake cache variables TILEFALL_*)"
#endif

namespace {

// Filled on the first call. Because it is one fixed object, references returned by active() stay
// valid after setActive and reset and then show the new values.
OnlineSettings& activeSettings() {
    static OnlineSettings settings = OnlineSettings::shipped();
    return settings;
}

// Accepts one letter case only: with upper set, "AB12" passes at length 4 and "ab12" does not. The
// length must match exactly.
bool isHexOfLength(const std::string& s, size_t length, bool upper) {
    if (s.size() != length) return false;
    for (char c : s) {
        bool digit = c >= '0' && c <= '9';
        bool letter = upper ? (c >= 'A' && c <= 'F') : (c >= 'a' && c <= 'f');
        if (!digit && !letter) return false;
    }
    return true;
}

bool isDigits(const std::string& s, size_t length) {
    if (s.size() != length) return false;
    for (char c : s) {
        // The cast is needed because isdigit is undefined for negative values, which a plain char
        // can hold for bytes above 127.
        if (!std::isdigit(static_cast<unsigned char>(c))) return false;
    }
    return true;
}

}  // namespace

// Builds a fresh copy on each call and leaves offline at its default of false.
OnlineSettings OnlineSettings::shipped() {
    OnlineSettings s;
    s.paramServer = TILEFALL_PARAM_SERVER;
    s.promoServer = TILEFALL_PROMO_SERVER;
    s.adServer = TILEFALL_AD_SERVER;
    s.ad2Server = TILEFALL_AD2_SERVER;
    s.gameKey = TILEFALL_GAME_KEY;
    s.promoAppId = TILEFALL_PROMO_APP_ID;
    s.ad2AppId = TILEFALL_AD2_APP_ID;
    s.ad2BannerSlotId = TILEFALL_AD2_BANNER_SLOT;
    s.ad2InterstitialSlotId = TILEFALL_AD2_INTERSTITIAL_SLOT;
    s.ad2SecretKey = TILEFALL_AD2_SECRET;
    return s;
}

const OnlineSettings& OnlineSettings::active() { return activeSettings(); }
void OnlineSettings::setActive(const OnlineSettings& settings) { activeSettings() = settings; }
void OnlineSettings::reset() { activeSettings() = shipped(); }

// Works on a copy, so the settings it is called on stay unchanged and an empty option keeps the
// present value.
OnlineSettings OnlineSettings::withRunnerOptions(const engine::RunnerOptions& options) const {
    OnlineSettings s = *this;
    // Must come before the single options: with server A and adServer B, the ad server becomes B
    // and the other three A.
    if (!options.server.empty()) s.paramServer = s.promoServer = s.adServer = s.ad2Server = options.server;
    if (!options.paramServer.empty()) s.paramServer = options.paramServer;
    if (!options.promoServer.empty()) s.promoServer = options.promoServer;
    if (!options.adServer.empty()) s.adServer = options.adServer;
    if (!options.ad2Server.empty()) s.ad2Server = options.ad2Server;
    // Can only switch offline on; a missing option does not clear a flag that is already set.
    if (options.offline) s.offline = true;
    return s;
}

// Collects all findings instead of stopping at the first, so one run shows everything to correct.
// An empty result means that each value checked has its expected form.
std::vector<std::string> OnlineSettings::problems() const {
    std::vector<std::string> out;
    auto address = [&](const char* name, const std::string& url) {
        std::string why;
        // The reason comes from isHttpBaseUrl; the name in front tells the four addresses apart.
        if (!engine::isHttpBaseUrl(url, &why)) out.push_back(std::string(name) + ": " + why);
    };
    address("online-parameter server", paramServer);
    address("cross-promotion server", promoServer);
    address("ad server", adServer);
    address("second ad server", ad2Server);
    // The texts name the setting and the expected form but not the value, so the keys do not
    // appear in the output.
    if (!isHexOfLength(gameKey, 32, false)) out.push_back("game key: expected 32 lower-case hex digits");
    if (!isDigits(promoAppId, 9)) out.push_back("cross-promotion application id: expected 9 digits");
    if (!isHexOfLength(ad2AppId, 32, true))
        out.push_back("second ad feed application id: expected 32 upper-case hex digits");
    if (!isHexOfLength(ad2BannerSlotId, 32, true))
        out.push_back("second ad feed banner slot: expected 32 upper-case hex digits");
    if (!isHexOfLength(ad2InterstitialSlotId, 32, true))
        out.push_back("second ad feed interstitial slot: expected 32 upper-case hex digits");
    if (!isHexOfLength(ad2SecretKey, 32, true))
        out.push_back("second ad feed secret: expected 32 upper-case hex digits");
    return out;
}
