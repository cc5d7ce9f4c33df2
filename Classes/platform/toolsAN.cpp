/*
 * Forwards device requests to the host through callHost, one HostOp per request, and keeps the
 * small state that goes with them: the finished-game counter, the interstitial flag and the phone
 * language. Requests with no host operation here have empty bodies, so screens can call them
 * without a platform check. Results travel the other way through OrderSuccess, which passes a
 * purchase on to whatever shop hook is connected in HostLinks.
 */
#include "platform/toolsAN.h"

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "platform/HostCall.h"
#include "platform/HostLinks.h"

int toolsAN::s_interstitalTimes = 0;
bool toolsAN::m_bIsNowShowInster = false;
// The same code tools::getLanguage falls back to, so the language file is the same before the host
// is asked and when it has no answer.
std::string toolsAN::m_strLanguage = "zh";
std::vector<int> toolsAN::s_videoVec;

// These strings start empty; askShenMiBanner copies several of them into its request as they
// stand.
std::string toolsAN::m_strSystemVersion;
std::string toolsAN::m_strMechineBrand;
std::string toolsAN::m_strAndroidIMEI;
std::string toolsAN::m_strAppVersion;
std::string toolsAN::m_strMechineType;
std::string toolsAN::m_strAppPackage;
std::string toolsAN::m_strUserAgent;
std::string toolsAN::m_strNetIP;
std::string toolsAN::m_strAndroidID;
std::string toolsAN::m_strNetType;
std::string toolsAN::m_strAndroidMAC;
std::string toolsAN::m_strNopID;
std::string toolsAN::m_strIsPad;

namespace {

// Key in the player's stored settings, read as false when absent; a different key would make
// players who have rated count as unrated.
constexpr const char* kRatedKey = "qk_trelm_rate";
// Every this many finished games the host gets its turn.
constexpr int kGamesPerHostTurn = 2;

}  // namespace

void toolsAN::orderWithId(const std::string& code) { callHost(HostOp::OrderWithId, {code}); }
void toolsAN::showInterstitial() { callHost(HostOp::ShowInterstitial); }
void toolsAN::showInterAd() { callHost(HostOp::ShowInterAd); }
void toolsAN::loadInterAd() { callHost(HostOp::LoadInterAd); }
void toolsAN::showBannerAd() { callHost(HostOp::ShowBannerAd); }
void toolsAN::hideBannerAd() { callHost(HostOp::HideBannerAd); }
// The braces build the argument list in the order the host method takes it: the bool first, then
// the float.
void toolsAN::setAdTriangle(bool show, float scale) { callHost(HostOp::SetAdTriangle, {show, scale}); }
void toolsAN::showBigPic() { callHost(HostOp::ShowBigPic); }
void toolsAN::askChatForGame() { callHost(HostOp::AskChatForGame); }
void toolsAN::goEndGame() { callHost(HostOp::GoEndGame); }

void toolsAN::showVideo() {}
void toolsAN::showGameCenter() {}
void toolsAN::askMoreGames() {}
void toolsAN::updateScore(const std::string&, int) {}
void toolsAN::askForBanner(int, int) {}
void toolsAN::askHideBanner() {}
void toolsAN::goToNetWithURL(const std::string&) {}
void toolsAN::toolsInit() {
    initGC();
    initVideoSdk();
}
void toolsAN::initGC() {}
void toolsAN::initVideoSdk() {}
void toolsAN::askAndroidID() {}
void toolsAN::askAndroidIMEI() {}
void toolsAN::askAndroidMac() {}
void toolsAN::askAppVersion() {}
void toolsAN::askForIP() {}
void toolsAN::askForUA() {}
void toolsAN::askIsUsedPad() {}
void toolsAN::askNetType() {}
void toolsAN::askOperators() {}
void toolsAN::askOsVersion() {}
void toolsAN::askPackageName() {}
void toolsAN::askPhoneBrand() {}
void toolsAN::askPhoneModel() {}

void toolsAN::ShowInterstitialWithTimes(bool) {
    ++s_interstitalTimes;
    bool rated = engine::UserDefault::getInstance()->getBoolForKey(kRatedKey, false);
    // Games 1, 3, 5 stop here with the counter at 1; games 2, 4, 6 go on and reset it to 0. The
    // test is for equality, so the reset must stay ahead of both calls' outcomes and the counter
    // must never be left above 2.
    if (s_interstitalTimes != kGamesPerHostTurn) return;
    s_interstitalTimes = 0;
    if (rated) {
        showInterstitial();
    } else {
        askChatForGame();
    }
}

std::string toolsAN::getPhoneLanguage() { return m_strLanguage; }
void toolsAN::setPhoneLanguage(const std::string& code) { m_strLanguage = code; }
bool toolsAN::getNowShowInterst() { return m_bIsNowShowInster; }
void toolsAN::setNowShowInterst(bool flag) { m_bIsNowShowInster = flag; }
// Answers false as long as nothing has been put into s_videoVec.
bool toolsAN::getVideoStatus() { return !s_videoVec.empty(); }

void toolsAN::OrderSuccess(const std::string& code) {
    // The hook is optional and takes no code, so the code shows up only in the log line of the
    // other branch.
    if (auto& credit = HostLinks::get().creditPendingPurchase) {
        credit();
    } else {
        // A paid purchase with nowhere to go must at least leave a trace.
        engine::log("OrderSuccess %s: no shop connected to credit it", code.c_str());
    }
}
void toolsAN::RestoreSuccess(const std::string&) {}
void toolsAN::initFinishVideo(int) {}
void toolsAN::updateCallBack(int, float) {}

void videoPlayStatusSuccess(int, int) {}
