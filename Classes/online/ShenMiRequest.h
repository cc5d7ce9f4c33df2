#pragma once
// The second ad feed's request: a JSON object of strings, signed with an MD5 token, posted as
// "data=<json>". Pure functions, so a test can rebuild the token from what the server received.

#include <cstdint>
#include <string>

struct ShenMiRequestFields {
    std::string appid;
    std::string lid;  // ad slot: one for banners, another for interstitials
    std::string time;
    float screenWidth = 0;
    float screenHeight = 0;
    std::string osversion, appversion, androidid, imei, mac, apppackagename, imsi, network, model;
};

// Whole seconds followed by three digits of milliseconds.
std::string shenMiTime(int64_t epochMilliseconds);
// MD5 of appid, secret key, lid and time, in that order; empty when the digest is unavailable.
std::string shenMiToken(const std::string& appid, const std::string& secretKey, const std::string& lid,
                        const std::string& time);
// The compact JSON request, members in the network's order, ending with the token.
std::string shenMiRequestJson(const ShenMiRequestFields& fields, const std::string& token);
// The POST body. The JSON goes in as it is, except that the four characters that would change how a
// form decoder splits or reads the body ("%", "&", "+", "=") are percent-encoded, so a device string
// holding them cannot forge a field.
std::string shenMiBody(const std::string& json);
