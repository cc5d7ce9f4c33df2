/*
 * Resolves asset names through FileUtils, falling back to the name itself when the lookup comes
 * back empty, and extracts directory prefixes with their trailing slash.
 */
#include "engine/render/AssetPath.h"

#include "engine/storage/FileUtils.h"

namespace engine {

std::string resolveAssetPath(const std::string& name) {
    std::string full = FileUtils::getInstance()->fullPathForFilename(name);
    return full.empty() ? name : full;
}

std::string assetDirectoryOf(const std::string& name) {
    size_t slash = name.find_last_of('/');
    return slash == std::string::npos ? std::string() : name.substr(0, slash + 1);
}

}  // namespace engine
