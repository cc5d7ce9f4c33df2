/*
 * Keeps one language code for the process and sorts codes into the engine's language types. The
 * stored code starts as "en" and changes only through setCurrentCode; current() classifies it
 * afresh on each call. systemLocaleCode merely reads the environment, so a caller must store its
 * result for it to take effect.
 */
#include "engine/platform/Language.h"

#include <cctype>
#include <cstdlib>

namespace engine {
namespace {

std::string g_code = "en";

// Cuts at the first separator and lowercases what precedes it: "zh-Hant-CN" gives "zh",
// "EN_us.UTF-8" gives "en".
std::string primarySubtag(const std::string& code) {
    std::string tag;
    for (char c : code) {
        if (c == '-' || c == '_' || c == '.' || c == '@') break;
        tag += static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
    }
    return tag;
}

}  // namespace

LanguageType Language::classify(const std::string& code) {
    std::string tag = primarySubtag(code);
    if (tag == "en") return LanguageType::English;
    if (tag == "zh") return LanguageType::Chinese;
    if (tag == "ja") return LanguageType::Japanese;
    if (tag == "ko") return LanguageType::Korean;
    if (tag == "fr") return LanguageType::French;
    if (tag == "es") return LanguageType::Spanish;
    if (tag == "it") return LanguageType::Italian;
    if (tag == "th") return LanguageType::Thai;
    if (tag == "vi") return LanguageType::Vietnamese;
    // "in" is the former ISO 639 code for Indonesian, which some platforms still report.
    if (tag == "id" || tag == "in") return LanguageType::Indonesian;
    return LanguageType::Other;
}

LanguageType Language::current() { return classify(g_code); }
const std::string& Language::currentCode() { return g_code; }
void Language::setCurrentCode(const std::string& code) { g_code = code; }

std::string Language::systemLocaleCode() {
    for (const char* var : {"LC_ALL", "LC_MESSAGES", "LANG"}) {
        const char* value = std::getenv(var);
        if (value && *value && std::string(value) != "C" && std::string(value) != "POSIX") {
            std::string code = value;
            auto dot = code.find('.');
            if (dot != std::string::npos) code.erase(dot);
            return code;
        }
    }
    return "en";
}

}  // namespace engine
