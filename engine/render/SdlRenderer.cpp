#include "engine/render/SdlRenderer.h"

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <string>

#include "engine/base/Log.h"
#include "engine/image/ImageLibrary.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Multiplies the target's colour and alpha by one minus the source alpha: full alpha leaves zero,
// zero alpha leaves the target as it was. The source's colour plays no part.
SDL_BlendMode eraseBlendMode() {
    return SDL_ComposeCustomBlendMode(SDL_BLENDFACTOR_ZERO, SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA,
                                      SDL_BLENDOPERATION_ADD, SDL_BLENDFACTOR_ZERO,
                                      SDL_BLENDFACTOR_ONE_MINUS_SRC_ALPHA, SDL_BLENDOPERATION_ADD);
}

SDL_BlendMode toSdl(BlendFunc blend) {
    switch (blend) {
        case BlendFunc::Normal:
            return SDL_BLENDMODE_BLEND;
        case BlendFunc::Additive:
            return SDL_BLENDMODE_ADD;
        case BlendFunc::Opaque:
            return SDL_BLENDMODE_NONE;
        case BlendFunc::Erase:
            return eraseBlendMode();
    }
    return SDL_BLENDMODE_BLEND;
}

// The default tolerance suits pixel positions; tryPlainCopy passes its own for texture coordinates
// and texels.
bool near(float a, float b, float eps = 1e-3f) { return std::fabs(a - b) <= eps; }

// Maps y to height - y: in a frame 600 high, design y 0 lands on 600, the bottom edge, and 600
// lands on 0.
AffineTransform flipAt(int height) { return AffineTransform{1, 0, 0, -1, 0, float(height)}; }

}  // namespace

SdlRenderer::SdlRenderer(SDL_Renderer* renderer, SDL_Surface* target, bool ownsTarget, int width, int height)
    : renderer_(renderer),
      target_(target),
      ownsTarget_(ownsTarget),
      width_(width),
      height_(height),
      designToFrame_(flipAt(height)) {}

std::unique_ptr<SdlRenderer> SdlRenderer::createHeadless(int width, int height) {
    // A screen has no alpha: an opaque frame keeps screenshots opaque and blits fast.
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width, height, 32, SDL_PIXELFORMAT_RGB888);
    if (!s) {
        log("render: cannot create a %dx%d frame: %s", width, height, SDL_GetError());
        return nullptr;
    }
    // createForSurface leaves the surface with its caller, so it is freed here on failure and
    // handed to the renderer only after success.
    auto r = createForSurface(s);
    if (!r) {
        SDL_FreeSurface(s);
        return nullptr;
    }
    r->ownsTarget_ = true;
    return r;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForSurface(SDL_Surface* surface) {
    if (!surface) return nullptr;
    // The CPU fill and erase paths read and write 32-bit pixels with red at bit 16.
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) {
        log("render: cannot draw into a %s surface", SDL_GetPixelFormatName(format));
        return nullptr;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log("render: cannot create a software renderer: %s", SDL_GetError());
        return nullptr;
    }
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, surface, false, surface->w, surface->h));
}

namespace {

// True when a GL context here would be drawn by the CPU anyway.
bool onlySoftwareGl() {
#ifdef __ANDROID__
    return false;  // phones have a GPU, and apps cannot list /dev/dri
#endif
    // Set but empty, or starting with '0', counts as not forced, and the device check below
    // decides.
    if (const char* forced = std::getenv("LIBGL_ALWAYS_SOFTWARE"); forced && *forced && *forced != '0')
        return true;
    // A GPU shows up as a DRM render node; without one Mesa falls back to llvmpipe.
    std::error_code ec;
    // With the error code passed in, a missing or unreadable folder gives an empty loop instead of
    // an exception, and so counts as no GPU.
    for (const auto& entry : std::filesystem::directory_iterator("/dev/dri", ec)) {
        if (entry.path().filename().string().rfind("renderD", 0) == 0) return false;
    }
    return true;
}

// Asks the renderer actually created rather than the machine. glGetString needs a current GL
// context, so this must run while the new renderer's context is current. When the driver or its
// name cannot be found out the answer is false, which keeps the renderer.
bool isSoftwareGlRenderer(SDL_Renderer* r) {
    SDL_RendererInfo info;
    if (SDL_GetRendererInfo(r, &info) != 0 || !info.name) return false;
    // A prefix test, so the OpenGL ES drivers, whose names also start with "opengl", go on to the
    // name check below.
    if (std::string(info.name).rfind("opengl", 0) != 0) return info.flags & SDL_RENDERER_SOFTWARE;
    using GetString = const unsigned char* (*)(unsigned int);
    auto getString = reinterpret_cast<GetString>(SDL_GL_GetProcAddress("glGetString"));
    const unsigned char* name = getString ? getString(0x1F01 /* GL_RENDERER */) : nullptr;
    if (!name) return false;
    const std::string renderer(reinterpret_cast<const char*>(name));
    for (const char* soft : {"llvmpipe", "softpipe", "Software Rasterizer", "SWR"})
        if (renderer.find(soft) != std::string::npos) return true;
    return false;
}

}  // namespace

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindowSurface(SDL_Window* window) {
    // Starts with neither renderer nor surface; attachWindowSurface fills in both along with the
    // size. If it fails, the destructor copes with the null members.
    auto r = std::unique_ptr<SdlRenderer>(new SdlRenderer(nullptr, nullptr, false, 0, 0));
    r->window_ = window;
    if (!r->attachWindowSurface()) return nullptr;
    // The constructor built its flip for height 0, so it is made again now that the height is
    // known. Later rebinds update the size but not this transform.
    r->designToFrame_ = flipAt(r->height_);
    return r;
}

// (Re)binds to the window's surface, which SDL replaces when the window changes size.
bool SdlRenderer::attachWindowSurface() {
    // Otherwise SDL backs the window surface with a GL texture, which brings the software GL back.
    SDL_SetHint(SDL_HINT_FRAMEBUFFER_ACCELERATION, "0");
    SDL_Surface* surface = SDL_GetWindowSurface(window_);
    if (!surface) {
        log("render: the window has no surface: %s", SDL_GetError());
        return false;
    }
    // A new surface may sit where the old one was freed: its size tells them apart too.
    if (surface == target_ && surface->w == width_ && surface->h == height_) return true;
    const Uint32 format = surface->format->format;
    if (format != SDL_PIXELFORMAT_ARGB8888 && format != SDL_PIXELFORMAT_RGB888) {
        log("render: cannot draw into a %s window surface", SDL_GetPixelFormatName(format));
        return false;
    }
    SDL_Renderer* r = SDL_CreateSoftwareRenderer(surface);
    if (!r) {
        log("render: cannot create a software renderer: %s", SDL_GetError());
        return false;
    }
    if (renderer_) {
        Texture2D::forgetRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    // The erase scratch has the old size.
    if (scratchRenderer_) {
        Texture2D::forgetRenderer(scratchRenderer_);
        SDL_DestroyRenderer(scratchRenderer_);
        scratchRenderer_ = nullptr;
    }
    if (scratch_) SDL_FreeSurface(scratch_);
    scratch_ = nullptr;
    renderer_ = r;
    target_ = surface;
    width_ = surface->w;
    height_ = surface->h;
    drawnKnown_ = false;
    shown_.invalidate();
    return true;
}

std::unique_ptr<SdlRenderer> SdlRenderer::createForWindow(SDL_Window* window, bool vsync) {
    const char* driver = SDL_GetHint(SDL_HINT_RENDER_DRIVER);
    const bool forcedSoftware = driver && std::string(driver) == "software";
    // A hint naming any other driver skips the CPU path, here and in the check after creation;
    // without a hint the machine decides. If the window surface cannot be had, control falls
    // through to SDL's own renderers.
    if (forcedSoftware || (!driver && onlySoftwareGl())) {
        if (auto r = createForWindowSurface(window)) {
            log("render: drawing on the CPU into the window");
            return r;
        }
    }
    Uint32 flags = SDL_RENDERER_ACCELERATED | (vsync ? SDL_RENDERER_PRESENTVSYNC : 0);
    SDL_Renderer* r = SDL_CreateRenderer(window, -1, flags);
    if (!r) {
        log("render: no accelerated renderer (%s); using the software one", SDL_GetError());
        r = SDL_CreateRenderer(window, -1, SDL_RENDERER_SOFTWARE);
    }
    if (!r) {
        log("render: cannot create a renderer: %s", SDL_GetError());
        return nullptr;
    }
    // Catches machines that have a render node but whose GL still runs on the CPU. The renderer
    // must be destroyed first because SDL does not allow a window's surface and a renderer on the
    // same window together. If the surface then fails, a renderer is created again with the same
    // flags.
    if (!driver && isSoftwareGlRenderer(r)) {
        SDL_DestroyRenderer(r);
        if (auto surface = createForWindowSurface(window)) {
            log("render: the GL is a software one; drawing on the CPU into the window");
            return surface;
        }
        r = SDL_CreateRenderer(window, -1, flags);
        if (!r) return nullptr;
    }
    int w = 0, h = 0;
    // The output size is in pixels, which on high-density displays can be more than the window's
    // size in points.
    SDL_GetRendererOutputSize(r, &w, &h);
    return std::unique_ptr<SdlRenderer>(new SdlRenderer(r, nullptr, false, w, h));
}

// Each renderer goes before the surface it draws into. ownsTarget_ is set only by createHeadless:
// a window's surface belongs to SDL, and a render texture's surface to the caller.
SdlRenderer::~SdlRenderer() {
    if (scratchRenderer_) {
        Texture2D::forgetRenderer(scratchRenderer_);
        SDL_DestroyRenderer(scratchRenderer_);
    }
    if (scratch_) SDL_FreeSurface(scratch_);
    if (renderer_) {
        Texture2D::forgetRenderer(renderer_);
        SDL_DestroyRenderer(renderer_);
    }
    if (ownsTarget_) SDL_FreeSurface(target_);
}

void SdlRenderer::refreshFrameSize() {
    if (window_) {
        attachWindowSurface();
        return;
    }
    // A surface that is not a window's keeps its size for life, so only a renderer without a
    // target has to ask SDL.
    if (target_) return;
    SDL_GetRendererOutputSize(renderer_, &width_, &height_);
}

void SdlRenderer::beginFrame(Color4B c) {
    if (window_) attachWindowSurface();
    damage_.clear();
    damageKnown_ = true;
    const bool tracked = target_ && (ownsTarget_ || window_);
    if (!(tracked && clearDrawnSpans(c))) {
        SDL_SetRenderDrawBlendMode(renderer_, SDL_BLENDMODE_NONE);
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderClear(renderer_);
    }
    if (tracked) {
        drawn_.assign(size_t(height_), {width_, 0});
        drawnKnown_ = true;
    }
    clearColor_ = c;
}

// A frame mostly covered by pictures is cleared whole by SDL's fill, which streams past the cache; a
// sparse one (a few sprites or particles over the clear colour) gets back just the spans drawn on,
// with plain stores, so the blends that follow find those rows in the cache. False: clear it whole.
bool SdlRenderer::clearDrawnSpans(Color4B c) {
    // clearColor_ still holds the colour of the last clear.
    if (!drawnKnown_ || !(c == clearColor_)) return false;
    size_t drawnPixels = 0;
    for (const auto& [x0, x1] : drawn_) drawnPixels += size_t(std::max(0, x1 - x0));
    if (drawnPixels * 4 >= size_t(width_) * size_t(height_)) return false;
    SDL_RenderFlush(renderer_);
    const uint32_t pixel = SDL_MapRGBA(target_->format, c.r, c.g, c.b, c.a);
    for (int y = 0; y < height_; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch);
        const auto [x0, x1] = drawn_[size_t(y)];
        if (x0 < x1) std::fill(row + x0, row + x1, pixel);
    }
    return true;
}

void SdlRenderer::endFrame() {
    if (!target_) {
        SDL_RenderPresent(renderer_);
        return;
    }
    SDL_RenderFlush(renderer_);
    if (window_) showOnWindow();
}

void SdlRenderer::showOnWindow() {
    const std::vector<RowSpan>& spans = shown_.update(target_->pixels, target_->pitch, width_, height_);
    if (spans.empty()) return;
    std::vector<SDL_Rect> rects;
    rects.reserve(spans.size());
    for (const RowSpan& s : spans) rects.push_back(SDL_Rect{0, s.first, width_, s.count});
    if (SDL_UpdateWindowSurfaceRects(window_, rects.data(), int(rects.size())) != 0) {
        log("render: cannot show the frame: %s", SDL_GetError());
        shown_.invalidate();
    }
}

void SdlRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, BlendFunc blend) {
    if (vertexCount <= 0 || indexCount < 3) return;
    sdlVertices_.resize(size_t(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        Vec2 p = designToFrame_.apply(v.position);
        sdlVertices_[i] =
            SDL_Vertex{{p.x, p.y}, {v.color.r, v.color.g, v.color.b, v.color.a}, {v.uv.x, v.uv.y}};
    }
    if (trackDamage_ && damageKnown_) addDamage();
    if (drawnKnown_) {
        int x0, y0, x1, y1;
        if (frameBounds(x0, y0, x1, y1)) {
            for (int y = y0; y < y1; ++y) {
                auto& span = drawn_[size_t(y)];
                span.first = std::min(span.first, x0);
                span.second = std::max(span.second, x1);
            }
        }
    }
    if (blend == BlendFunc::Erase && target_) {
        eraseOnSurface(texture, indices, indexCount);
        return;
    }
    QuadKind kind = tryPlainCopy(texture, vertices, vertexCount, indices, indexCount, blend);
    if (kind == QuadKind::Copied) return;
    if (target_ && rasterizeQuad(texture, vertices, vertexCount, indices, indexCount, blend)) return;
    if (kind == QuadKind::AxisAligned) {
        // SDL's software geometry turns axis-aligned quads into copies itself and gets quarter-turned
        // texture coordinates wrong; a fan around the centre keeps it rasterising.
        SDL_Vertex centre = sdlVertices_[0];
        centre.position = {0, 0}, centre.tex_coord = {0, 0};
        int r = 0, g = 0, b = 0, a = 0;
        for (auto& v : sdlVertices_) {
            centre.position.x += v.position.x / 4, centre.position.y += v.position.y / 4;
            centre.tex_coord.x += v.tex_coord.x / 4, centre.tex_coord.y += v.tex_coord.y / 4;
            r += v.color.r, g += v.color.g, b += v.color.b, a += v.color.a;
        }
        centre.color = {Uint8(r / 4), Uint8(g / 4), Uint8(b / 4), Uint8(a / 4)};
        // Corners in their order round the quad: the two triangles share the diagonal indices[0..2].
        sdlVertices_.push_back(centre);
        fan_ = {0, 1, 4, 1, 2, 4, 2, 3, 4, 3, 0, 4};
        indices = fan_.data();
        indexCount = 12;
        vertexCount = 5;
    }

    SDL_Texture* tex = texture ? texture->textureFor(renderer_) : nullptr;
    if (texture && !tex) return;
    SDL_BlendMode mode = toSdl(blend);
    if (tex) {
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        if (SDL_SetTextureBlendMode(tex, mode) != 0) return;
    } else if (SDL_SetRenderDrawBlendMode(renderer_, mode) != 0) {
        return;
    }
    SDL_RenderGeometry(renderer_, tex, sdlVertices_.data(), vertexCount, indices, indexCount);
    ++stats_.geometry;
    if (blend == BlendFunc::Erase) ++stats_.erases;
}

// A quad that maps to an axis-aligned pixel rectangle with one colour is a copy (or a fill), which
// SDL does much faster than rasterising two triangles.
SdlRenderer::QuadKind SdlRenderer::tryPlainCopy(const Texture2D* texture, const Vertex* vertices,
                                                int vertexCount, const int* indices, int indexCount,
                                                BlendFunc blend) {
    constexpr QuadKind kNo = QuadKind::Other;
    if (vertexCount != 4 || indexCount != 6) return kNo;
    float minX = sdlVertices_[0].position.x, maxX = minX, minY = sdlVertices_[0].position.y, maxY = minY;
    for (auto& v : sdlVertices_) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    // Under half a pixel wide or high, the corners are too close together to be worth treating as
    // a copy.
    if (maxX - minX < 0.5f || maxY - minY < 0.5f) return kNo;
    // Each vertex on a distinct corner: bit 0 = right, bit 1 = bottom.
    int corner[4];
    // One bit per corner: drawQuad's order gives corners 2, 3, 1 and 0, which set bits 4, 8, 2 and
    // 1 and make 0xf. Two vertices on the same corner would leave a bit unset.
    int seen = 0;
    for (int i = 0; i < 4; ++i) {
        auto& p = sdlVertices_[i].position;
        bool left = near(p.x, minX), right = near(p.x, maxX), top = near(p.y, minY), bottom = near(p.y, maxY);
        if (!(left || right) || !(top || bottom)) return kNo;
        corner[i] = (right ? 1 : 0) | (bottom ? 2 : 0);
        seen |= 1 << corner[i];
    }
    if (seen != 0xf) return kNo;
    // The two triangles must share a diagonal, or they would overlap and leave a gap.
    for (int i = 0; i < 6; ++i)
        if (indices[i] < 0 || indices[i] > 3) return kNo;
    // For indices 0,1,2 and 0,2,3 the shared vertices are 0 and 2. On corners 2 (bottom-left) and
    // 1 (top-right) they xor to 3, so both bits differ and they are opposite; sharing a side would
    // give 1 or 2.
    int shared[2], n = 0;
    for (int a = 0; a < 3; ++a)
        for (int b = 3; b < 6; ++b)
            if (indices[a] == indices[b] && n < 2) shared[n++] = indices[a];
    if (n != 2 || shared[0] == shared[1] || (corner[shared[0]] ^ corner[shared[1]]) != 3) return kNo;
    // From here on the quad is an axis-aligned rectangle; the corners' order round it is 0-1-2-3
    // exactly when vertices 0 and 2 are opposite.
    const QuadKind kAligned = (corner[0] ^ corner[2]) == 3 ? QuadKind::AxisAligned : QuadKind::Other;
    // Erases have no copy path, but the kind still matters: on an accelerated renderer it selects
    // the fan in drawTriangles.
    if (blend == BlendFunc::Erase) return kAligned;
    // A copy or fill takes one tint for the whole rectangle, so a gradient across the corners has
    // to be rasterised.
    const Color4B c = vertices[0].color;
    for (int i = 1; i < 4; ++i)
        if (!(vertices[i].color == c)) return kAligned;

    SDL_FRect dst{minX, minY, maxX - minX, maxY - minY};
    if (!texture && target_) {
        fillOnSurface(dst, c, blend);
        ++stats_.copies;
        return QuadKind::Copied;
    }
    if (!texture) {
        SDL_SetRenderDrawBlendMode(renderer_, toSdl(blend));
        SDL_SetRenderDrawColor(renderer_, c.r, c.g, c.b, c.a);
        SDL_RenderFillRectF(renderer_, &dst);
        ++stats_.copies;
        return QuadKind::Copied;
    }
    // Texture coordinates must be constant along each edge and land on whole texels.
    float uLeft = -1, uRight = -1, vTop = -1, vBottom = -1;
    // -1 marks an edge not seen yet: the first vertex on it stores its coordinate and the second
    // must agree. A quarter-turned picture fails here, because its u changes along the left edge
    // instead of staying constant.
    for (int i = 0; i < 4; ++i) {
        float& u = (corner[i] & 1) ? uRight : uLeft;
        float& v = (corner[i] & 2) ? vBottom : vTop;
        if (u >= 0 && !near(u, vertices[i].uv.x, 1e-5f)) return kAligned;
        if (v >= 0 && !near(v, vertices[i].uv.y, 1e-5f)) return kAligned;
        u = vertices[i].uv.x;
        v = vertices[i].uv.y;
    }
    const float tw = float(texture->getPixelsWide()), th = float(texture->getPixelsHigh());
    // In a texture 256 wide, u from 0.25 to 0.5 gives sx 64 and sw 64. Taking the minimum and the
    // absolute difference keeps the rectangle positive for a mirrored picture, where uLeft is
    // greater than uRight; the flip carries the mirroring.
    float sx = std::min(uLeft, uRight) * tw, sw = std::fabs(uRight - uLeft) * tw;
    float sy = std::min(vTop, vBottom) * th, sh = std::fabs(vBottom - vTop) * th;
    // SDL_Rect holds whole texels, so a source that starts or ends partway through one cannot be
    // described by it. A hundredth of a texel is allowed for float error.
    if (!near(sx, std::round(sx), 0.01f) || !near(sy, std::round(sy), 0.01f) ||
        !near(sw, std::round(sw), 0.01f) || !near(sh, std::round(sh), 0.01f) || sw < 1 || sh < 1)
        return kAligned;
    SDL_Rect src{int(std::lround(sx)), int(std::lround(sy)), int(std::lround(sw)), int(std::lround(sh))};
    // Copies into a software frame are done here: SDL re-prepares its blitter whenever the tint
    // changes, blends tinted or scaled pictures with a generic per-pixel routine, and keeps a second
    // copy of every picture's pixels as its own texture.
    if (target_) {
        // Bit 0 mirrors left to right, bit 1 top to bottom. Of the destination only the position
        // is rounded; width and height are passed on as they are.
        const int flips = (uLeft > uRight ? 1 : 0) | (vTop > vBottom ? 2 : 0);
        blitOnSurface(texture, src, SDL_FRect{std::round(dst.x), std::round(dst.y), dst.w, dst.h}, c, blend,
                      flips);
        ++stats_.copies;
        return QuadKind::Copied;
    }
    SDL_Texture* tex = texture->textureFor(renderer_);
    if (!tex) return kAligned;
    if (target_) {
        // Whole pixels, as the rasteriser would cover them.
        dst.x = std::round(dst.x), dst.y = std::round(dst.y);
    }
    // Software frames sample nearest throughout, as the rasteriser does; it is also the fast scaler.
    if (target_) SDL_SetTextureScaleMode(tex, SDL_ScaleModeNearest);
    int flip = (uLeft > uRight ? SDL_FLIP_HORIZONTAL : 0) | (vTop > vBottom ? SDL_FLIP_VERTICAL : 0);
    // Tint and alpha stay on the SDL texture between draws, so they are set for every copy, white
    // included.
    SDL_SetTextureColorMod(tex, c.r, c.g, c.b);
    SDL_SetTextureAlphaMod(tex, c.a);
    // Blending an opaque picture at full opacity changes nothing but the speed.
    const bool plain = blend == BlendFunc::Normal && c.a == 255 && texture->isOpaque();
    SDL_SetTextureBlendMode(tex, plain ? SDL_BLENDMODE_NONE : toSdl(blend));
    if (flip)
        SDL_RenderCopyExF(renderer_, tex, &src, &dst, 0, nullptr, SDL_RendererFlip(flip));
    else
        SDL_RenderCopyF(renderer_, tex, &src, &dst);
    ++stats_.copies;
    return QuadKind::Copied;
}

// Cuts full-width strips above and below cut, then side pieces limited to the rows between, so the
// parts never overlap. For r at 0,0 sized 10x10 and cut at 2,3 sized 4x5 the parts are 10x3, 10x2,
// 2x5 and 4x5: an area of 80, which is 100 less the 20 cut away.
void SdlRenderer::subtractRect(const Rect& r, const Rect& cut, std::vector<Rect>& out) {
    // Rectangles that merely share an edge count as apart, whatever intersectsRect says of them,
    // so r is not split for nothing.
    if (!r.intersectsRect(cut) || cut.getMaxX() <= r.getMinX() || cut.getMinX() >= r.getMaxX() ||
        cut.getMaxY() <= r.getMinY() || cut.getMinY() >= r.getMaxY()) {
        out.push_back(r);
        return;
    }
    float top = std::max(r.getMinY(), cut.getMinY()), bottom = std::min(r.getMaxY(), cut.getMaxY());
    if (cut.getMinY() > r.getMinY())
        out.push_back(Rect(r.getMinX(), r.getMinY(), r.size.width, cut.getMinY() - r.getMinY()));
    if (cut.getMaxY() < r.getMaxY())
        out.push_back(Rect(r.getMinX(), cut.getMaxY(), r.size.width, r.getMaxY() - cut.getMaxY()));
    if (cut.getMinX() > r.getMinX())
        out.push_back(Rect(r.getMinX(), top, cut.getMinX() - r.getMinX(), bottom - top));
    if (cut.getMaxX() < r.getMaxX())
        out.push_back(Rect(cut.getMaxX(), top, r.getMaxX() - cut.getMaxX(), bottom - top));
}

// The pixels the current draw may touch: its vertices' box in whole pixels, one wider each way for
// the rasteriser's rounding, inside the frame. False when that is empty.
bool SdlRenderer::frameBounds(int& x0, int& y0, int& x1, int& y1) const {
    float minX = float(width_), maxX = 0, minY = float(height_), maxY = 0;
    for (auto& v : sdlVertices_) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    x0 = int(std::max(0.0f, std::floor(minX) - 1)), x1 = int(std::min(float(width_), std::ceil(maxX) + 1));
    y0 = int(std::max(0.0f, std::floor(minY) - 1)), y1 = int(std::min(float(height_), std::ceil(maxY) + 1));
    return x0 < x1 && y0 < y1;
}

void SdlRenderer::addDamage() {
    constexpr size_t kMaxRects = 64;
    int x0, y0, x1, y1;
    if (!frameBounds(x0, y0, x1, y1)) return;
    std::vector<Rect> pieces{Rect(float(x0), float(y0), float(x1 - x0), float(y1 - y0))}, next;
    for (const Rect& d : damage_) {
        next.clear();
        for (const Rect& p : pieces) subtractRect(p, d, next);
        pieces.swap(next);
    }
    damage_.insert(damage_.end(), pieces.begin(), pieces.end());
    if (damage_.size() > kMaxRects) {
        damageKnown_ = false;
        damage_.clear();
    }
}

// The caller owns the returned surface. For a window's SDL renderer this belongs before endFrame,
// since the back buffer's content is undefined once it has been presented.
SDL_Surface* SdlRenderer::captureSurface() {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!s) return nullptr;
    if (SDL_RenderReadPixels(renderer_, nullptr, SDL_PIXELFORMAT_ARGB8888, s->pixels, s->pitch) != 0) {
        log("render: cannot read the frame back: %s", SDL_GetError());
        SDL_FreeSurface(s);
        return nullptr;
    }
    return s;
}

Image SdlRenderer::readPixels() {
    Image img;
    SDL_Surface* s = nullptr;
    if (target_) {
        SDL_RenderFlush(renderer_);
        s = target_;
    } else {
        s = captureSurface();
        // A failed capture gives an image of size 0 by 0 with no pixels.
        if (!s) return img;
    }
    img.width = s->w;
    img.height = s->h;
    img.pixels.resize(size_t(s->w) * s->h);
    // The RGB format has no alpha mask and its top byte means nothing, so it is forced to 0xff;
    // ARGB pixels keep their own alpha.
    const uint32_t opaque = s->format->Amask ? 0 : 0xff000000u;
    for (int y = 0; y < s->h; ++y) {
        // Rows are stepped by pitch, in bytes, because SDL may pad a row beyond width * 4.
        auto* row = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w; ++x) {
            uint32_t p = row[x] | opaque;
            img.pixels[size_t(y) * s->w + x] =
                Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
        }
    }
    // Only the captured copy is freed here; target_ is still being drawn into.
    if (s != target_) SDL_FreeSurface(s);
    return img;
}

Color4B SdlRenderer::readPixel(int x, int y) {
    if (x < 0 || y < 0 || x >= width_ || y >= height_) return Color4B(0, 0, 0, 0);
    // Without a target the whole frame is captured for one pixel, so a caller wanting many should
    // use readPixels once.
    if (!target_) return readPixels().at(x, y);
    SDL_RenderFlush(renderer_);
    auto* row =
        reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch);
    uint32_t p = row[x] | (target_->format->Amask ? 0 : 0xff000000u);
    return Color4B(uint8_t(p >> 16), uint8_t(p >> 8), uint8_t(p), uint8_t(p >> 24));
}

bool SdlRenderer::savePNG(const std::string& path) {
    SDL_Surface* s = target_;
    if (s)
        SDL_RenderFlush(renderer_);
    else
        s = captureSurface();
    if (!s) return false;
    std::string why;
    bool ok = image::savePng(s, path, why);
    if (!ok) log("render: cannot write %s: %s", path.c_str(), why.c_str());
    if (s != target_) SDL_FreeSurface(s);
    return ok;
}

}  // namespace engine
