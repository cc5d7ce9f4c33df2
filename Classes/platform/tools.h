#pragma once
// Platform services the screens name without regard to the platform: start-up of the online services,
// analytics, the review switch, alerts and the device language. Static only; never instantiated.
// Called on the game thread.

#include <string>

class tools {
  public:
    tools() = delete;

    // Build setting: this is the store-review version. Set from TILEFALL_REVIEW_VERSION; nothing in the
    // game writes it (tests and the desktop runner may override it before the first screen).
    static bool s_isReviewVersion;

    // Starts the online services at launch (parameter fetch, cross-promotion client).
    static void Init();
    static bool IsNotAppReview();

    // Asks the host to show the text to the player.
    static void Alert(const std::string& text);
    // Asks the host for its language code, stores it as the phone language and answers it; "zh" when the
    // host has no answer.
    static std::string getLanguage();
    // The language file for the stored phone language.
    static std::string getLanguageXml();

    // Analytics; no counterpart on this platform.
    static void UmengUpdateNum(const std::string& category, const std::string& label);
    static void UmengUpdatePer(const std::string& category, int stage, int value);
    static void uMengBuyProps(const std::string& item, int count, double price);
    static void uMengUseProps(const std::string& item, int count, double price);
    static void uMengStartLevel(int stage);
    static void uMengFinishLevel(int stage);
    static void uMengFailLevel(int stage);
    static void uMengBonusCoin(double coins, int source);
    static void uMengPayCoin(double price, int source, double coins);
    static void uMengBug();

    // No counterpart on this platform.
    static void openUrlInApp(const std::string& url);
    static void openUrl(const std::string& url);
    static void cleanVideoCache();
    static void CopyWXString();
    static std::string getIdFa();
};
