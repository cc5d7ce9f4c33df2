#pragma once
// The one way to read outside JSON (animation files, server answers, caches): the parser keeps its
// own heap stack instead of recursing, and nesting beyond a depth limit is refused, so neither the
// parse nor later walks over the tree can run out of stack on a hostile file.

#include <rapidjson/document.h>

#include <string>
#include <string_view>

namespace engine {

// Far deeper than any file or answer we read.
inline constexpr int kMaxJsonDepth = 64;

// Fills `doc` from `text`. On failure `doc` is left null and `why` tells where and what went wrong.
bool parseJson(rapidjson::Document& doc, std::string_view text, std::string& why,
               int maxDepth = kMaxJsonDepth);

}  // namespace engine
