/*
 * Draws a sprite frame as up to nine textured quads. The factories all lead to
 * initWithSpriteFrame(), which holds the frame, sets the cap insets and starts the node at the
 * frame's own size. draw() derives everything else afresh from the insets, the frame's rectangle
 * and the current content size, so resizing the node needs no further call here.
 */
#include "engine/sprite/Scale9Sprite.h"

#include <algorithm>

#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

Scale9Sprite* Scale9Sprite::create(const std::string& file, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrame::create(file, Rect()), capInsets);
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!frame) return nullptr;
    auto* s = new Scale9Sprite();
    if (s->initWithSpriteFrame(frame, capInsets)) return static_cast<Scale9Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

Scale9Sprite* Scale9Sprite::createWithSpriteFrameName(const std::string& name, const Rect& capInsets) {
    return createWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name), capInsets);
}

// An empty rectangle is filled in on the frame itself, so anyone else holding that frame sees the
// new one too.
bool Scale9Sprite::initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets) {
    if (!Node::init() || !frame || !frame->getTexture()) return false;
    frame_ = frame;
    // A frame made from a whole file has an empty rectangle until here.
    if (frame_->getRect().size.width <= 0)
        frame_->setRect(Rect(Vec2(), frame_->getTexture()->getContentSize()));
    setAnchorPoint({0.5f, 0.5f});
    // Has to follow the rectangle fix above, since empty insets are worked out as thirds of the
    // frame's size.
    setCapInsets(capInsets);
    setContentSize(frame_->getRect().size);
    return true;
}

void Scale9Sprite::setCapInsets(const Rect& capInsets) {
    DrawGeneration::bump();
    const Size full = getOriginalSize();
    if (capInsets.size.width <= 0 || capInsets.size.height <= 0)
        capInsets_ = Rect(full.width / 3, full.height / 3, full.width / 3, full.height / 3);
    else
        capInsets_ = capInsets;
}

void Scale9Sprite::draw(Renderer& renderer, const AffineTransform& m) {
    if (!frame_) return;
    const Rect& fr = frame_->getRect();
    Texture2D* tex = frame_->getTexture();
    const Size& size = getContentSize();
    if (size.width <= 0 || size.height <= 0) return;
    // Source cuts (pixels from the frame's top-left) and destination cuts (points from bottom-left).
    const float left = std::clamp(capInsets_.getMinX(), 0.0f, fr.size.width);
    // Limited to what the left border leaves, so the two cuts never cross. A 30 pixel wide frame
    // with insets at x 10, width 10, gives left 10 and right 30 - 20 = 10.
    const float right = std::clamp(fr.size.width - capInsets_.getMaxX(), 0.0f, fr.size.width - left);
    const float top = std::clamp(capInsets_.getMinY(), 0.0f, fr.size.height);
    const float bottom = std::clamp(fr.size.height - capInsets_.getMaxY(), 0.0f, fr.size.height - top);
    // Borders wider than the node shrink in proportion.
    const float sx = left + right > size.width ? size.width / (left + right) : 1.0f;
    // Borders of 10 and 10 in a node 10 high give 0.5: each is drawn 5 high and the middle row has
    // no height left.
    const float sy = top + bottom > size.height ? size.height / (top + bottom) : 1.0f;
    const float srcX[4] = {0, left, fr.size.width - right, fr.size.width};
    const float srcY[4] = {0, top, fr.size.height - bottom, fr.size.height};
    const float dstX[4] = {0, left * sx, size.width - right * sx, size.width};
    const float dstY[4] = {size.height, size.height - top * sy, bottom * sy, 0};  // top edge first
    const float tw = float(tex->getPixelsWide()), th = float(tex->getPixelsHigh());
    const Color4B c(getDisplayedColor(), getDisplayedOpacity());
    for (int row = 0; row < 3; ++row) {
        for (int col = 0; col < 3; ++col) {
            if (srcX[col + 1] <= srcX[col] || srcY[row + 1] <= srcY[row]) continue;
            // dstY runs from the top edge down, so its comparison is the other way round from
            // dstX.
            if (dstX[col + 1] <= dstX[col] || dstY[row] <= dstY[row + 1]) continue;
            // Texture coordinates are fractions of the whole texture, hence the frame's origin is
            // added: a cut at 10 in a frame at x 64 of a 256 wide texture is 74 / 256.
            const float u0 = (fr.getMinX() + srcX[col]) / tw, u1 = (fr.getMinX() + srcX[col + 1]) / tw;
            const float v0 = (fr.getMinY() + srcY[row]) / th, v1 = (fr.getMinY() + srcY[row + 1]) / th;
            const float x0 = dstX[col], x1 = dstX[col + 1], yTop = dstY[row], yBottom = dstY[row + 1];
            Vertex v[4] = {{m.apply({x0, yBottom}), c, {u0, v1}},
                           {m.apply({x1, yBottom}), c, {u1, v1}},
                           {m.apply({x1, yTop}), c, {u1, v0}},
                           {m.apply({x0, yTop}), c, {u0, v0}}};
            renderer.drawQuad(tex, v, blend_);
        }
    }
}

}  // namespace engine
