#pragma once
// Texts of the language file that are formats filled with numbers. A broken translation never reaches
// the formatter with the wrong arguments: it is logged and the key itself is shown instead.

#include <initializer_list>
#include <string>

#include "engine/base/CheckedFormat.h"

namespace screens {

// A picture name with its language version: the "%s" of `pattern` replaced by `suffix` ("-cn", ...).
std::string pictureName(const char* pattern, const std::string& suffix);

std::string formatText(const std::string& key, std::initializer_list<engine::FormatArg> args);

}  // namespace screens
