// Native half of jnitest.GameProbe: lets the Java driver reset the game, run the director headless and
// read what the bridge did. Counters stand where the player record, main menu and shop connect.

#include <jni.h>

#include <atomic>
#include <functional>
#include <map>
#include <mutex>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "platform/HostLinks.h"
#include "platform/jni/JniHostChannel.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"

namespace {

// Guards g_log, because a line can be logged from the thread that alertFromNativeThread starts as
// well as from the caller's.
std::mutex g_logMutex;
std::vector<std::string> g_log;
int g_coins = 0;
int g_backKeyArms = 0;
int g_purchases = 0;

std::string str(JNIEnv* env, jstring s) { return JniHostChannel::toUtf8(env, s); }

// Maps the names the Java driver passes to call onto bridge functions that take no arguments;
// those with arguments have entry points of their own. The map is built on first use and lives
// until the process ends, so the returned reference stays valid.
const std::map<std::string, std::function<void()>>& operations() {
    static const std::map<std::string, std::function<void()>> ops{
        {"showInterstitial", toolsAN::showInterstitial}, {"showInterAd", toolsAN::showInterAd},
        {"loadInterAd", toolsAN::loadInterAd},           {"showBannerAd", toolsAN::showBannerAd},
        {"hideBannerAd", toolsAN::hideBannerAd},         {"showBigPic", toolsAN::showBigPic},
        {"askChatForGame", toolsAN::askChatForGame},     {"goEndGame", toolsAN::goEndGame},
    };
    return ops;
}

}  // namespace

extern "C" {

JNIEXPORT void JNICALL Java_jnitest_GameProbe_reset(JNIEnv* env, jclass, jstring storePath) {
    engine::Director::reset();
    engine::UserDefault::openAt(str(env, storePath));
    // The links are reset before the counting callbacks are assigned, so each run starts with this
    // set alone. addCoins sums the amounts it is given, while the other two count calls.
    HostLinks::reset();
    g_coins = g_backKeyArms = g_purchases = 0;
    HostLinks::get().addCoins = [](int coins) { g_coins += coins; };
    HostLinks::get().armBackKey = [] { ++g_backKeyArms; };
    HostLinks::get().creditPendingPurchase = [] { ++g_purchases; };
    toolsAN::s_interstitalTimes = 0;
    toolsAN::setPhoneLanguage("zh");
    engine::setLogSink([](const std::string& line) {
        std::lock_guard lock(g_logMutex);
        g_log.push_back(line);
    });
    // Taken only after the setup above: the sink locks the same non-recursive mutex, so a line
    // logged while this thread held it would deadlock. Clearing last also drops whatever the reset
    // itself logged.
    std::lock_guard lock(g_logMutex);
    g_log.clear();
}

JNIEXPORT jobjectArray JNICALL Java_jnitest_GameProbe_takeLog(JNIEnv* env, jclass) {
    std::vector<std::string> lines;
    {
        std::lock_guard lock(g_logMutex);
        // Swapping empties g_log in one short step, so each line is handed out once and the Java
        // objects are created without holding the lock.
        lines.swap(g_log);
    }
    jclass stringClass = env->FindClass("java/lang/String");
    jobjectArray array = env->NewObjectArray(static_cast<jsize>(lines.size()), stringClass, nullptr);
    for (size_t i = 0; i < lines.size(); ++i) {
        jstring s = JniHostChannel::newJavaString(env, lines[i]);
        env->SetObjectArrayElement(array, static_cast<jsize>(i), s);
        // The array keeps its own reference to the string. Releasing the local one each time round
        // stops a long log from filling the local reference table.
        env->DeleteLocalRef(s);
    }
    env->DeleteLocalRef(stringClass);
    return array;
}

JNIEXPORT void JNICALL Java_jnitest_GameProbe_tick(JNIEnv*, jclass, jint frames) {
    // Fixed steps of a sixtieth of a second, so 60 frames advance the game by one second whatever
    // the real time. Zero or a negative count does nothing.
    for (jint i = 0; i < frames; ++i) engine::Director::getInstance()->tick(1.0f / 60.0f);
}

JNIEXPORT void JNICALL Java_jnitest_GameProbe_alert(JNIEnv* env, jclass, jstring text) {
    tools::Alert(str(env, text));
}

// A thread the machine has never seen: the channel must attach it for the call and detach it at its end.
JNIEXPORT void JNICALL Java_jnitest_GameProbe_alertFromNativeThread(JNIEnv* env, jclass, jstring text) {
    // The text is converted here because env and the jstring belong to the calling thread. The new
    // thread gets its own copy, and the join means the alert call has returned before Java
    // continues.
    std::string utf8 = str(env, text);
    std::thread([utf8] { tools::Alert(utf8); }).join();
}

JNIEXPORT jstring JNICALL Java_jnitest_GameProbe_getLanguage(JNIEnv* env, jclass) {
    return JniHostChannel::newJavaString(env, tools::getLanguage());
}

JNIEXPORT jstring JNICALL Java_jnitest_GameProbe_phoneLanguage(JNIEnv* env, jclass) {
    // reset sets this to zh, so another value shows that something has changed it since.
    return JniHostChannel::newJavaString(env, toolsAN::getPhoneLanguage());
}

JNIEXPORT jstring JNICALL Java_jnitest_GameProbe_languageXml(JNIEnv* env, jclass) {
    return JniHostChannel::newJavaString(env, tools::getLanguageXml());
}

JNIEXPORT void JNICALL Java_jnitest_GameProbe_orderWithId(JNIEnv* env, jclass, jstring code) {
    toolsAN::orderWithId(str(env, code));
}

JNIEXPORT void JNICALL Java_jnitest_GameProbe_setAdTriangle(JNIEnv*, jclass, jboolean show, jfloat scale) {
    toolsAN::setAdTriangle(show == JNI_TRUE, scale);
}

JNIEXPORT void JNICALL Java_jnitest_GameProbe_call(JNIEnv* env, jclass, jstring operation) {
    auto it = operations().find(str(env, operation));
    if (it == operations().end()) {
        jclass error = env->FindClass("java/lang/IllegalArgumentException");
        env->ThrowNew(error, "unknown bridge operation");
        // ThrowNew only marks the exception as pending and native code runs on, so without this
        // return the end iterator would be dereferenced.
        return;
    }
    it->second();
}

JNIEXPORT void JNICALL Java_jnitest_GameProbe_showInterstitialWithTimes(JNIEnv*, jclass) {
    // reset puts s_interstitalTimes back to 0, so calls made after it start from a known count.
    toolsAN::ShowInterstitialWithTimes(true);
}

JNIEXPORT jboolean JNICALL Java_jnitest_GameProbe_storedBool(JNIEnv* env, jclass, jstring key) {
    // A key that was never stored reads as false, so Java cannot tell it from a stored false.
    return engine::UserDefault::getInstance()->getBoolForKey(str(env, key).c_str(), false) ? JNI_TRUE
                                                                                           : JNI_FALSE;
}

JNIEXPORT jint JNICALL Java_jnitest_GameProbe_coinsGranted(JNIEnv*, jclass) { return g_coins; }
JNIEXPORT jint JNICALL Java_jnitest_GameProbe_backKeyArms(JNIEnv*, jclass) { return g_backKeyArms; }
JNIEXPORT jint JNICALL Java_jnitest_GameProbe_purchasesCredited(JNIEnv*, jclass) { return g_purchases; }

}  // extern "C"
