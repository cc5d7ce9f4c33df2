#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <fstream>
#include <functional>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/Texture2D.h"
#include "support/RenderFixtures.h"
#include "support/XDisplay.h"

using namespace engine;
using testsupport::rectQuad;

namespace {

constexpr Color4B kWhite{255, 255, 255, 255};

// A renderer over a surface with alpha (as render textures have), so tests can see the alpha channel.
struct AlphaTarget {
    SDL_Surface* surface;
    std::unique_ptr<SdlRenderer> renderer;
    AlphaTarget(int w, int h)
        : surface(testsupport::solidSurface(w, h, {0, 0, 0, 0})),
          renderer(SdlRenderer::createForSurface(surface)) {}
    ~AlphaTarget() {
        renderer.reset();
        SDL_FreeSurface(surface);
    }
    SdlRenderer* operator->() const { return renderer.get(); }
};

RefPtr<Texture2D> solidTexture(int w, int h, Color4B c) {
    return Texture2D::createWithSurface(testsupport::solidSurface(w, h, c));
}

// Textures made here are autoreleased; no director drains the pool, so each test does.
class SdlRendererTest : public ::testing::Test {
  protected:
    void TearDown() override { AutoreleasePool::current().clear(); }
};

}  // namespace

// Blending of one source over one backdrop, through both the fill/copy path and the geometry path.
TEST_F(SdlRendererTest, BlendFunctionsGiveTheExpectedColours) {
    struct Case {
        BlendFunc blend;
        Color4B backdrop, source, expected;
    } cases[] = {
        {BlendFunc::Normal, {0, 0, 255, 255}, {255, 0, 0, 128}, {128, 0, 127, 255}},
        {BlendFunc::Normal, {10, 20, 30, 255}, {200, 100, 50, 255}, {200, 100, 50, 255}},
        {BlendFunc::Additive, {0, 0, 100, 255}, {200, 100, 0, 128}, {100, 50, 100, 255}},
        {BlendFunc::Additive, {200, 200, 200, 255}, {200, 100, 0, 255}, {255, 255, 200, 255}},
        {BlendFunc::Opaque, {0, 0, 100, 255}, {200, 100, 0, 128}, {200, 100, 0, 128}},
    };
    AlphaTarget r(40, 40);
    auto tex = solidTexture(8, 8, kWhite);
    for (const auto& c : cases) {
        for (bool textured : {false, true}) {
            for (bool rotated : {false, true}) {
                r->beginFrame(c.backdrop);
                Vertex q[4];
                rectQuad(q, Rect(10, 10, 20, 20), c.source);
                if (rotated) {  // a diamond covering the centre forces the geometry path
                    q[0].position = {20, 5}, q[1].position = {35, 20}, q[2].position = {20, 35},
                    q[3].position = {5, 20};
                }
                r->drawQuad(textured ? tex.get() : nullptr, q, c.blend);
                SCOPED_TRACE(::testing::Message() << "blend " << int(c.blend) << " textured " << textured
                                                  << " rotated " << rotated);
                EXPECT_COLOR_NEAR(r->readPixel(20, 20), c.expected, 2);
                EXPECT_COLOR_NEAR(r->readPixel(2, 2), c.backdrop, 0);
            }
        }
    }
}

// Axis-aligned one-colour quads are copies, and a copy gives exactly the pixels of rasterising.
TEST_F(SdlRendererTest, PlainCopyPathMatchesGeometryPixelForPixel) {
    SDL_Surface* s = testsupport::solidSurface(16, 8, {255, 0, 0, 255});
    SDL_Rect right{8, 0, 8, 8};
    SDL_FillRect(s, &right, 0x8000ff00);  // right half half-transparent green
    RefPtr<Texture2D> tex = Texture2D::createWithSurface(s);
    auto a = SdlRenderer::createHeadless(64, 64), b = SdlRenderer::createHeadless(64, 64);
    // Widths that are not a multiple of four and scaled, tinted, additive copies take the blitter's
    // vector and single-pixel steps alike.
    struct Case {
        Rect rect;
        Color4B tint;
        bool flipX;
        BlendFunc blend;
    } cases[] = {{{10, 20, 16, 8}, kWhite, false, BlendFunc::Normal},
                 {{3, 40, 16, 8}, {255, 255, 255, 100}, true, BlendFunc::Normal},
                 {{5, 30, 26, 5}, {200, 150, 255, 180}, false, BlendFunc::Normal},
                 {{7, 11, 23, 16}, {255, 90, 40, 200}, true, BlendFunc::Additive}};
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.rect.size.width << " blend " << int(c.blend));
        for (auto* r : {a.get(), b.get()}) r->beginFrame({0, 0, 40, 255});
        Vertex q[4];
        rectQuad(q, c.rect, c.tint);
        if (c.flipX)
            for (auto& v : q) v.uv.x = 1 - v.uv.x;
        a->resetStats();
        a->drawQuad(tex.get(), q, c.blend);
        EXPECT_EQ(a->getStats().copies, 1);
        // The same quad as six separate vertices cannot take the copy.
        Vertex six[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
        int idx[6] = {0, 1, 2, 3, 4, 5};
        b->resetStats();
        b->drawTriangles(tex.get(), six, 6, idx, 6, c.blend);
        EXPECT_EQ(b->getStats().geometry, 1);
        // Same coverage; colours equal up to the blitter's rounding, except that the rasteriser may
        // sample the texel seam one pixel late.
        Image ia = a->readPixels(), ib = b->readPixels();
        const int seam = int(c.rect.getMidX());
        int differing = 0;
        for (int y = 0; y < 64; ++y)
            for (int x = 0; x < 64; ++x) {
                Color4B pa = ia.at(x, y), pb = ib.at(x, y);
                bool covered = !(pa == Color4B{0, 0, 40, 255}), coveredB = !(pb == Color4B{0, 0, 40, 255});
                if (covered != coveredB || (std::abs(x - seam) > 1 && !testsupport::closeTo(pa, pb, 3)))
                    ++differing;
            }
        EXPECT_EQ(differing, 0);
        // Design y is up: the quad's top edge (y = 28 for the first case) is frame row 64 - 28.
        Color4B leftHalf = a->readPixel(int(c.rect.getMinX()) + 2, 64 - int(c.rect.getMidY()));
        EXPECT_EQ(leftHalf.r > 100, !c.flipX) << testsupport::describe(leftHalf);
    }
}

// Copies skip the arithmetic for runs of four clear or four solid texels; a run with a single pixel
// that is neither must still be blended. Every pixel is checked against the blend formula, unscaled,
// scaled and flipped, tinted and not, normal and additive.
TEST_F(SdlRendererTest, CopiesBlendEveryPixelOfMixedRuns) {
    // Runs of four: clear, solid, clear but the last, solid but the first, all half. Flipped, the odd
    // one out sits at the other end of its run.
    const uint8_t alphas[20] = {0, 0,   0,   0,   255, 255, 255, 255, 0,   0,
                                0, 128, 200, 255, 255, 255, 100, 100, 100, 100};
    SDL_Surface* s = testsupport::solidSurface(20, 1, {0, 0, 0, 0});
    auto* texels = static_cast<uint32_t*>(s->pixels);
    for (int x = 0; x < 20; ++x)
        texels[x] = uint32_t(alphas[x]) << 24 | uint32_t(40 + 9 * x) << 16 | uint32_t(200 - 7 * x) << 8 | 90;
    RefPtr<Texture2D> tex = Texture2D::createWithSurface(s);
    const Color4B backdrop{30, 60, 120, 255};
    auto round255 = [](uint32_t v) { return (v + 127) / 255; };
    struct Case {
        int width;
        bool flip;
        Color4B tint;
        BlendFunc blend;
    } cases[] = {{20, false, kWhite, BlendFunc::Normal},
                 {40, false, kWhite, BlendFunc::Normal},
                 {20, true, kWhite, BlendFunc::Normal},
                 {20, false, {200, 100, 255, 255}, BlendFunc::Normal},
                 {20, false, {255, 255, 255, 150}, BlendFunc::Normal},
                 {20, false, kWhite, BlendFunc::Additive}};
    auto r = SdlRenderer::createHeadless(48, 4);
    for (const Case& c : cases) {
        SCOPED_TRACE(::testing::Message() << "width " << c.width << " flip " << c.flip << " blend "
                                          << int(c.blend) << " tint " << testsupport::describe(c.tint));
        r->beginFrame(backdrop);
        Vertex q[4];
        rectQuad(q, Rect(4, 0, float(c.width), 4), c.tint);
        if (c.flip)
            for (auto& v : q) v.uv.x = 1 - v.uv.x;
        r->resetStats();
        r->drawQuad(tex.get(), q, c.blend);
        ASSERT_EQ(r->getStats().copies, 1);
        for (int x = 0; x < 48; ++x) {
            Color4B want = backdrop;
            const int i = (x - 4) * 20 / c.width;
            if (x >= 4 && x < 4 + c.width) {
                const uint32_t t = texels[c.flip ? 19 - i : i];
                const uint32_t a = round255((t >> 24) * c.tint.a);
                const uint32_t rgb[3] = {round255(((t >> 16) & 0xff) * c.tint.r),
                                         round255(((t >> 8) & 0xff) * c.tint.g),
                                         round255((t & 0xff) * c.tint.b)};
                const uint8_t back[3] = {backdrop.r, backdrop.g, backdrop.b};
                uint8_t out[3];
                for (int ch = 0; ch < 3; ++ch) {
                    out[ch] = c.blend == BlendFunc::Additive
                                  ? uint8_t(std::min(255u, back[ch] + round255(rgb[ch] * a)))
                                  : uint8_t(round255(rgb[ch] * a + back[ch] * (255 - a)));
                }
                want = {out[0], out[1], out[2], 255};
            }
            EXPECT_EQ(r->readPixel(x, 2), want)
                << "x " << x << " got " << testsupport::describe(r->readPixel(x, 2)) << " want "
                << testsupport::describe(want);
        }
    }
}

// Turned, scaled, tinted quads drawn by our rasteriser agree with SDL's triangle rasteriser up to the
// pixels along the edges, in coverage and in which texel lands where.
TEST_F(SdlRendererTest, QuadRasteriserAgreesWithSdlGeometry) {
    SDL_Surface* s = testsupport::solidSurface(16, 16, {255, 0, 0, 255});
    SDL_Rect quads[3] = {{8, 0, 8, 8}, {0, 8, 8, 8}, {8, 8, 8, 8}};
    const Uint32 colours[3] = {0xff00ff00, 0xff0000ff, 0x80ffffff};
    for (int i = 0; i < 3; ++i) SDL_FillRect(s, &quads[i], colours[i]);
    RefPtr<Texture2D> tex = Texture2D::createWithSurface(s);
    for (BlendFunc blend : {BlendFunc::Normal, BlendFunc::Additive}) {
        auto ours = SdlRenderer::createHeadless(120, 120), sdl = SdlRenderer::createHeadless(120, 120);
        Vertex q[4];
        rectQuad(q, Rect(-16, -16, 32, 32), {255, 200, 100, 230});
        const float c = std::cos(0.5f) * 1.7f, sn = std::sin(0.5f) * 1.7f;
        for (auto& v : q)
            v.position =
                Vec2(60 + c * v.position.x - sn * v.position.y, 60 + sn * v.position.x + c * v.position.y);
        for (auto* r : {ours.get(), sdl.get()}) r->beginFrame({20, 20, 60, 255});
        ours->drawQuad(tex.get(), q, blend);
        Vertex six[6] = {q[0], q[1], q[2], q[0], q[2], q[3]};
        int idx[6] = {0, 1, 2, 3, 4, 5};
        sdl->drawTriangles(tex.get(), six, 6, idx, 6, blend);
        Image a = ours->readPixels(), b = sdl->readPixels();
        int coveredA = 0, coveredB = 0, differing = 0;
        for (size_t i = 0; i < a.pixels.size(); ++i) {
            coveredA += !(a.pixels[i] == Color4B{20, 20, 60, 255});
            coveredB += !(b.pixels[i] == Color4B{20, 20, 60, 255});
            differing += !testsupport::closeTo(a.pixels[i], b.pixels[i], 3);
        }
        SCOPED_TRACE(int(blend));
        EXPECT_NEAR(coveredA, 54.4 * 54.4, 40);  // 32 * 1.7 on each side
        EXPECT_NEAR(coveredA, coveredB, 150);    // SDL leaves out about a pixel along each edge
        EXPECT_LT(differing, 4 * 55 * 2);        // about two pixels along each edge and texel seam
    }
}

// Erasing scales every channel by one minus the eraser's alpha, on the CPU for surfaces.
TEST_F(SdlRendererTest, EraseCutsHolesByTheErasersAlpha) {
    AlphaTarget r(40, 40);
    auto opaque = solidTexture(10, 10, kWhite);
    auto half = solidTexture(10, 10, {255, 255, 255, 128});
    r->beginFrame({0, 0, 0, 191});
    Vertex q[4];
    rectQuad(q, Rect(0, 0, 10, 10), kWhite);
    r->drawQuad(opaque.get(), q, BlendFunc::Erase);
    rectQuad(q, Rect(20, 20, 10, 10), kWhite);
    r->drawQuad(half.get(), q, BlendFunc::Erase);
    EXPECT_EQ(r->getStats().erases, 2);
    EXPECT_COLOR_NEAR(r->readPixel(5, 35), (Color4B{0, 0, 0, 0}), 0);
    EXPECT_COLOR_NEAR(r->readPixel(25, 15), (Color4B{0, 0, 0, 95}), 1);
    EXPECT_COLOR_NEAR(r->readPixel(15, 25), (Color4B{0, 0, 0, 191}), 0);
}

// A frame cleared again shows nothing of the one before, however that was drawn: each frame of the
// sequence is compared with a fresh renderer that draws only it.
TEST_F(SdlRendererTest, ClearingAgainLeavesNothingOfTheLastFrame) {
    auto tex = solidTexture(8, 8, {250, 120, 30, 200});
    using Draw = std::function<void(SdlRenderer&)>;
    auto quad = [&](Rect rect, float turn, BlendFunc blend, bool textured = true) {
        return Draw([=](SdlRenderer& r) {
            Vertex q[4];
            rectQuad(q, Rect(-rect.size.width / 2, -rect.size.height / 2, rect.size.width, rect.size.height),
                     {255, 255, 255, 255});
            const float c = std::cos(turn), s = std::sin(turn);
            for (auto& v : q)
                v.position = Vec2(rect.getMidX() + c * v.position.x - s * v.position.y,
                                  rect.getMidY() + s * v.position.x + c * v.position.y);
            r.drawQuad(textured ? tex.get() : nullptr, q, blend);
        });
    };
    const Draw triangle = [&](SdlRenderer& r) {  // not a quad: SDL's own rasteriser
        Vertex v[3] = {{{70, 10}, {0, 200, 0, 255}, {0, 0}},
                       {{95, 30}, {0, 200, 0, 255}, {1, 0}},
                       {{60, 40}, {0, 200, 0, 255}, {0, 1}}};
        int idx[3] = {0, 1, 2};
        r.drawTriangles(nullptr, v, 3, idx, 3, BlendFunc::Normal);
    };
    struct Frame {
        Color4B clear;
        std::vector<Draw> draws;
    } frames[] = {
        {{0, 0, 0, 255},
         {quad({10, 10, 16, 16}, 0, BlendFunc::Normal), quad({40, 50, 20, 12}, 0.6f, BlendFunc::Additive),
          triangle, quad({-6, 70, 20, 20}, 0, BlendFunc::Normal, false)}},
        {{0, 0, 0, 255}, {quad({80, 80, 30, 30}, 0.3f, BlendFunc::Normal)}},
        {{0, 0, 0, 255}, {}},
        {{0, 0, 0, 255}, {quad({50, 50, 100, 100}, 0, BlendFunc::Opaque, false)}},  // the whole frame
        {{0, 0, 0, 255}, {quad({20, 60, 10, 10}, 0, BlendFunc::Erase)}},
        {{30, 0, 60, 255}, {quad({30, 30, 12, 12}, 1.0f, BlendFunc::Normal)}},  // another colour
        {{30, 0, 60, 255}, {}},
    };
    auto reused = SdlRenderer::createHeadless(100, 100);
    for (size_t i = 0; i < std::size(frames); ++i) {
        SCOPED_TRACE(::testing::Message() << "frame " << i);
        auto fresh = SdlRenderer::createHeadless(100, 100);
        for (SdlRenderer* r : {reused.get(), fresh.get()}) {
            r->beginFrame(frames[i].clear);
            for (const Draw& d : frames[i].draws) d(*r);
        }
        Image a = reused->readPixels(), b = fresh->readPixels();
        int differing = 0;
        for (size_t p = 0; p < a.pixels.size(); ++p) differing += !(a.pixels[p] == b.pixels[p]);
        EXPECT_EQ(differing, 0);
    }
}

// A rotated, scaled triangle pair covers exactly where its corners say.
TEST_F(SdlRendererTest, RotatedQuadCoversItsTransformedArea) {
    auto r = SdlRenderer::createHeadless(100, 100);
    r->beginFrame({0, 0, 0, 255});
    // 40×10 bar centred on (50, 50), turned by 90 degrees: 10 wide, 40 tall.
    Vertex q[4];
    rectQuad(q, Rect(-20, -5, 40, 10), {0, 255, 0, 255});
    for (auto& v : q) v.position = Vec2(50 - v.position.y, 50 + v.position.x);
    r->drawQuad(nullptr, q, BlendFunc::Normal);
    EXPECT_EQ(r->getStats().copies, 1);  // still axis-aligned: a fill
    EXPECT_EQ(r->readPixel(50, 32).g, 255);
    EXPECT_EQ(r->readPixel(50, 68).g, 255);
    EXPECT_EQ(r->readPixel(58, 50).g, 0);
    // 45 degrees: a diamond, drawn as geometry.
    r->beginFrame({0, 0, 0, 255});
    rectQuad(q, Rect(-10, -10, 20, 20), {0, 255, 0, 255});
    const float c = std::cos(float(M_PI) / 4), s = std::sin(float(M_PI) / 4);
    for (auto& v : q)
        v.position = Vec2(50 + c * v.position.x - s * v.position.y, 50 + s * v.position.x + c * v.position.y);
    r->drawQuad(nullptr, q, BlendFunc::Normal);
    EXPECT_EQ(r->getStats().geometry, 1);
    EXPECT_EQ(r->readPixel(50, 50 - 13).g, 255);   // along the vertical diagonal (half-diagonal 14.1)
    EXPECT_EQ(r->readPixel(50 + 9, 50 - 9).g, 0);  // the corner of the unturned square
}

TEST_F(SdlRendererTest, SavesAndReloadsAScreenshot) {
    auto dir = testsupport::freshTempDir("render");
    auto r = SdlRenderer::createHeadless(8, 8);
    r->beginFrame({10, 200, 30, 255});
    ASSERT_TRUE(r->savePNG((dir / "shot.png").string()));
    RefPtr<Texture2D> back = Texture2D::createWithFile((dir / "shot.png").string());
    ASSERT_TRUE(back);
    EXPECT_EQ(back->getPixel(3, 3), (Color4B{10, 200, 30, 255}));
    EXPECT_FALSE(Texture2D::createWithFile((dir / "missing.png").string()));
    // JPEG pictures load too (the invitation picture is one).
    SDL_Surface* s = testsupport::solidSurface(16, 16, {200, 40, 40, 255});
    ASSERT_EQ(IMG_SaveJPG(s, (dir / "pic.jpg").c_str(), 95), 0);
    SDL_FreeSurface(s);
    RefPtr<Texture2D> jpeg = Texture2D::createWithFile((dir / "pic.jpg").string());
    ASSERT_TRUE(jpeg);
    EXPECT_COLOR_NEAR(jpeg->getPixel(8, 8), (Color4B{200, 40, 40, 255}), 6);
    std::ofstream(dir / "bad.png") << "not a picture";
    EXPECT_FALSE(Texture2D::createWithFile((dir / "bad.png").string()));
    std::filesystem::remove_all(dir);
}

// Opens a 64x48 window on an SDL video driver, asks for a software renderer (which draws on the CPU
// into the window's own surface) and hands it to `draw`; "" when draw found every pixel right.
static std::string withCpuWindow(const char* videoDriver, Uint32 flags,
                                 const std::function<std::string(SDL_Window*, SdlRenderer&)>& draw) {
    SDL_SetHint(SDL_HINT_VIDEODRIVER, videoDriver);
    SDL_SetHint(SDL_HINT_RENDER_DRIVER, "software");
    if (SDL_InitSubSystem(SDL_INIT_VIDEO) != 0) return std::string("no video: ") + SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("t", 0, 0, 64, 48, flags);
    if (!window) return std::string("no window: ") + SDL_GetError();
    std::string error;
    {
        auto r = SdlRenderer::createForWindow(window, false);
        if (!r || !r->drawsIntoWindowSurface() || r->getFrameWidth() != 64) return "no window renderer";
        error = draw(window, *r);
        AutoreleasePool::current().clear();
    }
    SDL_DestroyWindow(window);
    return error;
}

// Draws a red square through a window renderer and reads it back; "" when every pixel is right.
static std::string drawIntoWindow() {
    return withCpuWindow("offscreen", SDL_WINDOW_HIDDEN, [](SDL_Window*, SdlRenderer& r) {
        std::string error;
        r.beginFrame({0, 0, 0, 255});
        auto tex = solidTexture(8, 8, {255, 0, 0, 255});
        Vertex q[4];
        rectQuad(q, Rect(10, 10, 8, 8), kWhite);
        r.drawQuad(tex.get(), q, BlendFunc::Normal);
        if (!(r.readPixel(14, 48 - 14) == Color4B{255, 0, 0, 255})) error += "square not red; ";
        if (!(r.readPixel(30, 30) == Color4B{0, 0, 0, 255})) error += "background not black; ";
        r.endFrame();
        return error;
    });
}

// Window tests run in a child process: SDL's video subsystem leaves system-library memory behind
// that the leak checker would report against this test program. `run` returns "" when all was right.
static void expectInAChild(std::string (*run)()) {
    GTEST_FLAG_SET(death_test_style, "threadsafe");
    EXPECT_EXIT(
        {
            setLogToStderr(false);
            std::string error = run();
            std::fprintf(stderr, "%s", error.c_str());
            std::_Exit(error.empty() ? 0 : 1);
        },
        // The exit code is the verdict; system libraries may print notes of their own (the GL
        // driver's code generator under an LLVM unwinder does).
        ::testing::ExitedWithCode(0), "");
}

// The window path under SDL's offscreen video driver: drawing and read-back go through the same code
// as on a desktop.
TEST_F(SdlRendererTest, WindowRendererDrawsAndReadsBack) { expectInAChild(drawIntoWindow); }

// A window made smaller gets a new surface, which SDL may place where the old one was: the renderer
// must draw the new size, not write the old one's rows past the new surface's end.
static std::string drawIntoAShrunkWindow() {
    return withCpuWindow("offscreen", SDL_WINDOW_HIDDEN, [](SDL_Window* window, SdlRenderer& r) {
        auto frame = [&](float size) {
            r.beginFrame({0, 0, 0, 255});
            Vertex q[4];
            rectQuad(q, Rect(0, 0, size, size), {0, 200, 0, 255});
            r.drawQuad(nullptr, q, BlendFunc::Normal);
            r.endFrame();
        };
        frame(64);
        SDL_SetWindowSize(window, 32, 24);
        frame(64);
        std::string error;
        if (r.getFrameWidth() != 32 || r.getFrameHeight() != 24)
            error += "frame " + std::to_string(r.getFrameWidth()) + "x" + std::to_string(r.getFrameHeight()) +
                     "; ";
        SDL_Surface* surface = SDL_GetWindowSurface(window);
        if (!surface || surface->w != 32 || surface->h != 24) error += "window surface not resized; ";
        return error;
    });
}

TEST_F(SdlRendererTest, WindowRendererFollowsAResizedWindow) { expectInAChild(drawIntoAShrunkWindow); }

// Draws two frames into a real X window, the second changing a band of rows, and compares what the X
// server holds with the frame; "" when every pixel arrived.
static std::string drawTwoFramesIntoAnXWindow(const std::string& display) {
    setenv("DISPLAY", display.c_str(), 1);
    return withCpuWindow("x11", SDL_WINDOW_SHOWN, [](SDL_Window* window, SdlRenderer& r) {
        auto tex = solidTexture(8, 8, {255, 0, 0, 255});
        auto draw = [&](float y) {
            r.beginFrame({0, 0, 90, 255});
            Vertex q[4];
            rectQuad(q, Rect(10, y, 8, 8), kWhite);
            r.drawQuad(tex.get(), q, BlendFunc::Normal);
            r.endFrame();
        };
        draw(10);
        draw(20);  // rows 20..35 from the bottom changed; the rest must stay as the first frame left it
        const std::vector<uint32_t> shot = testsupport::captureXWindow(window);
        if (shot.size() != 64 * 48) return std::string("no capture");
        Image frame = r.readPixels();
        int wrong = 0;
        for (int y = 0; y < 48; ++y)
            for (int x = 0; x < 64; ++x) {
                const Color4B want = frame.at(x, y);
                wrong +=
                    shot[size_t(y) * 64 + x] != (uint32_t(want.r) << 16 | uint32_t(want.g) << 8 | want.b);
            }
        return wrong ? std::to_string(wrong) + " pixels differ from the frame" : std::string();
    });
}

// Only changed rows are sent to the window; what the X server shows is still exactly the frame.
TEST_F(SdlRendererTest, XWindowShowsExactlyTheFrameAfterPartialUpdates) {
    testsupport::VirtualDisplay x;
    if (x.display().empty()) GTEST_SKIP() << "no Xvfb";
    // Forked, not re-run: the child draws into the server this process started.
    GTEST_FLAG_SET(death_test_style, "fast");
    EXPECT_EXIT(
        {
            setLogToStderr(false);
            std::string error = drawTwoFramesIntoAnXWindow(x.display());
            std::fprintf(stderr, "%s", error.c_str());
            std::_Exit(error.empty() ? 0 : 1);
        },
        ::testing::ExitedWithCode(0), "");
}
