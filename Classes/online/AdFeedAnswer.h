#pragma once
// Readers for the two ad feeds' answers: bytes in, plain records out, no side effects, so the
// clients stay small and a fuzzer can call them directly. Both parse iteratively and refuse bodies
// above kMaxAdAnswerBytes. A member that is missing or of the wrong type reads as 0, "" or an
// empty list.

#include <cstddef>
#include <string>
#include <string_view>
#include <vector>

#include "play/AdInfo.h"

inline constexpr size_t kMaxAdAnswerBytes = 2 * 1024 * 1024;

// The first feed's answer: {"res", "co", "mg", "ad": [ad objects]}.
struct AdFeedAnswer {
    enum class Status {
        NotObject,  // not JSON, not an object, or too large
        NoRes,      // an object without "res"
        Read,
    };
    Status status = Status::NotObject;
    int co = 0;
    std::string mg;
    std::vector<tAdInfo> ads;  // "ad" in order; empty when it is not an array
};

AdFeedAnswer readAdFeedAnswer(std::string_view body);

// Types of the first feed's ads ("at").
namespace adtype {
inline constexpr int kPictureBanner = 0;
inline constexpr int kTextBanner = 1;
inline constexpr int kTextPictureBanner = 2;
inline constexpr int kPictureInterstitial = 3;
inline constexpr int kHtml = 4;
}  // namespace adtype

// An HTML ad is an interstitial when its "as" ("WxH") holds a height above this.
inline constexpr int kHtmlBannerMaxHeight = 150;
bool isHtmlInterstitial(const tAdInfo& ad);

// The second feed's answer: {"msg", "count", "ads": [{"height", "src", "page"}]}.
struct ShenMiAd {
    int height = 0;
    std::string src;   // base address of the page
    std::string page;  // HTML
};

struct ShenMiAnswer {
    bool isObject = false;
    std::string msg;
    int count = 0;
    bool adsIsArray = false;
    std::vector<ShenMiAd> ads;
};

ShenMiAnswer readShenMiAnswer(std::string_view body);

// Ads taller than this open as interstitials.
inline constexpr int kShenMiBannerMaxHeight = 199;
