#include "engine/platform/Application.h"

#include <SDL.h>

#include <algorithm>
#include <cctype>

#include "engine/base/Log.h"

namespace engine {

namespace {
Application* g_instance = nullptr;
std::string& languageOverride() {
    static std::string code;
    return code;
}
}  // namespace

Application::Application() {
    if (g_instance) log("Application: a second application object replaces the first");
    g_instance = this;
}

Application::~Application() {
    if (g_instance == this) g_instance = nullptr;
}

Application* Application::getInstance() { return g_instance; }

void Application::setLanguageCodeOverride(const std::string& code) { languageOverride() = code; }

std::string Application::getCurrentLanguageCode() {
    std::string code = languageOverride();
    if (code.empty()) {
        if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
            if (locales[0].language) code = locales[0].language;
            SDL_free(locales);
        }
    }
    if (code.empty()) code = "en";
    // "zh_CN", "en-GB" -> "zh", "en".
    code = code.substr(0, code.find_first_of("_-."));
    std::transform(code.begin(), code.end(), code.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    return code;
}

}  // namespace engine
