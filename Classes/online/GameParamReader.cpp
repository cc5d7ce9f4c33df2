/*
 * Reads the parameter answer strictly at the top and leniently inside the list: a bad envelope
 * gives no value at all, while a bad element is merely passed over. An empty "dataList" is a valid
 * answer and gives an empty map.
 */
#include "online/GameParamReader.h"

#include <rapidjson/document.h>

#include <cfloat>
#include <cmath>
#include <cstdlib>

#include "engine/storage/JsonParse.h"

namespace online {

std::optional<ParamMap> readGameParamAnswer(std::string_view body) {
    rapidjson::Document doc;
    std::string why;
    if (!engine::parseJson(doc, body, why) || !doc.IsObject()) return std::nullopt;
    auto code = doc.FindMember("code");
    // The code must be a JSON integer; the string "0" is refused like a missing code.
    if (code == doc.MemberEnd() || !code->value.IsInt() || code->value.GetInt() != 0) return std::nullopt;
    auto list = doc.FindMember("dataList");
    if (list == doc.MemberEnd() || !list->value.IsArray()) return std::nullopt;

    ParamMap params;
    for (const auto& item : list->value.GetArray()) {
        if (!item.IsObject()) continue;
        auto name = item.FindMember("name");
        auto value = item.FindMember("value");
        if (name == item.MemberEnd() || value == item.MemberEnd()) continue;
        if (!name->value.IsString() || !value->value.IsString()) continue;
        // emplace does nothing for a name already in the map, which is what makes the first
        // occurrence win.
        params.emplace(std::string(name->value.GetString(), name->value.GetStringLength()),
                       std::string(value->value.GetString(), value->value.GetStringLength()));
    }
    return params;
}

float readFloatLikeStrtod(const std::string& text) {
    double value = std::strtod(text.c_str(), nullptr);
    if (std::isnan(value)) return static_cast<float>(value);
    // Checked before the cast, since casting a double beyond float's range is undefined: "1e39"
    // becomes infinity. Text with no leading number, such as "abc", is 0 from strtod.
    if (value > FLT_MAX) return INFINITY;
    if (value < -FLT_MAX) return -INFINITY;
    return static_cast<float>(value);
}

}  // namespace online
