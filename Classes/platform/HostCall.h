#pragma once
// The steps every outbound host operation shares: its "go" line, the lookup through the installed
// channel, the "found" or "missing" line, and the "done" line. Each operation's method, JNI signature
// and log lines are one row of the table in HostCall.cpp.

#include <optional>
#include <string>
#include <vector>

#include "platform/HostChannel.h"

inline constexpr const char* kHostActivityClass = "org/gamehost/cpp/AppActivity";

enum class HostOp {
    Alert,
    GetLanguage,
    OrderWithId,
    ShowInterstitial,
    ShowInterAd,
    LoadInterAd,
    ShowBannerAd,
    HideBannerAd,
    SetAdTriangle,
    ShowBigPic,
    AskChatForGame,
    GoEndGame,
};

struct HostOpInfo {
    const char* method;
    const char* signature;
    // Log lines; nullptr where the operation writes none.
    const char* go;
    const char* found;
    const char* missing;
    const char* done;
};

const HostOpInfo& hostOpInfo(HostOp op);

// Calls a host method that answers nothing. Answers whether the host had it.
bool callHost(HostOp op, const std::vector<HostArg>& args = {});
// Calls a host method that answers a string; nothing when the host lacks it.
std::optional<std::string> callHostForString(HostOp op);
