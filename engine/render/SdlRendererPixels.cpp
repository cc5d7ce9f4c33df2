// The CPU drawing of software frames: turned quads, copies of pictures, flat fills and the erase
// blend, written straight into the target surface. Kept apart from the SDL plumbing in SdlRenderer.cpp.
#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstring>
#include <initializer_list>
#if defined(__SSE2__)
#include <emmintrin.h>
#endif

#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

uint32_t round255(uint32_t v) { return (v + 128 + ((v + 128) >> 8)) >> 8; }

// One texel (straight alpha) tinted by c and blended onto the frame pixel d, by the formulas of
// SDL's blend modes; `tinted` says that c's colour is not white. A frame without alpha stays opaque.
__attribute__((always_inline)) inline void blendTexel(uint32_t& d, uint32_t texel, Color4B c, bool tinted, BlendFunc blend, bool hasAlpha) {
    uint32_t a = texel >> 24;
    if (a == 0 && blend != BlendFunc::Opaque) return;
    uint32_t rgb = texel & 0xffffffu;
    if (c.a != 255) a = round255(a * c.a);
    if (tinted) {
        rgb = (round255(((rgb >> 16) & 0xff) * c.r) << 16) | (round255(((rgb >> 8) & 0xff) * c.g) << 8) |
              round255((rgb & 0xff) * c.b);
    }
    if (blend == BlendFunc::Opaque) {
        d = ((hasAlpha ? a : 0xffu) << 24) | rgb;
        return;
    }
    if (a == 0) return;
    if (blend == BlendFunc::Additive) {
        const uint32_t r2 = std::min(255u, ((d >> 16) & 0xff) + round255(((rgb >> 16) & 0xff) * a));
        const uint32_t g2 = std::min(255u, ((d >> 8) & 0xff) + round255(((rgb >> 8) & 0xff) * a));
        const uint32_t b2 = std::min(255u, (d & 0xff) + round255((rgb & 0xff) * a));
        d = (d & 0xff000000u) | (hasAlpha ? 0 : 0xff000000u) | (r2 << 16) | (g2 << 8) | b2;
        return;
    }
    if (a == 255) {
        d = 0xff000000u | rgb;
        return;
    }
    // Red and blue share a word, green has its own: s * a + d * (255 - a) fits 16 bits a lane.
    const uint32_t inv = 255 - a;
    uint32_t rb = (rgb & 0xff00ffu) * a + (d & 0xff00ffu) * inv + 0x800080u;
    uint32_t g = (rgb & 0x00ff00u) * a + (d & 0x00ff00u) * inv + 0x8000u;
    rb = ((rb + ((rb >> 8) & 0xff00ffu)) >> 8) & 0xff00ffu;
    g = ((g + ((g >> 8) & 0xffff00u)) >> 8) & 0x00ff00u;
    const uint32_t outA = hasAlpha ? a + round255((d >> 24) * inv) : 0xffu;
    d = (outA << 24) | rb | g;
}

}  // namespace

// Turned or scaled sprites in software frames: one parallelogram of one colour, sampled nearest, is
// rasterised here; SDL's triangle rasteriser interpolates everything per pixel and is several times
// slower. A pixel is covered when its centre lies in the quad, edges half-open so neighbours share no
// pixel.
bool SdlRenderer::rasterizeQuad(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                const int* indices, int indexCount, BlendFunc blend) {
    if (vertexCount != 4 || indexCount != 6 || blend == BlendFunc::Erase) return false;
    const Color4B c = vertices[0].color;
    for (int i = 1; i < 4; ++i)
        if (!(vertices[i].color == c)) return false;
    // Two triangles over the diagonal 0-2 or 1-3 of the corners 0-1-2-3 in order round the quad.
    auto covers = [&](std::initializer_list<int> pattern) {
        return std::equal(pattern.begin(), pattern.end(), indices);
    };
    if (!covers({0, 1, 2, 0, 2, 3}) && !covers({0, 1, 2, 2, 3, 0}) && !covers({0, 1, 3, 1, 2, 3}))
        return false;
    auto P = [&](int i) { return Vec2(sdlVertices_[i].position.x, sdlVertices_[i].position.y); };
    const Vec2 p0 = P(0), e1 = P(1) - p0, e2 = P(3) - p0;
    const Vec2 uv0 = vertices[0].uv, du = vertices[1].uv - uv0, dv = vertices[3].uv - uv0;
    auto off = [](Vec2 a, Vec2 b, float eps) {
        return std::fabs(a.x - b.x) > eps || std::fabs(a.y - b.y) > eps;
    };
    if (off(P(2), p0 + e1 + e2, 0.01f) || off(vertices[2].uv, uv0 + du + dv, 1e-4f)) return false;
    const float det = e1.x * e2.y - e1.y * e2.x;
    if (std::fabs(det) < 1e-3f) return true;  // degenerate: nothing to draw
    SDL_RenderFlush(renderer_);
    // (s, t) of a point: its position along e1 and e2.
    const float sx = e2.y / det, sy = -e2.x / det, tx = -e1.y / det, ty = e1.x / det;
    const int tw = texture ? texture->getPixelsWide() : 1, th = texture ? texture->getPixelsHigh() : 1;
    const SDL_Surface* src = texture ? texture->getSurface() : nullptr;
    // Texels stay inside the rectangle the quad shows, so atlas neighbours never bleed in.
    auto texelRange = [](float a, float b, int size, int& lo, int& hi) {
        lo = std::clamp(int(std::floor(std::min(a, b) * size + 1e-3f)), 0, size - 1);
        hi = std::clamp(int(std::ceil(std::max(a, b) * size - 1e-3f)) - 1, lo, size - 1);
    };
    int uLo, uHi, vLo, vHi;
    texelRange(std::min({uv0.x, vertices[1].uv.x, vertices[2].uv.x, vertices[3].uv.x}),
               std::max({uv0.x, vertices[1].uv.x, vertices[2].uv.x, vertices[3].uv.x}), tw, uLo, uHi);
    texelRange(std::min({uv0.y, vertices[1].uv.y, vertices[2].uv.y, vertices[3].uv.y}),
               std::max({uv0.y, vertices[1].uv.y, vertices[2].uv.y, vertices[3].uv.y}), th, vLo, vHi);
    float minY = p0.y, maxY = p0.y;
    for (int i = 1; i < 4; ++i) minY = std::min(minY, P(i).y), maxY = std::max(maxY, P(i).y);
    const int y0 = std::max(0, int(std::floor(minY))), y1 = std::min(height_, int(std::ceil(maxY)) + 1);
    const bool hasAlpha = target_->format->Amask != 0;
    const bool tinted = c.r != 255 || c.g != 255 || c.b != 255;
    for (int y = y0; y < y1; ++y) {
        const float cy = float(y) + 0.5f - p0.y;
        // s and t along the row are a + b * cx; keep the x where both lie in [0, 1).
        float lo = -1e30f, hi = 1e30f;
        bool empty = false;
        auto clip = [&](float a, float b) {
            if (std::fabs(b) < 1e-12f) {
                if (a < 0 || a >= 1) empty = true;
                return;
            }
            float x0 = (0 - a) / b, x1 = (1 - a) / b;
            if (x0 > x1) std::swap(x0, x1);
            lo = std::max(lo, x0), hi = std::min(hi, x1);
        };
        clip(sy * cy, sx);
        clip(ty * cy, tx);
        if (empty || lo >= hi) continue;
        int xa = std::max(0, int(std::ceil(p0.x + lo - 0.5f))),
            xb = std::min(width_, int(std::ceil(p0.x + hi - 0.5f)));
        if (xa >= xb) continue;
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch);
        // Texel coordinates step linearly along the row: 16.16 fixed point from the span's first pixel.
        const float cx0 = float(xa) + 0.5f - p0.x;
        const float s0 = sx * cx0 + sy * cy, t0 = tx * cx0 + ty * cy;
        int32_t U = int32_t(std::floor((uv0.x + du.x * s0 + dv.x * t0) * float(tw) * 65536.0f));
        int32_t V = int32_t(std::floor((uv0.y + du.y * s0 + dv.y * t0) * float(th) * 65536.0f));
        const int32_t dU = int32_t((du.x * sx + dv.x * tx) * float(tw) * 65536.0f);
        const int32_t dV = int32_t((du.y * sx + dv.y * tx) * float(th) * 65536.0f);
        for (int x = xa; x < xb; ++x, U += dU, V += dV) {
            uint32_t texel = 0xffffffffu;
            if (src) {
                const int u = std::clamp(U >> 16, uLo, uHi), v = std::clamp(V >> 16, vLo, vHi);
                texel = reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(src->pixels) +
                                                          v * src->pitch)[u];
            }
            blendTexel(row[x], texel, c, tinted, blend, hasAlpha);
        }
    }
    ++stats_.geometry;
    return true;
}

namespace {

#if defined(__SSE2__)
// Copies texels cols[x..] onto a frame row without alpha, four pixels at a time in 16-bit lanes with
// the rounding of blendTexel; returns where it stopped (fewer than four pixels before x1).
int blendRunsOfFour(uint32_t* row, const uint32_t* texels, const int* cols, int x, int x1, Color4B c,
                    BlendFunc blend, bool contiguous) {
    const uint32_t ca = c.a;
    const bool white = c.r == 255 && c.g == 255 && c.b == 255;
    const __m128i zero = _mm_setzero_si128(), half = _mm_set1_epi16(128), full = _mm_set1_epi16(255);
    const __m128i tint = _mm_set_epi16(short(ca), short(c.r), short(c.g), short(c.b), short(ca), short(c.r),
                                       short(c.g), short(c.b));
    const __m128i opaque = _mm_set1_epi32(int(0xff000000u));
    const bool modulate = !white || ca != 255;
    auto div255 = [&](__m128i v) {
        v = _mm_add_epi16(v, half);
        return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
    };
    auto alphas = [](__m128i v) { return _mm_shufflehi_epi16(_mm_shufflelo_epi16(v, 0xff), 0xff); };
    // Pictures are mostly clear or solid in runs: four clear texels leave the frame as it is,
    // four solid ones at full opacity replace it. Both give exactly what the arithmetic would.
    const __m128i alphaMask = opaque;
    const bool canSkipClear = blend != BlendFunc::Opaque;
    const bool canCopySolid = blend == BlendFunc::Normal && ca == 255;
    for (; x + 4 <= x1; x += 4) {
        const __m128i t = contiguous ? _mm_loadu_si128(reinterpret_cast<const __m128i*>(texels + cols[x]))
                                     : _mm_set_epi32(int(texels[cols[x + 3]]), int(texels[cols[x + 2]]),
                                                     int(texels[cols[x + 1]]), int(texels[cols[x]]));
        auto* out = reinterpret_cast<__m128i*>(row + x);
        const __m128i a = _mm_and_si128(t, alphaMask);
        if (canSkipClear && _mm_movemask_epi8(_mm_cmpeq_epi32(a, zero)) == 0xffff) continue;
        const bool solid = canCopySolid && _mm_movemask_epi8(_mm_cmpeq_epi32(a, alphaMask)) == 0xffff;
        if (solid && !modulate) {
            _mm_storeu_si128(out, t);
            continue;
        }
        __m128i lo = _mm_unpacklo_epi8(t, zero), hi = _mm_unpackhi_epi8(t, zero);
        if (modulate) {
            lo = div255(_mm_mullo_epi16(lo, tint));
            hi = div255(_mm_mullo_epi16(hi, tint));
        }
        // A tint keeps full alpha full.
        if (blend == BlendFunc::Opaque || solid) {
            _mm_storeu_si128(out, _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
            continue;
        }
        const __m128i d = _mm_loadu_si128(out);
        const __m128i alo = alphas(lo), ahi = alphas(hi);
        if (blend == BlendFunc::Additive) {
            const __m128i add =
                _mm_packus_epi16(div255(_mm_mullo_epi16(lo, alo)), div255(_mm_mullo_epi16(hi, ahi)));
            _mm_storeu_si128(out, _mm_or_si128(_mm_adds_epu8(d, add), opaque));
            continue;
        }
        const __m128i dlo = _mm_unpacklo_epi8(d, zero), dhi = _mm_unpackhi_epi8(d, zero);
        const __m128i rlo =
            div255(_mm_add_epi16(_mm_mullo_epi16(lo, alo), _mm_mullo_epi16(dlo, _mm_sub_epi16(full, alo))));
        const __m128i rhi =
            div255(_mm_add_epi16(_mm_mullo_epi16(hi, ahi), _mm_mullo_epi16(dhi, _mm_sub_epi16(full, ahi))));
        _mm_storeu_si128(out, _mm_or_si128(_mm_packus_epi16(rlo, rhi), opaque));
    }
    return x;
}
#endif

}  // namespace

// A picture's rectangle copied onto a software frame, scaled by nearest texel (centre sampling, as
// SDL's scaler), tinted by c and blended; the same per-pixel formulas as the quad rasteriser.
void SdlRenderer::blitOnSurface(const Texture2D* texture, const SDL_Rect& src, const SDL_FRect& dst,
                                Color4B c, BlendFunc blend, int flips) {
    SDL_RenderFlush(renderer_);
    const SDL_Surface* pic = texture->getSurface();
    const int dx0 = int(dst.x), dy0 = int(dst.y), dw = int(dst.w), dh = int(dst.h);
    if (!pic || dw <= 0 || dh <= 0 || src.w <= 0 || src.h <= 0) return;
    const int x0 = std::max(0, dx0), x1 = std::min(width_, dx0 + dw);
    const int y0 = std::max(0, dy0), y1 = std::min(height_, dy0 + dh);
    if (x0 >= x1 || y0 >= y1) return;
    const uint32_t incX = (uint32_t(src.w) << 16) / uint32_t(dw),
                   incY = (uint32_t(src.h) << 16) / uint32_t(dh);
    columns_.resize(size_t(x1 - x0));
    for (int x = x0; x < x1; ++x) {
        int u = int(((uint32_t(x - dx0) * incX) + incX / 2) >> 16);
        u = std::min(u, src.w - 1);
        columns_[size_t(x - x0)] = src.x + ((flips & 1) ? src.w - 1 - u : u);
    }
    const bool hasAlpha = target_->format->Amask != 0;
    const bool white = c.r == 255 && c.g == 255 && c.b == 255;
    const uint32_t ca = c.a;
    // Blending an opaque picture at full opacity changes nothing: rows are copied as they are.
    if (white && ca == 255 &&
        (blend == BlendFunc::Opaque || (blend == BlendFunc::Normal && texture->isOpaque()))) {
        for (int y = y0; y < y1; ++y) {
            int v = std::min(int(((uint32_t(y - dy0) * incY) + incY / 2) >> 16), src.h - 1);
            v = src.y + ((flips & 2) ? src.h - 1 - v : v);
            const auto* texels =
                reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pic->pixels) + v * pic->pitch);
            auto* row =
                reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch);
            const int* cols = columns_.data() - x0;
            if (incX == (1u << 16) && !(flips & 1) && texture->isOpaque()) {
                std::memcpy(row + x0, texels + cols[x0], size_t(x1 - x0) * 4);
                continue;
            }
            for (int x = x0; x < x1; ++x) row[x] = texels[cols[x]] | (hasAlpha ? 0 : 0xff000000u);
        }
        return;
    }
    // Unscaled, unflipped rows read four neighbouring texels at once.
    [[maybe_unused]] const bool contiguous = incX == (1u << 16) && !(flips & 1);
    for (int y = y0; y < y1; ++y) {
        int v = std::min(int(((uint32_t(y - dy0) * incY) + incY / 2) >> 16), src.h - 1);
        v = src.y + ((flips & 2) ? src.h - 1 - v : v);
        const auto* texels =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(pic->pixels) + v * pic->pitch);
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch);
        const int* cols = columns_.data() - x0;
        int x = x0;
#if defined(__SSE2__)
        if (!hasAlpha) x = blendRunsOfFour(row, texels, cols, x, x1, c, blend, contiguous);
#endif
        for (; x < x1; ++x) blendTexel(row[x], texels[cols[x]], c, !white, blend, hasAlpha);
    }
}

// Flat fills (dialog backdrops, the tutorial veil) are most of a software frame's blending; a plain
// loop here is several times faster than SDL's generic blended fill. Same formulas as SDL's modes.
void SdlRenderer::fillOnSurface(const SDL_FRect& r, Color4B c, BlendFunc blend) {
    SDL_RenderFlush(renderer_);
    const int x0 = std::max(0, int(std::lround(r.x))), x1 = std::min(width_, int(std::lround(r.x + r.w)));
    const int y0 = std::max(0, int(std::lround(r.y))), y1 = std::min(height_, int(std::lround(r.y + r.h)));
    if (x0 >= x1 || y0 >= y1) return;
    const bool hasAlpha = target_->format->Amask != 0;
    const uint32_t a = c.a, inv = 255 - a;
    auto div255 = [](uint32_t v) { return (v + 1 + (v >> 8)) >> 8; };
    auto rowAt = [&](int y) {
        return reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch);
    };
    if (blend == BlendFunc::Normal) {
        // out = (s * a + d * (255 - a)) / 255 per channel, alpha: a + da * (255 - a) / 255.
        const uint32_t src[4] = {uint32_t(c.b) * a, uint32_t(c.g) * a, uint32_t(c.r) * a, a * 255};
        const uint32_t forceOpaque = hasAlpha ? 0 : 0xff000000u;
        for (int y = y0; y < y1; ++y) {
            uint32_t* row = rowAt(y);
            int x = x0;
#if defined(__SSE2__)
            const __m128i zero = _mm_setzero_si128(), vinv = _mm_set1_epi16(short(inv));
            const __m128i vsrc = _mm_set_epi16(short(src[3]), short(src[2]), short(src[1]), short(src[0]),
                                               short(src[3]), short(src[2]), short(src[1]), short(src[0]));
            const __m128i half = _mm_set1_epi16(128), opaque = _mm_set1_epi32(int(forceOpaque));
            auto blend2 = [&](__m128i px) {
                __m128i v = _mm_add_epi16(_mm_add_epi16(_mm_mullo_epi16(px, vinv), vsrc), half);
                return _mm_srli_epi16(_mm_add_epi16(v, _mm_srli_epi16(v, 8)), 8);
            };
            for (; x + 4 <= x1; x += 4) {
                __m128i p = _mm_loadu_si128(reinterpret_cast<const __m128i*>(row + x));
                __m128i lo = blend2(_mm_unpacklo_epi8(p, zero)), hi = blend2(_mm_unpackhi_epi8(p, zero));
                _mm_storeu_si128(reinterpret_cast<__m128i*>(row + x),
                                 _mm_or_si128(_mm_packus_epi16(lo, hi), opaque));
            }
#endif
            for (; x < x1; ++x) {
                const uint32_t p = row[x];
                uint32_t out = 0;
                for (int ch = 0; ch < 4; ++ch)
                    out |= round255(src[ch] + ((p >> (8 * ch)) & 0xff) * inv) << (8 * ch);
                row[x] = out | forceOpaque;
            }
        }
        return;
    }
    for (int y = y0; y < y1; ++y) {
        uint32_t* row = rowAt(y);
        for (int x = x0; x < x1; ++x) {
            const uint32_t p = row[x];
            if (blend == BlendFunc::Opaque) {
                row[x] = ((hasAlpha ? a : 0xffu) << 24) | (uint32_t(c.r) << 16) | (uint32_t(c.g) << 8) | c.b;
                continue;
            }
            // Additive: the destination alpha stays.
            const uint32_t r2 = std::min(255u, div255(c.r * a) + ((p >> 16) & 0xff));
            const uint32_t g2 = std::min(255u, div255(c.g * a) + ((p >> 8) & 0xff));
            const uint32_t b2 = std::min(255u, div255(c.b * a) + (p & 0xff));
            row[x] = ((hasAlpha ? p >> 24 : 0xffu) << 24) | (r2 << 16) | (g2 << 8) | b2;
        }
    }
}

// SDL's software renderer has no custom blend modes, so the erase (zero, one minus source alpha) is
// done by hand: the shape's coverage is rasterised into a scratch surface, then every target channel
// is scaled by one minus that coverage.
void SdlRenderer::eraseOnSurface(const Texture2D* texture, const int* indices, int indexCount) {
    ++stats_.erases;
    // The erase must act on everything drawn so far, so queued draws are written to the target
    // before it is read.
    SDL_RenderFlush(renderer_);
    // The scratch surface and its renderer are made on first use at the frame's size and then
    // kept. If the renderer cannot be made, the surface is released and cleared too, so both exist
    // or neither does, and the next erase tries again.
    if (!scratch_) {
        scratch_ = SDL_CreateRGBSurfaceWithFormat(0, width_, height_, 32, SDL_PIXELFORMAT_ARGB8888);
        if (!scratch_) return;
        scratchRenderer_ = SDL_CreateSoftwareRenderer(scratch_);
        if (!scratchRenderer_) {
            SDL_FreeSurface(scratch_);
            scratch_ = nullptr;
            return;
        }
    }
    float minX = float(width_), maxX = 0, minY = float(height_), maxY = 0;
    for (auto& v : sdlVertices_) {
        minX = std::min(minX, v.position.x), maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y), maxY = std::max(maxY, v.position.y);
    }
    // The box is widened by a pixel to allow for edge rounding in the rasteriser, then clipped to
    // the frame.
    int x0 = std::max(0, int(std::floor(minX)) - 1), x1 = std::min(width_, int(std::ceil(maxX)) + 1);
    int y0 = std::max(0, int(std::floor(minY)) - 1), y1 = std::min(height_, int(std::ceil(maxY)) + 1);
    if (x0 >= x1 || y0 >= y1) return;
    SDL_Rect box{x0, y0, x1 - x0, y1 - y0};
    // Only the box is cleared, which is enough because nothing outside it is read below. Coverage
    // left by an earlier erase would otherwise be applied again.
    SDL_FillRect(scratch_, &box, 0);
    SDL_Texture* tex = texture ? texture->textureFor(scratchRenderer_) : nullptr;
    if (texture && !tex) return;
    if (tex) {
        // Modulation and blend mode persist on an SDL texture, so they are set before each use.
        // Without blending, the shape's alpha is stored in the scratch surface as it is instead of
        // being mixed with the cleared background.
        SDL_SetTextureColorMod(tex, 255, 255, 255);
        SDL_SetTextureAlphaMod(tex, 255);
        SDL_SetTextureBlendMode(tex, SDL_BLENDMODE_NONE);
    } else {
        SDL_SetRenderDrawBlendMode(scratchRenderer_, SDL_BLENDMODE_NONE);
    }
    SDL_RenderGeometry(scratchRenderer_, tex, sdlVertices_.data(), int(sdlVertices_.size()), indices,
                       indexCount);
    // The geometry may only be queued so far; it has to be drawn before the scratch pixels are
    // read.
    SDL_RenderFlush(scratchRenderer_);
    for (int y = y0; y < y1; ++y) {
        auto* cov =
            reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(scratch_->pixels) + y * scratch_->pitch);
        auto* dst = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(target_->pixels) + y * target_->pitch);
        for (int x = x0; x < x1; ++x) {
            uint32_t a = cov[x] >> 24;
            if (a == 0) continue;
            uint32_t keep = 255 - a, p = dst[x], out = 0;
            for (int shift = 0; shift < 32; shift += 8) {
                uint32_t ch = (p >> shift) & 0xff;
                // Scales all four bytes, alpha included, rounded to nearest. Coverage 128 on a
                // channel of 200 gives (200 * 127 + 127) / 255 = 100, and full coverage gives 0.
                out |= ((ch * keep + 127) / 255) << shift;
            }
            dst[x] = out;
        }
    }
}

}  // namespace engine
