#pragma once
// Builds query strings and form bodies, each value percent-encoded so a value holding "&" or "="
// stays one field. Letters, digits and "-._~" pass unchanged, so plain ids read as before.

#include <string>
#include <string_view>
#include <utility>
#include <vector>

namespace engine {

std::string percentEncode(std::string_view value);
// "a=1&b=2", names and values encoded, in the given order.
std::string formEncode(const std::vector<std::pair<std::string, std::string>>& fields);

}  // namespace engine
