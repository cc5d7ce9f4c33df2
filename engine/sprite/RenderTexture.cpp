#include "engine/sprite/RenderTexture.h"

#include <SDL_image.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/SdlRenderer.h"

namespace engine {

namespace {
uint8_t toByte(float v) { return uint8_t(std::lround(std::fmin(std::fmax(v, 0.0f), 1.0f) * 255)); }
}  // namespace

RenderTexture* RenderTexture::create(int width, int height) {
    auto* rt = new RenderTexture();
    if (rt->initWithSize(width, height)) return static_cast<RenderTexture*>(rt->autorelease());
    delete rt;
    return nullptr;
}

RenderTexture::~RenderTexture() = default;

bool RenderTexture::initWithSize(int width, int height) {
    if (width <= 0 || height <= 0 || width > 8192 || height > 8192) {
        log("render: cannot create a %dx%d render texture", width, height);
        return false;
    }
    if (!Node::init()) return false;
    texture_ = Texture2D::createEmpty(width, height);
    if (!texture_) return false;
    renderer_ = SdlRenderer::createForSurface(texture_->getSurface());
    if (!renderer_) return false;
    sprite_ = Sprite::createWithTexture(texture_.get());
    if (!sprite_) return false;
    sprite_->setAnchorPoint({0, 0});
    addChild(sprite_.get());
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
    bool wasDrawing = drawing_;
    if (!wasDrawing) begin();
    node->visit(*renderer_, AffineTransform::identity());
    if (!wasDrawing) end();
}

bool RenderTexture::saveToFile(const std::string& path) { return renderer_->savePNG(path); }

}  // namespace engine
