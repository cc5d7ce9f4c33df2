/*
 * Makes frames that hold a reference to their texture and a rectangle stored just as given; a
 * missing texture yields nullptr, so create() also fails when the file cannot be loaded.
 */
#include "engine/sprite/SpriteFrame.h"

#include "engine/render/TextureCache.h"

namespace engine {

SpriteFrame* SpriteFrame::create(const std::string& textureFile, const Rect& rect) {
    return createWithTexture(TextureCache::getInstance().addImage(textureFile), rect);
}

SpriteFrame* SpriteFrame::createWithTexture(Texture2D* texture, const Rect& rect) {
    if (!texture) return nullptr;
    return createWithInit<SpriteFrame>(texture, rect);
}

bool SpriteFrame::init(Texture2D* texture, const Rect& rect) {
    texture_ = texture;
    rect_ = rect;
    return true;
}

}  // namespace engine
