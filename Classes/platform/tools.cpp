#include "platform/tools.h"

#include <array>
#include <utility>

#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/Language.h"
#include "online/GameParam.h"
#include "online/GeneralizeServer.h"
#include "online/OnlineSettings.h"
#include "online/RecommendGame.h"
#include "platform/HostCall.h"
#include "platform/HostLinks.h"
#include "platform/toolsAN.h"

#ifndef TILEFALL_REVIEW_VERSION
#error "TILEFALL_REVIEW_VERSION is a build setting (CMake option TILEFALL_REVIEW_VERSION)"
#endif

bool tools::s_isReviewVersion = TILEFALL_REVIEW_VERSION != 0;

namespace {

// Host language code -> language file; any other code reads the English file.
constexpr std::array<std::pair<const char*, const char*>, 11> kLanguageFiles{{
    {"zh", "local/zh_cn-new.xml"},
    {"en", "local/en-new.xml"},
    {"es", "local/es-new.xml"},
    {"fr", "local/fr-new.xml"},
    {"hi", "local/id-new.xml"},
    {"it", "local/it-new.xml"},
    {"ja", "local/jp-new.xml"},
    {"ko", "local/kr-new.xml"},
    {"th", "local/th-new.xml"},
    {"vi", "local/vi-new.xml"},
    {"zh-Hant-CN", "local/zh_tw-new.xml"},
}};
constexpr const char* kDefaultLanguageFile = "local/en-new.xml";

}  // namespace

void tools::Init() {
    const OnlineSettings& settings = OnlineSettings::active();
    for (const std::string& problem : settings.problems()) engine::log("OnlineSettings: %s", problem.c_str());
    engine::HttpClient::getInstance()->setOffline(settings.offline);
    // The handler has nothing to do with the map; having one is what stores "adviewidkey".
    GameParam::getInstance()->loadParamFromServer(settings.gameKey, [](online::ParamMap) {});

    // The cross-promotion client asks the host's language as it starts, so texts are in the player's
    // language from the first screen on.
    if (auto& start = HostLinks::get().startOnlineServices) {
        start();
    } else {
        GeneralizeServer::create(settings.promoAppId);
        RecommendGame::installScreenHook();
    }
}

bool tools::IsNotAppReview() { return !s_isReviewVersion; }

void tools::Alert(const std::string& text) { callHost(HostOp::Alert, {text}); }

std::string tools::getLanguage() {
    std::string language = "zh";
    if (auto answer = callHostForString(HostOp::GetLanguage)) {
        language = *answer;
        // The host's language is the device's: fonts and picture versions follow it too.
        if (!language.empty()) engine::Language::setCurrentCode(language);
    }
    toolsAN::setPhoneLanguage(language);
    return language;
}

std::string tools::getLanguageXml() {
    const std::string code = toolsAN::getPhoneLanguage();
    for (const auto& [language, file] : kLanguageFiles) {
        if (code == language) return file;
    }
    return kDefaultLanguageFile;
}

void tools::UmengUpdateNum(const std::string&, const std::string&) {}
void tools::UmengUpdatePer(const std::string&, int, int) {}
void tools::uMengBuyProps(const std::string&, int, double) {}
void tools::uMengUseProps(const std::string&, int, double) {}
void tools::uMengStartLevel(int) {}
void tools::uMengFinishLevel(int) {}
void tools::uMengFailLevel(int) {}
void tools::uMengBonusCoin(double, int) {}
void tools::uMengPayCoin(double, int, double) {}
void tools::uMengBug() {}

void tools::openUrlInApp(const std::string&) {}
void tools::openUrl(const std::string&) {}
void tools::cleanVideoCache() {}
void tools::CopyWXString() {}
std::string tools::getIdFa() { return {}; }
