#pragma once
// The device language as the engine classifies it. The host (or, on the desktop, --lang and the
// system locale) reports a language code; the game mostly cares whether it is English, Chinese,
// Japanese or something else.

#include <string>

namespace engine {

enum class LanguageType { English, Chinese, Japanese, Korean, French, Spanish, Italian, Thai, Vietnamese,
                          Indonesian, Other };

class Language {
public:
    // Classifies a code such as "en", "en_US.UTF-8", "zh-Hant-CN", "ja".
    static LanguageType classify(const std::string& code);
    static LanguageType current();
    static const std::string& currentCode();
    static void setCurrentCode(const std::string& code);
    // LC_ALL, LC_MESSAGES or LANG, without encoding; "en" when none is set.
    static std::string systemLocaleCode();
};

}  // namespace engine
