#pragma once
// The renderer over SDL2: the accelerated SDL renderer of a window, or SDL's software renderer into a
// surface when headless (byte-for-byte deterministic, which screenshot tests rely on). Render textures
// also draw through a software instance over their own surface.
//
// Axis-aligned quads of one colour go through a plain copy; everything else through SDL_RenderGeometry.
// The erase blend is composed by SDL on accelerated renderers; on surfaces (where SDL refuses custom
// blend modes) it is computed on the CPU with the same formula, so both give the same pixels.

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/render/ShownRows.h"

struct SDL_Renderer;
struct SDL_Surface;
struct SDL_Window;
struct SDL_Vertex;
struct SDL_FRect;
struct SDL_Rect;

namespace engine {

// Pixels read back from a frame, top row first.
struct Image {
    int width = 0, height = 0;
    std::vector<Color4B> pixels;
    Color4B at(int x, int y) const { return pixels[size_t(y) * width + x]; }
};

class SdlRenderer : public Renderer {
  public:
    // A software renderer over a surface of its own (headless frames).
    static std::unique_ptr<SdlRenderer> createHeadless(int width, int height);
    // A software renderer over a surface the caller keeps alive (render textures); 32-bit ARGB or RGB
    // only, nullptr for other formats.
    static std::unique_ptr<SdlRenderer> createForSurface(SDL_Surface* surface);
    // The renderer of a window. Where the only GL would be a software one (no GPU render node, or
    // Mesa's llvmpipe), frames are drawn on the CPU straight into the window's own surface: the same
    // pixels as headless, faster than software GL and without its threads and memory. Otherwise
    // SDL's accelerated renderer, or its software one when that fails. SDL_RENDER_DRIVER, when set,
    // decides ("software" picks the window surface).
    static std::unique_ptr<SdlRenderer> createForWindow(SDL_Window* window, bool vsync);
    // Frames on the CPU into the window's surface, shown by copying it to the window.
    static std::unique_ptr<SdlRenderer> createForWindowSurface(SDL_Window* window);

    ~SdlRenderer() override;
    SdlRenderer(const SdlRenderer&) = delete;
    SdlRenderer& operator=(const SdlRenderer&) = delete;

    // Design points to frame pixels (y down). Default: one point per pixel, y flipped at frame height.
    void setDesignToFrame(const AffineTransform& t) { designToFrame_ = t; }
    const AffineTransform& getDesignToFrame() const { return designToFrame_; }
    // Window renderers: picks up a new output size after the window was resized.
    void refreshFrameSize();
    int getFrameWidth() const { return width_; }
    int getFrameHeight() const { return height_; }
    bool isSoftware() const { return target_ != nullptr; }
    // Whether frames go to a window's surface (drawn on the CPU) rather than to a GPU renderer.
    bool drawsIntoWindowSurface() const { return window_ != nullptr; }
    // Such frames send the window only the rows changed since the last one; after the window lost
    // its picture (exposed, resized, restored) the next frame sends all of them.
    void invalidateWindow() { shown_.invalidate(); }
    SDL_Renderer* getSdlRenderer() const { return renderer_; }

    void beginFrame(Color4B clearColor) override;
    void endFrame() override;
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendFunc blend) override;

    // Read-back for tests and screenshots.
    Image readPixels();
    Color4B readPixel(int x, int y);
    bool savePNG(const std::string& path);

    // Damage tracking (render textures): the pixel rectangles drawn since the last beginFrame, kept
    // disjoint, and the colour that frame was cleared to. Too many rectangles give up tracking.
    void setTrackDamage(bool track) { trackDamage_ = track; }
    bool isDamageKnown() const { return trackDamage_ && damageKnown_; }
    const std::vector<Rect>& getDamage() const { return damage_; }
    Color4B getClearColor() const { return clearColor_; }

    // Appends the parts of r outside cut (up to four rectangles) to out.
    static void subtractRect(const Rect& r, const Rect& cut, std::vector<Rect>& out);

    struct Stats {
        int copies = 0;    // quads drawn by the plain-copy path
        int geometry = 0;  // draws through SDL_RenderGeometry
        int erases = 0;    // erase draws
    };
    const Stats& getStats() const { return stats_; }
    void resetStats() { stats_ = {}; }

  private:
    SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, bool ownsTarget, int width, int height);
    enum class QuadKind { Copied, AxisAligned, Other };
    QuadKind tryPlainCopy(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                          const int* indices, int indexCount, BlendFunc blend);
    bool rasterizeQuad(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendFunc blend);
    void fillOnSurface(const SDL_FRect& rect, Color4B color, BlendFunc blend);
    void blitOnSurface(const Texture2D* texture, const SDL_Rect& src, const SDL_FRect& dst, Color4B color,
                       BlendFunc blend, int flips);
    void eraseOnSurface(const Texture2D* texture, const int* indices, int indexCount);
    SDL_Surface* captureSurface();
    void addDamage();

    bool attachWindowSurface();
    void showOnWindow();
    bool frameBounds(int& x0, int& y0, int& x1, int& y1) const;
    bool clearDrawnSpans(Color4B color);

    SDL_Renderer* renderer_ = nullptr;
    SDL_Surface* target_ = nullptr;  // software renderers only
    SDL_Window* window_ = nullptr;   // window-surface renderers only
    ShownRows shown_;                // what the window shows, for window-surface renderers
    bool ownsTarget_ = false;
    int width_ = 0, height_ = 0;
    AffineTransform designToFrame_;
    Stats stats_;
    std::vector<SDL_Vertex> sdlVertices_;
    std::vector<int> fan_;
    std::vector<int> columns_;  // texel column per frame column, for blitOnSurface
    bool trackDamage_ = false, damageKnown_ = false;
    std::vector<Rect> damage_;
    // Frames this renderer alone writes (its own surface, the window's): the columns [first, second)
    // of each row drawn on since the last clear; the rest still holds that clear's colour
    // (clearColor_), so the next clear of the same colour repaints only those. `drawnKnown_` is false
    // until a full clear of the current surface.
    std::vector<std::pair<int, int>> drawn_;
    bool drawnKnown_ = false;
    Color4B clearColor_{0, 0, 0, 0};
    // Scratch for CPU erasing: the erasing shape's coverage is drawn here first.
    SDL_Surface* scratch_ = nullptr;
    SDL_Renderer* scratchRenderer_ = nullptr;
};

}  // namespace engine
