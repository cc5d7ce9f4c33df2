/*
 * Reads atlas property lists and registers their rectangles as named frames of one texture.
 * frames_ answers lookups, while framesOfFile_ remembers which names each list added and loaded_
 * which lists are done, so one atlas can be removed again. Names share a single space across all
 * atlases.
 */
#include "engine/sprite/SpriteFrameCache.h"

#include "engine/base/Log.h"
#include "engine/render/AssetPath.h"
#include "engine/render/TextureCache.h"
#include "engine/storage/PropertyList.h"

namespace engine {

SpriteFrameCache& SpriteFrameCache::getInstance() {
    static SpriteFrameCache cache;
    return cache;
}

void SpriteFrameCache::reset() { getInstance().removeSpriteFrames(); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist) { return load(plist, nullptr); }

bool SpriteFrameCache::addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile) {
    return load(plist, &textureFile);
}

bool SpriteFrameCache::load(const std::string& plist, const std::string* textureFile) {
    // Keyed by the list's name alone: once loaded, a call naming another texture also returns true
    // and changes nothing until the atlas is removed.
    if (loaded_.count(plist)) return true;
    Value doc = PropertyList::readFile(plist);
    const Value& frames = doc["frames"];
    if (!frames.isDictionary() || frames.size() == 0) {
        log("sprite: atlas %s has no frames", plist.c_str());
        return false;
    }
    std::string texName =
        textureFile ? *textureFile : assetDirectoryOf(plist) + doc["metadata"]["textureFileName"].asString();
    Texture2D* texture = TextureCache::getInstance().addImage(texName);
    if (!texture) {
        log("sprite: atlas %s: texture %s cannot be loaded", plist.c_str(), texName.c_str());
        return false;
    }
    auto& names = framesOfFile_[plist];
    for (const auto& [name, f] : frames.asValueMap()) {
        Rect rect(float(f["x"].asInt()), float(f["y"].asInt()), float(f["w"].asInt()), float(f["h"].asInt()));
        // In a texture 256 wide, a frame at x 240 with width 32 would end at 272 and is skipped,
        // while the rest of the atlas still loads.
        bool inside = rect.size.width > 0 && rect.size.height > 0 && rect.getMinX() >= 0 &&
                      rect.getMinY() >= 0 && rect.getMaxX() <= texture->getPixelsWide() &&
                      rect.getMaxY() <= texture->getPixelsHigh();
        if (!inside) {
            log("sprite: atlas %s: frame %s lies outside its texture; skipped", plist.c_str(), name.c_str());
            continue;
        }
        // A frame already registered under this name is replaced.
        frames_[name] = SpriteFrame::createWithTexture(texture, rect);
        names.insert(name);
    }
    // Recorded only after success, so a failed load can be tried again.
    loaded_.insert(plist);
    return true;
}

void SpriteFrameCache::addSpriteFrame(SpriteFrame* frame, const std::string& name) {
    if (frame) frames_[name] = frame;
}

// The cache keeps its own reference; a caller that needs the frame after it is removed must retain
// it.
SpriteFrame* SpriteFrameCache::getSpriteFrameByName(const std::string& name) const {
    auto it = frames_.find(name);
    if (it != frames_.end()) return it->second.get();
    log("sprite: no sprite frame named %s", name.c_str());
    return nullptr;
}

void SpriteFrameCache::removeSpriteFramesFromFile(const std::string& plist) {
    // Indexing adds an empty entry for an unknown list, which the next line erases again. Sprites
    // already made keep their own texture reference.
    for (const auto& name : framesOfFile_[plist]) frames_.erase(name);
    framesOfFile_.erase(plist);
    loaded_.erase(plist);
}

void SpriteFrameCache::removeSpriteFrames() {
    frames_.clear();
    framesOfFile_.clear();
    loaded_.clear();
}

}  // namespace engine
