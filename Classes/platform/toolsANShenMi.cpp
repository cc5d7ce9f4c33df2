// The second ad feed's request, built on the bridge side because it reads the device strings.
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "online/OnlineSettings.h"
#include "online/SendHttpShenMi.h"
#include "online/ShenMiRequest.h"
#include "platform/toolsAN.h"

// Collects the request fields, signs them with a token and hands the finished JSON to the sender.
// The app id, slot and time must be filled in first, because the token is computed from them.
void toolsAN::askShenMiBanner(int count, int kind) {
    engine::log("askShenMiBanner is go,nCount is %d,type is %d", count, kind);
    const OnlineSettings& settings = OnlineSettings::active();
    ShenMiRequestFields f;
    f.appid = settings.ad2AppId;
    f.lid = kind == 1 ? settings.ad2InterstitialSlotId : settings.ad2BannerSlotId;

    const int64_t nowMs = engine::Clock::nowMilliseconds();
    // The token below uses this same string; taking the clock a second time could give a token
    // that does not match the time sent.
    f.time = shenMiTime(nowMs);
    // Splits the milliseconds for the log: 1234567 prints as 1234 and 567.
    engine::log("now time sec is %ld,usec is %d,nowUsec is %s", static_cast<long>(nowMs / 1000),
                static_cast<int>(nowMs % 1000), f.time.c_str());

    const engine::Size screen = engine::Director::getInstance()->getVisibleSize();
    f.screenWidth = screen.width;
    f.screenHeight = screen.height;
    // A device string that was never filled goes out as an empty field.
    f.osversion = m_strSystemVersion;
    f.appversion = m_strAppVersion;
    f.androidid = m_strAndroidID;
    f.imei = m_strAndroidIMEI;
    f.mac = m_strAndroidMAC;
    f.apppackagename = m_strAppPackage;
    f.imsi = m_strNopID;
    f.network = m_strNetType;
    f.model = m_strMechineType;

    const std::string token = shenMiToken(f.appid, settings.ad2SecretKey, f.lid, f.time);
    // An empty token means the digest could not be computed, so the request is dropped before
    // anything is sent.
    if (token.empty()) {
        engine::log("askShenMiBanner: no MD5 digest available, nothing sent");
        return;
    }
    engine::log("Md5 token is %s", token.c_str());
    SendHttpShenMi::getInstance()->sendAskMessage(shenMiRequestJson(f, token));
    engine::log("toolsAN:sendAskMessage is end");
}
