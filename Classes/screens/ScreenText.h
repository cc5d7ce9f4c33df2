#pragma once
// Texts of the language file that are formats filled with numbers. A broken translation never reaches
// the formatter with the wrong arguments: it is logged and the key itself is shown instead.

#include <initializer_list>
#include <string>

#include "engine/base/CheckedFormat.h"

namespace screens {

std::string formatText(const std::string& key, std::initializer_list<engine::FormatArg> args);

}  // namespace screens
