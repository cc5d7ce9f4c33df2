#pragma once
// Where the drawing code finds asset files by the names the game uses.

#include <string>

namespace engine {

// The full path of an asset name through the file utilities' search paths; the name itself when no
// search path has it, so the failing name shows in the log.
std::string resolveAssetPath(const std::string& name);
// The folder part of an asset name with its trailing '/', or "" (files named relative to another
// file, such as an atlas's texture, live next to it).
std::string assetDirectoryOf(const std::string& name);

}  // namespace engine
