/*
 * Builds a signed ad request in steps that depend on each other: the time text, the token over it,
 * the JSON carrying both, and the form body around the JSON. The token given to shenMiRequestJson
 * must come from the same appid, lid and time as the fields, since nothing here checks that they
 * agree.
 */
#include "online/ShenMiRequest.h"

#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <cstdio>

#include "online/Md5Hex.h"

std::string shenMiTime(int64_t epochMilliseconds) {
    // A negative time could put a minus sign into the digits, so it counts as 0 and gives "0000".
    if (epochMilliseconds < 0) epochMilliseconds = 0;
    char text[32];
    // The padding keeps the milliseconds three digits wide: 61005 gives "61" and "005", where
    // unpadded digits would yield "615".
    std::snprintf(text, sizeof text, "%lld%03d", static_cast<long long>(epochMilliseconds / 1000),
                  static_cast<int>(epochMilliseconds % 1000));
    return text;
}

std::string shenMiToken(const std::string& appid, const std::string& secretKey, const std::string& lid,
                        const std::string& time) {
    return md5Hex(appid + secretKey + lid + time);
}

std::string shenMiRequestJson(const ShenMiRequestFields& f, const std::string& token) {
    char width[64], height[64];
    // "%f" writes six decimals, so 640 becomes "640.000000"; 64 bytes hold even the largest float.
    std::snprintf(width, sizeof width, "%f", static_cast<double>(f.screenWidth));
    std::snprintf(height, sizeof height, "%f", static_cast<double>(f.screenHeight));
    const std::pair<const char*, std::string> members[] = {
        {"ver", "1.7.4"},
        {"appid", f.appid},
        {"lid", f.lid},
        {"os", "1"},
        {"osversion", f.osversion},
        {"appversion", f.appversion},
        {"androidid", f.androidid},
        {"imei", f.imei},
        {"mac", f.mac},
        {"apppackagename", f.apppackagename},
        {"imsi", f.imsi},
        {"network", f.network},
        {"time", f.time},
        {"screenwidth", width},
        {"screenheight", height},
        {"width", "640"},
        {"height", "100"},
        {"model", f.model},
        {"token", token},
    };
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> writer(buffer);
    writer.StartObject();
    for (const auto& [name, value] : members) {
        writer.Key(name);
        writer.String(value.data(), static_cast<rapidjson::SizeType>(value.size()));
    }
    writer.EndObject();
    return std::string(buffer.GetString(), buffer.GetSize());
}

std::string shenMiBody(const std::string& json) {
    std::string body = "data=";
    body.reserve(body.size() + json.size());
    // "a+b=50%" becomes "a%2Bb%3D50%25". The single pass over the input means the percent signs
    // added here are not encoded again.
    for (char c : json) {
        switch (c) {
            case '%':
                body += "%25";
                break;
            case '&':
                body += "%26";
                break;
            case '+':
                body += "%2B";
                break;
            case '=':
                body += "%3D";
                break;
            default:
                body.push_back(c);
        }
    }
    return body;
}
