/*
 * Runs host operations from one table, so a caller names only a HostOp and its arguments. Both
 * call functions fetch the row, log its "go" line, take the current channel, make the call and log
 * the outcome. A missing channel and a failed lookup take the same path, and the "done" line
 * follows either one, except for a launch picture the host lacks.
 */
#include "platform/HostCall.h"

#include <array>

#include "engine/base/Log.h"

namespace {

// Indexed by HostOp. The log texts are the game's own diagnostics; keep them verbatim.
constexpr std::array<HostOpInfo, 12> kHostOps{{
    {"alertGet", "(Ljava/lang/String;)V", nullptr, "jni:openUrl此函数存在", "jni:openUrl此函数不存在",
     "jni-java函数执行完毕"},
    {"getLanguare", "()Ljava/lang/String;", nullptr, "getLanguare此函数存在", "getLanguare此函数不存在",
     "getLanguare-java函数执行完毕"},
    {"userBillingJD", "(Ljava/lang/String;)V", nullptr, "jni:payCode此函数存在", "jni:payCode此函数不存在",
     "jni-java函数执行完毕"},
    {"ShowInterstitial", "()V", "ShowInterstitial is go", "ShowInterstitial此函数存在",
     "ShowInterstitial此函数不存在", "ShowInterstitial-java函数执行完毕"},
    {"ShowInterstitial", "()V", "ShowInterAd will go", "ShowInterstitial此函数存在",
     "ShowInterstitial此函数不存在", "ShowInterstitial-java函数执行完毕"},
    {"LoadInterstitial", "()V", "loadInterAd will go", "LoadInterstitial此函数存在",
     "LoadInterstitial此函数不存在", "LoadInterstitial-java函数执行完毕"},
    {"showBannerAd", "()V", "showBannerAd will go", "showBannerAd此函数存在", "showBannerAd此函数不存在",
     "showBannerAd-java函数执行完毕"},
    {"hideBannerAd", "()V", "hideBannerAd will go", "hideBannerAd此函数存在", "hideBannerAd此函数不存在",
     "hideBannerAd-java函数执行完毕"},
    {"setAdTriangle", "(ZF)V", "setAdTriangle will go", "setAdTriangle此函数存在",
     "setAdTriangle此函数不存在", "setAdTriangle-java函数执行完毕"},
    // The launch picture logs only its own completion line, and nothing when the host lacks it.
    {"showBigPic", "()V", nullptr, nullptr, nullptr, "showBigPic执行完毕"},
    {"rateWithTip", "()V", "askChatForGame is go", "alert此函数存在", "alert此函数不存在",
     "alert-java函数执行完毕"},
    {"exitGame", "()V", "goEndGame is go", "exitGame此函数存在", "exitGame此函数不存在",
     "exitGame-java函数执行完毕"},
}};

// A null entry in the table means silence, so callers pass every line without checking.
void logIf(const char* line) {
    if (line) engine::logLine(line, engine::LogLevel::Debug);
}

}  // namespace

// The index is not checked: the rows must stay in the order of the HostOp enumerators, and a new
// enumerator needs its row at the same position and a larger array size.
const HostOpInfo& hostOpInfo(HostOp op) { return kHostOps[static_cast<size_t>(op)]; }

// The arguments must match the row's signature in number, type and order; "(ZF)V" for
// SetAdTriangle needs a bool, then a float.
bool callHost(HostOp op, const std::vector<HostArg>& args) {
    const HostOpInfo& info = hostOpInfo(op);
    logIf(info.go);
    auto channel = HostChannel::current();
    bool found = channel && channel->callStaticVoid(kHostActivityClass, info.method, info.signature, args);
    // Returning here keeps the "done" line from being logged for a picture that was not shown.
    if (op == HostOp::ShowBigPic && !found) return false;
    logIf(found ? info.found : info.missing);
    logIf(info.done);
    return found;
}

std::optional<std::string> callHostForString(HostOp op) {
    const HostOpInfo& info = hostOpInfo(op);
    logIf(info.go);
    auto channel = HostChannel::current();
    std::optional<std::string> answer;
    if (channel) answer = channel->callStaticString(kHostActivityClass, info.method, info.signature);
    // This tests presence, not content: an empty string from the host still counts as found.
    if (answer) {
        logIf(info.found);
        engine::logDebug("get getLanguare is %s", answer->c_str());
    } else {
        logIf(info.missing);
    }
    logIf(info.done);
    return answer;
}
