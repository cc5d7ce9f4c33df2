/*
 * Stands in for the phone's host activity by matching calls on class path, method name and
 * signature. An alert is queued until takeAlerts hands it over, and an exit request only raises a
 * flag that answerQuitConfirmation later turns into a quit or into a report back to the game. A
 * false or empty result tells the caller that the method does not exist here. The language code is
 * fixed at construction, and the two static helpers work one out from an option, the environment
 * or a locale name.
 */
#include "DesktopHost.h"

#include <algorithm>
#include <array>
#include <cctype>
#include <cstdlib>
#include <string_view>
#include <utility>

#include "engine/base/Log.h"
#include "platform/HostCall.h"
#include "platform/HostInbound.h"

namespace {

// Host methods the desktop lacks: the call is answered as missing, so the bridge logs its
// "not found" line rather than claiming the method ran.
constexpr std::array<std::pair<std::string_view, std::string_view>, 8> kUnavailable{{
    {"userBillingJD", "(Ljava/lang/String;)V"},
    {"ShowInterstitial", "()V"},
    {"LoadInterstitial", "()V"},
    {"showBannerAd", "()V"},
    {"hideBannerAd", "()V"},
    {"setAdTriangle", "(ZF)V"},
    {"showBigPic", "()V"},
    {"rateWithTip", "()V"},
}};

// The lambda takes unsigned char because std::tolower is undefined for negative values, which
// plain char can hold for non-ASCII bytes.
std::string lower(std::string s) {
    std::transform(s.begin(), s.end(), s.begin(), [](unsigned char c) { return std::tolower(c); });
    return s;
}

}  // namespace

DesktopHost::DesktopHost(std::string languageCode) : language_(std::move(languageCode)) {}

std::string DesktopHost::languageFromLocale(const std::string& locale) {
    // language[_territory][.codeset][@modifier]
    std::string name = locale.substr(0, locale.find_first_of(".@"));
    // Read from the full locale, since name already ends at the first dot or at-sign:
    // "zh_CN.UTF-8@hant" gives name "zh_CN" and modifier "hant", which selects traditional
    // Chinese.
    std::string modifier;
    if (auto at = locale.find('@'); at != std::string::npos) modifier = lower(locale.substr(at + 1));
    auto sep = name.find_first_of("_-");
    std::string language = lower(name.substr(0, sep));
    // Without a separator sep is npos, and npos + 1 wraps to 0, so an unguarded substr would
    // return the whole name as the territory.
    std::string territory = sep == std::string::npos ? "" : lower(name.substr(sep + 1));
    if (language.empty() || language == "c" || language == "posix") return "en";
    if (language == "zh" && (territory == "tw" || territory == "hk" || territory == "mo" ||
                             territory == "hant" || modifier == "hant")) {
        return "zh-Hant-CN";  // the code the device host sends for traditional Chinese
    }
    return language;
}

std::string DesktopHost::languageFromEnvironment(const std::optional<std::string>& langOption) {
    if (langOption) return *langOption;
    for (const char* variable : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(variable);
        // A variable that is set but empty counts as unset, so an empty LC_ALL falls through to
        // LC_MESSAGES.
        if (value && *value) return languageFromLocale(value);
    }
    return "en";
}

bool DesktopHost::callStaticVoid(const std::string& classPath, const std::string& method,
                                 const std::string& signature, const std::vector<HostArg>& args) {
    if (classPath != kHostActivityClass) return false;
    if (method == "alertGet" && signature == "(Ljava/lang/String;)V") {
        // A missing argument or one that is not a string still queues an alert, with empty text.
        const auto* text = args.empty() ? nullptr : std::get_if<std::string>(&args[0]);
        alerts_.push_back(text ? *text : std::string());
        engine::log("desktop host: alert \"%s\"", alerts_.back().c_str());
        return true;
    }
    if (method == "exitGame" && signature == "()V") {
        quitConfirmationPending_ = true;
        return true;
    }
    for (const auto& [name, sig] : kUnavailable) {
        if (method == name && signature == sig) {
            engine::logDebug("desktop host: %s is not available on this platform", method.c_str());
            return false;
        }
    }
    return false;
}

std::optional<std::string> DesktopHost::callStaticString(const std::string& classPath,
                                                         const std::string& method,
                                                         const std::string& signature) {
    if (classPath != kHostActivityClass || method != "getLanguare" || signature != "()Ljava/lang/String;") {
        return std::nullopt;
    }
    return language_;
}

std::vector<std::string> DesktopHost::takeAlerts() { return std::exchange(alerts_, {}); }

// Does nothing unless a question is pending. The flag drops before the game is told, so an
// exitGame made during that call would stay pending.
void DesktopHost::answerQuitConfirmation(bool quit) {
    if (!quitConfirmationPending_) return;
    quitConfirmationPending_ = false;
    if (quit) {
        quitRequested_ = true;
    } else {
        HostInbound::closeGameEndFrame();
    }
}
