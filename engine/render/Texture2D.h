#pragma once
// A picture that nodes draw: its pixels live in a CPU surface (ARGB, straight alpha) so headless
// rendering, render textures and pixel tests work without a GPU; each renderer that draws it gets its
// own device texture, made on first use and refreshed when the pixels change.

#include <cstdint>
#include <string>
#include <vector>

#include "engine/base/DrawGeneration.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

struct SDL_Surface;
struct SDL_Renderer;
struct SDL_Texture;

namespace engine {

class Texture2D : public Ref {
  public:
    // Takes ownership of the surface (converted to 32-bit ARGB). Returns nullptr for a null surface.
    static Texture2D* createWithSurface(SDL_Surface* surface);
    // Decodes a PNG or JPEG file; logs and returns nullptr when it cannot be read.
    static Texture2D* createWithFile(const std::string& path);
    // A blank, fully transparent texture of the given pixel size.
    static Texture2D* createEmpty(int width, int height);

    ~Texture2D() override;

    int getPixelsWide() const { return width_; }
    int getPixelsHigh() const { return height_; }
    Size getContentSize() const { return Size(float(width_), float(height_)); }
    const std::string& getPath() const { return path_; }

    // Nearest-pixel sampling (pixel art, the hand pointer) instead of linear filtering.
    void setAliasTexParameters() { setNearest(true); }
    void setAntiAliasTexParameters() { setNearest(false); }
    bool isNearest() const { return nearest_; }

    // The pixels; callers that write them must call markDirty() afterwards.
    SDL_Surface* getSurface() const { return surface_; }
    void markDirty() {
        ++version_;
        DrawGeneration::bump();
    }
    // Grows by one at every markDirty(): lets a cache built from the pixels notice a change.
    uint64_t getVersion() const { return version_; }
    Color4B getPixel(int x, int y) const;

    // True when every pixel is fully opaque; blending such a picture at full opacity is a plain copy.
    bool isOpaque() const;

    // The device texture for a renderer, created or refreshed as needed; nullptr on failure.
    SDL_Texture* textureFor(SDL_Renderer* renderer) const;
    // Drops every device texture of a renderer that is going away.
    static void forgetRenderer(SDL_Renderer* renderer);

    bool init(SDL_Surface* surface, std::string path);

  private:
    struct DeviceTexture {
        SDL_Renderer* renderer;
        SDL_Texture* texture;
        uint64_t version;
    };
    void setNearest(bool nearest);

    SDL_Surface* surface_ = nullptr;
    int width_ = 0, height_ = 0;
    std::string path_;
    bool nearest_ = false;
    uint64_t version_ = 0;
    mutable uint64_t opaqueVersion_ = ~0ull;
    mutable bool opaque_ = false;
    mutable std::vector<DeviceTexture> device_;
};

}  // namespace engine
