#pragma once
// The device side of the bridge: purchases, interstitials and banners, the floating ad element, the
// launch picture, the rating prompt, the exit dialog, video ads and the device information strings.
// Static only; never instantiated. Called on the game thread.

#include <string>
#include <vector>

class toolsAN {
  public:
    toolsAN() = delete;

    // Finished games since launch, for ShowInterstitialWithTimes; not stored.
    static int s_interstitalTimes;
    // The ad feed's interstitial is due; only the ad feed reads and writes it, through the accessors.
    static bool m_bIsNowShowInster;
    // The host's language code, "zh" until the host has answered.
    static std::string m_strLanguage;
    // Nothing adds to it on this platform.
    static std::vector<int> s_videoVec;

    // Device information, filled by the device queries; they have no host counterpart here, so these stay
    // empty.
    static std::string m_strSystemVersion;
    static std::string m_strMechineBrand;
    static std::string m_strAndroidIMEI;
    static std::string m_strAppVersion;
    static std::string m_strMechineType;
    static std::string m_strAppPackage;
    static std::string m_strUserAgent;
    static std::string m_strNetIP;
    static std::string m_strAndroidID;
    static std::string m_strNetType;
    static std::string m_strAndroidMAC;
    static std::string m_strNopID;
    static std::string m_strIsPad;

    // Calls on the host activity.
    static void orderWithId(const std::string& code);
    static void showInterstitial();
    static void showInterAd();
    static void loadInterAd();
    static void showBannerAd();
    static void hideBannerAd();
    static void setAdTriangle(bool show, float scale);
    static void showBigPic();
    static void askChatForGame();
    static void goEndGame();

    // No counterpart on this platform: they return at once.
    static void showVideo();
    static void showGameCenter();
    static void askMoreGames();
    static void updateScore(const std::string& board, int score);
    static void askForBanner(int count, int kind);
    static void askHideBanner();
    static void goToNetWithURL(const std::string& url);
    // Asks the second ad feed for an interstitial (kind 1) or a banner (any other kind); count is only
    // logged.
    static void askShenMiBanner(int count, int kind);
    static void toolsInit();
    static void initGC();
    static void initVideoSdk();
    static void askAndroidID();
    static void askAndroidIMEI();
    static void askAndroidMac();
    static void askAppVersion();
    static void askForIP();
    static void askForUA();
    static void askIsUsedPad();
    static void askNetType();
    static void askOperators();
    static void askOsVersion();
    static void askPackageName();
    static void askPhoneBrand();
    static void askPhoneModel();

    // Called once per finished game: every second game shows the rating prompt until the player has
    // rated, and an interstitial from then on. The flag is not used.
    static void ShowInterstitialWithTimes(bool flag);

    static std::string getPhoneLanguage();
    static void setPhoneLanguage(const std::string& code);
    static bool getNowShowInterst();
    static void setNowShowInterst(bool flag);
    static bool getVideoStatus();

    // Host results, run on the game thread. A purchase succeeded: the shop credits its pending product
    // (the code is not examined).
    static void OrderSuccess(const std::string& code);
    static void RestoreSuccess(const std::string& code);
    static void initFinishVideo(int status);
    static void updateCallBack(int kind, float value);
};

// A finished video ad; grants nothing on this platform.
void videoPlayStatusSuccess(int status, int kind);
