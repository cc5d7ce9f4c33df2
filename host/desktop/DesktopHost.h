#pragma once
// The host activity of the desktop build. It answers the language from --lang or the system locale,
// keeps alerts for the game to show as in-game messages, turns the exit dialog into a quit confirmation
// for the runner, and logs every other host service as unavailable. Called on the game thread.

#include <optional>
#include <string>
#include <vector>

#include "platform/HostChannel.h"

class DesktopHost : public HostChannel {
  public:
    explicit DesktopHost(std::string languageCode);

    // The host language code for a locale as in LC_ALL, LC_MESSAGES or LANG ("zh_TW.UTF-8" -> "zh-Hant-CN",
    // "fr_FR.UTF-8" -> "fr"); the C locale and an empty one read as English.
    static std::string languageFromLocale(const std::string& locale);
    // --lang when given, else the first set of LC_ALL, LC_MESSAGES, LANG.
    static std::string languageFromEnvironment(const std::optional<std::string>& langOption);

    bool callStaticVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                        const std::vector<HostArg>& args) override;
    std::optional<std::string> callStaticString(const std::string& classPath, const std::string& method,
                                                const std::string& signature) override;

    // Alerts not yet shown, oldest first; taking them empties the list.
    std::vector<std::string> takeAlerts();
    // The game asked for the exit dialog; the runner asks the player to confirm quitting.
    bool quitConfirmationPending() const { return quitConfirmationPending_; }
    // The player's answer: quitting ends the run, staying reports the closed dialog back to the game.
    void answerQuitConfirmation(bool quit);
    bool quitRequested() const { return quitRequested_; }

  private:
    std::string language_;
    std::vector<std::string> alerts_;
    bool quitConfirmationPending_ = false;
    bool quitRequested_ = false;
};
