/*
 * Turns the raw bytes of either ad feed's answer into plain records. Both readers first pass the
 * body through parse, then pull members out by the typed lookups, so one odd member costs only its
 * own field and not the whole answer. What they copy out owns its text, because the parsed
 * document dies when the reader returns. isHtmlInterstitial works later, on a finished record.
 */
#include "online/AdFeedAnswer.h"

#include <rapidjson/document.h>

#include "engine/base/ParseNumber.h"

namespace {

using rapidjson::Value;

bool parse(std::string_view body, rapidjson::Document& doc) {
    // A body of exactly kMaxAdAnswerBytes still passes; one byte more is refused before the parser
    // sees it.
    if (body.size() > kMaxAdAnswerBytes) return false;
    // Iterative parsing: a deeply nested hostile answer cannot exhaust the stack.
    doc.Parse<rapidjson::kParseIterativeFlag>(body.data(), body.size());
    // The object test matters to the callers: RapidJSON's member lookups require an object.
    return !doc.HasParseError() && doc.IsObject();
}

// The pointer leads into the document and lasts no longer than it; null means the member is
// absent.
const Value* member(const Value& object, const char* name) {
    auto it = object.FindMember(name);
    return it == object.MemberEnd() ? nullptr : &it->value;
}

// Only a JSON integer that fits an int counts: 3.5, "3" and 3000000000 all read as 0.
int intMember(const Value& object, const char* name) {
    const Value* v = member(object, name);
    return v && v->IsInt() ? v->GetInt() : 0;
}

std::string stringMember(const Value& object, const char* name) {
    const Value* v = member(object, name);
    // Built from pointer and length, so a zero byte inside the text does not cut it short.
    return v && v->IsString() ? std::string(v->GetString(), v->GetStringLength()) : std::string();
}

// Elements that are not strings are dropped, so later ones move up: ["a", 5, "b"] gives "a", "b".
std::vector<std::string> strings(const Value* array) {
    std::vector<std::string> out;
    if (!array || !array->IsArray()) return out;
    for (const Value& item : array->GetArray()) {
        if (item.IsString()) out.emplace_back(item.GetString(), item.GetStringLength());
    }
    return out;
}

tAdInfo readAd(const Value& ad) {
    tAdInfo info;
    if (!ad.IsObject()) {
        // 0 is also kPictureBanner, so an element that is no object still takes its place in the
        // list, under that type.
        info.at = 0;
        return info;
    }
    info.at = intMember(ad, "at");
    info.act = intMember(ad, "act");
    info.api = strings(member(ad, "api"));
    info.al = stringMember(ad, "al");
    info.ec = strings(member(ad, "ec"));
    // "es" maps a delay to a list of strings: {"5": ["u"]} adds 5 to reportDelays and {"u"} to
    // reportGroups. Both grow together, even for a group that is no array, so equal indices belong
    // together.
    if (const Value* es = member(ad, "es"); es && es->IsObject()) {
        for (const auto& group : es->GetObject()) {
            info.reportDelays.push_back(engine::atoiSaturated(
                std::string_view(group.name.GetString(), group.name.GetStringLength())));
            info.reportGroups.push_back(strings(&group.value));
        }
    }
    info.ati = stringMember(ad, "ati");
    info.ast = stringMember(ad, "ast");
    info.ate = stringMember(ad, "ate");
    if (info.at == adtype::kHtml) {
        info.xs = stringMember(ad, "xs");
        info.as = stringMember(ad, "as");
    }
    return info;
}

}  // namespace

AdFeedAnswer readAdFeedAnswer(std::string_view body) {
    AdFeedAnswer answer;
    rapidjson::Document doc;
    if (!parse(body, doc)) return answer;
    // Only the presence of "res" is tested; its value is not looked at.
    if (!doc.HasMember("res")) {
        answer.status = AdFeedAnswer::Status::NoRes;
        return answer;
    }
    answer.status = AdFeedAnswer::Status::Read;
    answer.co = intMember(doc, "co");
    answer.mg = stringMember(doc, "mg");
    if (const Value* ads = member(doc, "ad"); ads && ads->IsArray()) {
        for (const Value& ad : ads->GetArray()) answer.ads.push_back(readAd(ad));
    }
    return answer;
}

// "320x250" gives 250 and is an interstitial; "320x50x2" gives 50 and is not. A height of exactly
// 150 is still a banner, and so is a text without an "x".
bool isHtmlInterstitial(const tAdInfo& ad) {
    const size_t x = ad.as.find('x');
    if (x == std::string::npos) return false;
    // Only the part between the first and a second "x" is the height.
    const std::string_view rest = std::string_view(ad.as).substr(x + 1);
    return engine::atoiSaturated(rest.substr(0, rest.find('x'))) > kHtmlBannerMaxHeight;
}

ShenMiAnswer readShenMiAnswer(std::string_view body) {
    ShenMiAnswer answer;
    rapidjson::Document doc;
    if (!parse(body, doc)) return answer;
    answer.isObject = true;
    answer.msg = stringMember(doc, "msg");
    answer.count = intMember(doc, "count");
    const Value* ads = member(doc, "ads");
    answer.adsIsArray = ads && ads->IsArray();
    // An object without an "ads" array keeps msg and count; adsIsArray tells it apart from an
    // empty list.
    if (!answer.adsIsArray) return answer;
    for (const Value& ad : ads->GetArray()) {
        ShenMiAd item;
        if (ad.IsObject()) {
            // Sent as a decimal string; a plain number is read too.
            const Value* height = member(ad, "height");
            if (height && height->IsString()) {
                item.height =
                    engine::atoiSaturated(std::string_view(height->GetString(), height->GetStringLength()));
            } else if (height && height->IsInt()) {
                item.height = height->GetInt();
            }
            item.src = stringMember(ad, "src");
            item.page = stringMember(ad, "page");
        }
        // Pushed even when the element was no object, so ads has one entry for each element sent.
        answer.ads.push_back(std::move(item));
    }
    return answer;
}
