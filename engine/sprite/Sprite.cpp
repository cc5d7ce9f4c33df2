/*
 * Builds sprites from files, textures or frames and turns each into one textured quad per draw.
 * The creation paths that carry a picture end in initWithTexture() with a rectangle, which stores
 * the texture and lets setTextureRect() set the content size. Setters compare the new value with
 * the old before assigning and bump DrawGeneration when it differs, so a change is noticed and a
 * repeated value costs nothing. draw() uses the shaded picture when a program state supplies one
 * and the plain texture otherwise. The batch node at the end only holds a texture that its sprites
 * share.
 */
#include "engine/sprite/Sprite.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/render/TextureCache.h"
#include "engine/sprite/SpriteFrameCache.h"

namespace engine {

namespace {

// Shared by the factories: a sprite whose initialiser succeeds is handed to autorelease, so
// callers must retain it to keep it; a failed one was never shared and is deleted at once.
template <class F>
Sprite* make(F&& initialise) {
    auto* s = new Sprite();
    if (initialise(*s)) return static_cast<Sprite*>(s->autorelease());
    delete s;
    return nullptr;
}

}  // namespace

Sprite* Sprite::create() { return createWithInit<Sprite>(); }

Sprite* Sprite::create(const std::string& filename) {
    return make([&](Sprite& s) { return s.initWithFile(filename); });
}

// Goes straight to the texture cache, so a leading '#' is not taken as a frame name here, unlike
// in initWithFile().
Sprite* Sprite::create(const std::string& filename, const Rect& rect) {
    Texture2D* t = TextureCache::getInstance().addImage(filename);
    return t ? createWithTexture(t, rect) : nullptr;
}

Sprite* Sprite::createWithTexture(Texture2D* texture) {
    return make([&](Sprite& s) { return s.initWithTexture(texture); });
}

Sprite* Sprite::createWithTexture(Texture2D* texture, const Rect& rect) {
    return make([&](Sprite& s) { return s.initWithTexture(texture, rect); });
}

Sprite* Sprite::createWithSpriteFrame(SpriteFrame* frame) {
    return make([&](Sprite& s) { return s.initWithSpriteFrame(frame); });
}

Sprite* Sprite::createWithSpriteFrameName(const std::string& name) {
    return make([&](Sprite& s) { return s.initWithSpriteFrameName(name); });
}

bool Sprite::init() {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    return true;
}

bool Sprite::initWithFile(const std::string& filename) {
    // "#coin" looks up the frame "coin"; the mark itself is not part of the name.
    if (!filename.empty() && filename[0] == '#') return initWithSpriteFrameName(filename.substr(1));
    Texture2D* t = TextureCache::getInstance().addImage(filename);
    if (!t) {
        logWarning("sprite: cannot create a sprite from %s", filename.c_str());
        return false;
    }
    return initWithTexture(t);
}

bool Sprite::initWithTexture(Texture2D* texture) {
    if (!texture) return false;
    return initWithTexture(texture, Rect(Vec2(), texture->getContentSize()));
}

bool Sprite::initWithTexture(Texture2D* texture, const Rect& rect) {
    // The texture is checked before init(), so a null one fails without touching the node.
    if (!texture || !init()) return false;
    texture_ = texture;
    setTextureRect(rect);
    return true;
}

bool Sprite::initWithSpriteFrame(SpriteFrame* frame) {
    if (!frame) return false;
    return initWithTexture(frame->getTexture(), frame->getRect());
}

bool Sprite::initWithSpriteFrameName(const std::string& name) {
    // A missing frame arrives as null and makes initWithSpriteFrame() return false, so no check is
    // needed here.
    return initWithSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(name));
}

void Sprite::setTexture(Texture2D* texture) {
    if (texture != texture_.get()) DrawGeneration::bump();
    texture_ = texture;
    // A null texture leaves the rectangle and content size as they were; draw() then emits
    // nothing.
    if (!texture) return;
    // A rectangle of x 32 to 64 survives a change to a 64-pixel-wide texture but not to a 48-pixel
    // one, which is then shown whole. The width test makes a sprite that was empty take the whole
    // picture too.
    bool fits = rect_.size.width > 0 && rect_.getMaxX() <= texture->getPixelsWide() &&
                rect_.getMaxY() <= texture->getPixelsHigh();
    if (!fits) setTextureRect(Rect(Vec2(), texture->getContentSize()));
}

void Sprite::setTexture(const std::string& filename) {
    setTexture(TextureCache::getInstance().addImage(filename));
}

void Sprite::setTextureRect(const Rect& rect) {
    if (!(rect == rect_)) DrawGeneration::bump();
    rect_ = rect;
    // Set even when the rectangle is unchanged, which undoes any content size given to the node in
    // between.
    setContentSize(rect.size);
}

void Sprite::setSpriteFrame(SpriteFrame* frame) {
    // A null frame keeps the current picture, so a frame name that is not found changes nothing,
    // whereas setTexture() with null removes the picture.
    if (!frame) return;
    if (frame->getTexture() != texture_.get()) DrawGeneration::bump();
    texture_ = frame->getTexture();
    setTextureRect(frame->getRect());
}

void Sprite::setSpriteFrame(const std::string& frameName) {
    setSpriteFrame(SpriteFrameCache::getInstance().getSpriteFrameByName(frameName));
}

SpriteFrame* Sprite::getSpriteFrame() const { return SpriteFrame::createWithTexture(texture_.get(), rect_); }

// Compares texture and rectangle rather than the frame object, so a clone of the shown frame also
// counts as displayed.
bool Sprite::isFrameDisplayed(SpriteFrame* frame) const {
    return frame && frame->getTexture() == texture_.get() && frame->getRect() == rect_;
}

void Sprite::buildQuad(const AffineTransform& m, Vertex v[4]) const {
    float u0 = 0, u1 = 1, v0 = 0, v1 = 1;
    if (texture_) {
        const float tw = float(texture_->getPixelsWide()), th = float(texture_->getPixelsHigh());
        // Pixels become fractions of the texture: x 64 to 96 in a 256-pixel-wide atlas gives u
        // from 0.25 to 0.375.
        u0 = rect_.getMinX() / tw, u1 = rect_.getMaxX() / tw;
        v0 = rect_.getMinY() / th, v1 = rect_.getMaxY() / th;
    }
    buildQuad(m, u0, u1, v0, v1, v);
}

// Corners run bottom-left, bottom-right, top-right, top-left. Node y points up while v grows
// downwards, so the bottom corners take v1. Mirroring swaps only the texture coordinates, leaving
// the quad in place, and the size comes from the rectangle rather than the node's content size.
void Sprite::buildQuad(const AffineTransform& m, float u0, float u1, float v0, float v1, Vertex v[4]) const {
    const float w = rect_.size.width, h = rect_.size.height;
    if (flippedX_) std::swap(u0, u1);
    if (flippedY_) std::swap(v0, v1);
    const Color4B c(getDisplayedColor(), getDisplayedOpacity());
    v[0] = {m.apply({0, 0}), c, {u0, v1}};
    v[1] = {m.apply({w, 0}), c, {u1, v1}};
    v[2] = {m.apply({w, h}), c, {u1, v0}};
    v[3] = {m.apply({0, h}), c, {u0, v0}};
}

void Sprite::draw(Renderer& renderer, const AffineTransform& nodeToWorld) {
    if (!texture_ || rect_.size.width <= 0 || rect_.size.height <= 0) return;
    Vertex v[4];
    if (programState_) {
        // A null result falls through to the plain quad below, so a sprite whose shader cannot run
        // still appears, unshaded.
        if (Texture2D* shaded = programState_->shadePicture(texture_.get(), rect_, shaded_)) {
            // The shaded picture is exactly the rectangle, so it spans the whole texture.
            buildQuad(nodeToWorld, 0, 1, 0, 1, v);
            renderer.drawQuad(shaded, v, blend_);
            return;
        }
    }
    buildQuad(nodeToWorld, v);
    renderer.drawQuad(texture_.get(), v, blend_);
}

void Sprite::setGLProgramState(PictureShader* state) {
    if (state != programState_.get()) DrawGeneration::bump();
    programState_ = state;
    // The kept picture was rendered by the previous state, so it is dropped; this happens even
    // when the same state is set again, and the next draw starts from an empty cache.
    shaded_ = {};
}

SpriteBatchNode* SpriteBatchNode::create(const std::string& textureFile, int capacity) {
    Texture2D* t = TextureCache::getInstance().addImage(textureFile);
    return t ? createWithTexture(t, capacity) : nullptr;
}

SpriteBatchNode* SpriteBatchNode::createWithTexture(Texture2D* texture, int capacity) {
    // Null is refused here because initWithTexture() stores whatever it is given.
    if (!texture) return nullptr;
    auto* b = new SpriteBatchNode();
    if (b->initWithTexture(texture, capacity)) return static_cast<SpriteBatchNode*>(b->autorelease());
    delete b;
    return nullptr;
}

bool SpriteBatchNode::initWithTexture(Texture2D* texture, int capacity) {
    if (!Node::init()) return false;
    texture_ = texture;
    return true;
}

}  // namespace engine
