#pragma once
// Names of the pictures that come in language versions.

#include <string>

namespace screens {

// A picture name with its language version: the "%s" of `pattern` replaced by `suffix` ("-cn", ...).
std::string pictureName(const char* pattern, const std::string& suffix);

}  // namespace screens
