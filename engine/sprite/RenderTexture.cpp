/*
 * Keeps a picture in memory that a software renderer draws into, and shows that picture on screen
 * as a node. The texture owns the pixels and renderer_ works directly on its surface, so drawing
 * needs no copy back, only markDirty() once a pass is finished. The renderer also records which
 * rectangles were drawn into, and draw() uses that record to paint untouched areas as flat colour.
 */
#include "engine/sprite/RenderTexture.h"

#include <SDL.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {
// Clamps before scaling, so out-of-range components saturate: 0.75 gives 191, 1.5 gives 255 and -1
// gives 0.
uint8_t toByte(float v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); }
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (rt->initWithSize(width, height)) return static_cast<RenderTexture*>(rt->autorelease());
    delete rt;
    return nullptr;
}

// Defined here because the header only forward-declares SdlRenderer, and unique_ptr needs the
// complete type to delete it.
RenderTexture::~RenderTexture() = default;

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        log("render: cannot create a %dx%d render texture", width, height);
        return false;
    }
    if (!Node::init()) return false;
    texture_ = Texture2D::createEmpty(width, height);
    if (!texture_) return false;
    // The renderer draws on the texture's own surface, so the texture must exist first and be kept
    // as long as the renderer.
    renderer_ = SdlRenderer::createForSurface(texture_->getSurface());
    if (!renderer_) return false;
    renderer_->setTrackDamage(true);
    renderer_->beginFrame(Color4B(0, 0, 0, 0));
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) return false;
    sprite_->setAnchorPoint({0, 0});
    setAnchorPoint({0.5f, 0.5f});
    setContentSize(Size(float(width), float(height)));
    return true;
}

void RenderTexture::clear(float r, float g, float b, float a) {
    renderer_->beginFrame(Color4B(toByte(r), toByte(g), toByte(b), toByte(a)));
    renderer_->endFrame();
    texture_->markDirty();
}

void RenderTexture::begin() { drawing_ = true; }

void RenderTexture::beginWithClear(float r, float g, float b, float a) {
    begin();
    clear(r, g, b, a);
}

void RenderTexture::end() {
    renderer_->endFrame();
    texture_->markDirty();
    drawing_ = false;
}

Renderer& RenderTexture::getRenderer() { return *renderer_; }

void RenderTexture::renderNode(Node* node) {
    if (!node) return;
    // Inside an open begin/end pair the caller keeps control of the pass, so several nodes can
    // share one end().
    bool wasDrawing = drawing_;
    if (!wasDrawing) begin();
    node->visit(*renderer_, AffineTransform::identity());
    if (!wasDrawing) end();
}

void RenderTexture::draw(Renderer& renderer, const AffineTransform& m) {
    const float w = float(texture_->getPixelsWide()), h = float(texture_->getPixelsHigh());
    const Color3B tint = getDisplayedColor();
    const uint8_t opacity = getDisplayedOpacity();
    const Color4B color(tint, opacity);
    auto quad = [&](const Rect& px, const Texture2D* tex, Color4B c) {
        // px: texture pixels, top-left origin; node space has y up.
        const float x0 = px.getMinX(), x1 = px.getMaxX(), yTop = h - px.getMinY(), yBottom = h - px.getMaxY();
        const float u0 = x0 / w, u1 = x1 / w, v0 = px.getMinY() / h, v1 = px.getMaxY() / h;
        Vertex v[4] = {{m.apply({x0, yBottom}), c, {u0, v1}},
                       {m.apply({x1, yBottom}), c, {u1, v1}},
                       {m.apply({x1, yTop}), c, {u1, v0}},
                       {m.apply({x0, yTop}), c, {u0, v0}}};
        renderer.drawQuad(tex, v, BlendFunc::Normal);
    };
    const Rect whole(0, 0, w, h);
    // The picture is split only while its rectangles stay axis-aligned and the damage record can
    // be relied on; otherwise one quad shows everything.
    if (m.b != 0 || m.c != 0 || !renderer_->isDamageKnown()) {
        quad(whole, texture_.get(), color);
        return;
    }
    const Color4B clear = renderer_->getClearColor();
    // The flat fill has to match what the tinted texture would show: a clear alpha of 191 at
    // opacity 128 gives 96.
    const Color4B fill(uint8_t(clear.r * tint.r / 255), uint8_t(clear.g * tint.g / 255),
                       uint8_t(clear.b * tint.b / 255), uint8_t((clear.a * opacity + 127) / 255));
    std::vector<Rect> flat{whole}, next;
    for (const Rect& d : renderer_->getDamage()) {
        next.clear();
        // Each damage rectangle is cut out of every piece left so far; next is emptied first
        // because the swap leaves the previous list in it.
        for (const Rect& p : flat) SdlRenderer::subtractRect(p, d, next);
        flat.swap(next);
    }
    if (fill.a > 0)
        for (const Rect& p : flat) quad(p, nullptr, fill);
    for (const Rect& d : renderer_->getDamage()) quad(d, texture_.get(), color);
}

bool RenderTexture::saveToFile(const std::string& path) { return renderer_->savePNG(path); }

}  // namespace engine
