#pragma once
// Where the drawing code finds asset files by the names the game uses.

#include <string>

namespace engine {

// The full path of an asset name, through the file utilities' search paths; the name itself when no
// search path has it (absolute paths pass through).
std::string resolveAssetPath(const std::string& name);

}  // namespace engine
