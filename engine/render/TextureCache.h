#pragma once
// Process-wide cache of decoded pictures, keyed by the name the game uses ("play/unit.png"), so a
// picture shared by many sprites is decoded once. Lives until reset() (tests) or process exit.

#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/render/Texture2D.h"

namespace engine {

class TextureCache {
  public:
    static TextureCache& getInstance();
    // Drops every cached texture (tests, and the renderer being recreated).
    static void reset();

    // The texture for a picture name, decoded on first use; nullptr (and a log line) when missing.
    Texture2D* addImage(const std::string& name);
    // Registers a texture made elsewhere (a render texture, generated art) under a key.
    void addTexture(const std::string& key, Texture2D* texture);
    Texture2D* getTextureForKey(const std::string& name) const;
    void removeTextureForKey(const std::string& name);
    // Releases textures that nothing but the cache holds.
    void removeUnusedTextures();
    void removeAllTextures() { textures_.clear(); }
    size_t size() const { return textures_.size(); }

  private:
    std::map<std::string, RefPtr<Texture2D>> textures_;
};

}  // namespace engine
