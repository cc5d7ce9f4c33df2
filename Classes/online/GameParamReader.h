#pragma once
// Reads the online-parameter server's answer: {"code": 0, "dataList": [{"name": .., "value": ..}]}.
// A pure function of the bytes, so it can be fuzzed. The first occurrence of a name wins; elements
// whose name or value is not a string are skipped. No value when the body is not such an object
// or "code" is not the integer 0.

#include <map>
#include <optional>
#include <string>
#include <string_view>

namespace online {

using ParamMap = std::map<std::string, std::string>;

std::optional<ParamMap> readGameParamAnswer(std::string_view body);

// strtod's reading without its undefined corner: a result outside float's range becomes an infinity.
// (Whole numbers are read by engine::atoiSaturated.)
float readFloatLikeStrtod(const std::string& text);

}  // namespace online
