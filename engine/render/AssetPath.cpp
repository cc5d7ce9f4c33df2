#include "engine/render/AssetPath.h"

namespace engine {

std::string resolveAssetPath(const std::string& name) { return name; }

}  // namespace engine
