/*
 * Keeps each picture as an ARGB8888 surface in main memory and makes device textures from it on
 * demand, one per renderer. The create functions hand a surface to init, which converts it if
 * needed and registers the object in the set of live textures. Device copies and the cached
 * opacity answer each remember the version_ they were made from, so they are refreshed once that
 * number moves on. forgetRenderer walks the live set to drop one renderer's copies, while the
 * surfaces stay and can feed a later renderer.
 */
#include "engine/render/Texture2D.h"

#include <SDL.h>

#include <algorithm>
#include <unordered_set>

#include "engine/base/Log.h"
#include "engine/image/ImageFile.h"
#include "engine/storage/FileUtils.h"

namespace engine {

namespace {

// Every live texture, so a renderer being destroyed can take its device textures back first. Never
// destroyed: caches that hold textures may be torn down after it at exit.
std::unordered_set<Texture2D*>& liveTextures() {
    static auto* set = new std::unordered_set<Texture2D*>;
    return *set;
}

}  // namespace

Texture2D* Texture2D::createWithSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    auto* t = new Texture2D();
    if (!t->init(surface, "")) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

Texture2D* Texture2D::createWithFile(const std::string& path) {
    // From a folder or the packed archive; the picture reader checks and decodes the bytes.
    SDL_RWops* rw = FileUtils::getInstance()->openAsset(path);
    if (!rw) return nullptr;
    std::string why;
    SDL_Surface* loaded = image::load(rw, why);
    if (!loaded) {
        logWarning("render: cannot load image %s: %s", path.c_str(), why.c_str());
        return nullptr;
    }
    auto* t = new Texture2D();
    if (!t->init(loaded, path)) {
        delete t;
        return nullptr;
    }
    t->autorelease();
    return t;
}

// Sizes below one are raised to one, so (0, 5) gives a 1 by 5 picture; the zero fill makes it
// fully transparent.
Texture2D* Texture2D::createEmpty(int width, int height) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, std::max(width, 1), std::max(height, 1), 32,
                                                    SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    SDL_FillRect(s, nullptr, 0);
    return createWithSurface(s);
}

// Owns the surface from the call on, even on failure: a failed conversion has already freed it, so
// the callers only delete the object and must not free the surface again.
bool Texture2D::init(SDL_Surface* surface, std::string path) {
    if (surface->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* converted = SDL_ConvertSurfaceFormat(surface, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(surface);
        if (!converted) {
            logWarning("render: cannot convert image %s: %s", path.c_str(), SDL_GetError());
            return false;
        }
        surface = converted;
    }
    surface_ = surface;
    width_ = surface->w;
    height_ = surface->h;
    path_ = std::move(path);
    liveTextures().insert(this);
    return true;
}

Texture2D::~Texture2D() {
    for (auto& d : device_) SDL_DestroyTexture(d.texture);
    liveTextures().erase(this);
    if (surface_) SDL_FreeSurface(surface_);
}

// Points outside the picture read as transparent black. A pixel is packed as alpha, red, green,
// blue from the top byte down: 0x80ff0000 gives red 255, green 0, blue 0, alpha 128.
Color4B Texture2D::getPixel(int x, int y) const {
    if (!surface_ || x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    auto* row = static_cast<const uint8_t*>(surface_->pixels) + y * surface_->pitch;
    uint32_t p = reinterpret_cast<const uint32_t*>(row)[x];
    return Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
}

// The scan stops at the first texel whose alpha is below 255, and its answer is reused until
// version_ changes.
bool Texture2D::isOpaque() const {
    if (opaqueVersion_ == version_) return opaque_;
    opaque_ = true;
    for (int y = 0; y < height_ && opaque_; ++y) {
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(surface_->pixels) +
                                                      y * surface_->pitch);
        for (int x = 0; x < width_; ++x)
            if ((row[x] >> 24) != 0xff) {
                opaque_ = false;
                break;
            }
    }
    opaqueVersion_ = version_;
    return opaque_;
}

void Texture2D::setNearest(bool nearest) {
    nearest_ = nearest;
    // Copies that already exist are switched here; later ones take nearest_ when textureFor
    // creates them.
    for (auto& d : device_)
        SDL_SetTextureScaleMode(d.texture, nearest ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
}

SDL_Texture* Texture2D::textureFor(SDL_Renderer* renderer) const {
    if (!surface_) return nullptr;
    for (auto& d : device_) {
        if (d.renderer != renderer) continue;
        // The surface was changed since this copy was uploaded, so the whole picture is sent again
        // into the same device texture.
        if (d.version != version_) {
            SDL_UpdateTexture(d.texture, nullptr, surface_->pixels, surface_->pitch);
            d.version = version_;
        }
        return d.texture;
    }
    SDL_Texture* tex =
        SDL_CreateTexture(renderer, SDL_PIXELFORMAT_ARGB8888, SDL_TEXTUREACCESS_STATIC, width_, height_);
    if (!tex) {
        log("render: cannot create a device texture: %s", SDL_GetError());
        return nullptr;
    }
    SDL_UpdateTexture(tex, nullptr, surface_->pixels, surface_->pitch);
    SDL_SetTextureScaleMode(tex, nearest_ ? SDL_ScaleModeNearest : SDL_ScaleModeLinear);
    device_.push_back({renderer, tex, version_});
    return tex;
}

// Must run while the renderer is still alive: SDL frees a renderer's textures along with it, and
// the pointers left in device_ would then be destroyed a second time by the destructor.
void Texture2D::forgetRenderer(SDL_Renderer* renderer) {
    for (Texture2D* t : liveTextures()) {
        auto& dev = t->device_;
        for (auto& d : dev)
            if (d.renderer == renderer) SDL_DestroyTexture(d.texture);
        // Entries go only after their textures are destroyed, because remove_if overwrites the
        // matching ones as it moves the others forward.
        dev.erase(std::remove_if(dev.begin(), dev.end(), [&](auto& d) { return d.renderer == renderer; }),
                  dev.end());
    }
}

}  // namespace engine
