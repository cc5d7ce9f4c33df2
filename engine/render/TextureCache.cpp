/*
 * Textures are looked up under the caller's own name and loaded only on a miss. The map's
 * references keep them alive between uses, so dropping an entry frees a texture only when no one
 * else holds it.
 */
#include "engine/render/TextureCache.h"

#include "engine/render/AssetPath.h"

namespace engine {

TextureCache& TextureCache::getInstance() {
    static TextureCache cache;
    return cache;
}

void TextureCache::reset() { getInstance().textures_.clear(); }

Texture2D* TextureCache::addImage(const std::string& name) {
    if (name.empty()) return nullptr;
    if (auto it = textures_.find(name); it != textures_.end()) return it->second.get();
    // The resolved path serves the load alone; the key stays the caller's name. A failed load is
    // not stored, so the next call tries again.
    Texture2D* t = Texture2D::createWithFile(resolveAssetPath(name));
    if (t) textures_[name] = t;
    return t;
}

void TextureCache::addTexture(const std::string& key, Texture2D* texture) {
    if (texture) textures_[key] = texture;
}

Texture2D* TextureCache::getTextureForKey(const std::string& name) const {
    auto it = textures_.find(name);
    return it == textures_.end() ? nullptr : it->second.get();
}

void TextureCache::removeTextureForKey(const std::string& name) { textures_.erase(name); }

void TextureCache::removeUnusedTextures() {
    for (auto it = textures_.begin(); it != textures_.end();) {
        if (it->second->getReferenceCount() == 1)
            it = textures_.erase(it);
        else
            ++it;
    }
}

}  // namespace engine
