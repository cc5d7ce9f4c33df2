// Cost of drawing one full game frame headless (SDL's software renderer into a 640x1136 surface):
// a background picture, 100 board tiles, 300 particles, 20 labels and the tutorial's dimming mask.
// Two variants: the tiles rotated and tinted (every tile rasterised as geometry), and resting on the
// board (axis-aligned, untinted: the plain-copy path). Aim: under 5 ms for the resting board.
// Run with the release preset; the median per frame is printed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/label/FontLibrary.h"
#include "engine/label/Label.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/sprite/RenderTexture.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "engine/storage/Value.h"

using namespace engine;

namespace {

constexpr int kWidth = 640, kHeight = 1136;

// Red rises from left to right and green from top to bottom, over a fixed blue. The outermost two
// pixels on each side take alphaEdge: 0 gives a see-through rim, 255 a fully opaque picture.
Texture2D* gradientTexture(int w, int h, Uint8 alphaEdge) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    for (int y = 0; y < h; ++y) {
        // The pitch is in bytes and may include padding, so the row address is worked out on a
        // byte pointer before the cast to 32-bit pixels.
        auto* row = reinterpret_cast<Uint32*>(static_cast<Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < w; ++x) {
            bool edge = x < 2 || y < 2 || x >= w - 2 || y >= h - 2;
            Uint32 a = edge ? alphaEdge : 255;
            // Integer scaling stays just below 255: with w = 64, x = 32 gives 127 and the last
            // column, 63, gives 251. No channel can spill into its neighbour.
            row[x] = (a << 24) | (Uint32(x * 255 / w) << 16) | (Uint32(y * 255 / h) << 8) | 128;
        }
    }
    return Texture2D::createWithSurface(s);
}

// Owns what one run draws and what it draws with. Parts are added to root from back to front.
struct Frame {
    RefPtr<Node> root;
    std::unique_ptr<SdlRenderer> renderer;
};

// movingTiles changes only the tiles' rotation, scale and tint. Everything else is identical in
// both variants, so a difference in their times comes from the tiles.
Frame buildFrame(bool movingTiles) {
    FontLibrary::getInstance().mapFont("Arial",
                                       "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf");
    Frame f;
    f.renderer = SdlRenderer::createHeadless(kWidth, kHeight);
    f.root = Node::create();
    Sprite* background = Sprite::createWithTexture(gradientTexture(kWidth, kHeight, 255));
    background->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    f.root->addChild(background);

    // One texture is shared by all 100 tiles.
    Texture2D* tile = gradientTexture(64, 64, 0);
    Node* board = Node::create();
    f.root->addChild(board);
    for (int i = 0; i < 100; ++i) {
        Sprite* s = Sprite::createWithTexture(tile);
        // Ten columns of 64 fill the 640 width exactly: tile 0 is centred at (32, 132), tile 99 at
        // (608, 708).
        s->setPosition(32.0f + 64 * float(i % 10), 132.0f + 64 * float(i / 10));
        if (movingTiles) {
            // Angles lie between 5 and 94 degrees: tile 0 gets 5, tile 13 gets 91 % 90 + 5 = 6.
            // The added 5 keeps every tile off zero rotation.
            s->setRotation(float(7 * i % 90) + 5);
            s->setScale(0.9f);
            s->setColor({255, Uint8(100 + i), 80});
        }
        board->addChild(s);
    }

    ParticleConfig c;
    c.maxParticles = 300;
    c.emissionRate = 3000;
    c.life = 100;
    c.speed = 60;
    c.angleVar = 180;
    c.startSize = 24;
    c.startSizeVar = 8;
    c.startColor = {1, 0.5f, 0.2f, 1};
    c.endColor = {1, 0.5f, 0.2f, 0.5f};
    c.blend = BlendFunc::Additive;
    ParticleSystem* ps = ParticleSystem::createWithConfig(c);
    ps->setTexture(gradientTexture(16, 16, 0));
    ps->setPosition(320, 500);
    // One second of steps. At 3000 a second the cap of 300 is reached in about 0.1 s, and the rest
    // of the time spreads the particles out. The timed loop never calls update, so they stay
    // frozen and each frame draws the same picture.
    for (int i = 0; i < 60; ++i) ps->update(1.0f / 60);
    f.root->addChild(ps);

    for (int i = 0; i < 20; ++i) {
        Label* l = Label::createWithSystemFont("Score " + std::to_string(1000 * i), "Arial", 30);
        // Three columns at x = 120, 320 and 520. Each label sits 14 further along y, so two in the
        // same column are 42 apart, more than the font size of 30.
        l->setPosition(120.0f + 200 * float(i % 3), 820.0f + 14 * float(i));
        f.root->addChild(l);
    }

    RenderTexture* mask = RenderTexture::create(kWidth, kHeight);
    mask->setPosition(kWidth / 2.0f, kHeight / 2.0f);
    // Never added to the tree, so this RefPtr is what keeps it alive until it has been drawn into
    // the mask. Its erasing blend cuts a 120x120 opening into the 75 % black layer, once, before
    // any timing starts.
    RefPtr<Sprite> hole = Sprite::createWithTexture(gradientTexture(120, 120, 255));
    hole->setPosition(320, 600);
    hole->setBlendFunc(BlendFunc::Erase);
    mask->beginWithClear(0, 0, 0, 0.75f);
    mask->renderNode(hole.get());
    mask->end();
    f.root->addChild(mask);
    return f;
}

// The scene is built outside the loop and only drawing is timed. The library may call this several
// times while it settles on an iteration count, so the scene can be rebuilt and the result line
// printed more than once.
void runFrames(benchmark::State& state, bool movingTiles) {
    Frame f = buildFrame(movingTiles);
    std::vector<double> ms;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        f.renderer->beginFrame({0, 0, 0, 255});
        f.root->visit(*f.renderer, AffineTransform::identity());
        f.renderer->endFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
    }
    std::sort(ms.begin(), ms.end());
    // The middle of the sorted times; with an even count it is the upper of the two, so index 2 of
    // four.
    double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    const auto& stats = f.renderer->getStats();
    std::printf(
        "render frame (%s tiles): median %.2f ms per frame over %zu frames; %d copies, %d geometry draws "
        "in all\n",
        movingTiles ? "rotated, tinted" : "resting", median, ms.size(), stats.copies, stats.geometry);
    // Releases the nodes before the renderer. Left to its destructor, Frame would do the opposite,
    // since members are destroyed in reverse order. No director ticks here, so the pool is emptied
    // by hand.
    f.root.reset();
    f.renderer.reset();
    AutoreleasePool::current().clear();
    Director::reset();
}

// The tile burst of the game (its particle file: additive sparks shrinking from 32 to 8 points and
// fading out), emitted continuously so about 300 live at once, stepped and drawn each frame over a
// cleared frame: the cost per live particle per frame. Aim: 1.5 us.
void BM_ParticlesPerFrame(benchmark::State& state) {
    // Has to come before the particle file is read, because its path is relative.
    FileUtils::getInstance()->setSearchPaths({std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    auto renderer = SdlRenderer::createHeadless(kWidth, kHeight);
    Value doc = PropertyList::readFile("particle/explode.plist");
    ParticleConfig c = ParticleConfig::fromValue(doc, "particle/");
    c.maxParticles = 300;
    c.duration = -1;
    // Births balance deaths at about 300 alive: a life of 0.5 s would give 600 a second. This
    // needs a life above zero.
    c.emissionRate = 300 / c.life;
    RefPtr<ParticleSystem> ps = ParticleSystem::createWithConfig(c);
    ps->setPosition(320, 560);
    // Two seconds of untimed steps let the number of live particles build up before measuring.
    for (int i = 0; i < 120; ++i) ps->update(1.0f / 60);
    std::vector<double> us;
    for (auto _ : state) {
        auto t0 = std::chrono::steady_clock::now();
        renderer->beginFrame({0, 0, 0, 255});
        ps->update(1.0f / 60);
        ps->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
        const double t =
            std::chrono::duration<double, std::micro>(std::chrono::steady_clock::now() - t0).count();
        // Clearing the frame is part of the time being shared out, so few live particles make each
        // look dearer. At 300 alive, a 450 us frame gives 1.5 us. The lower bound of 1 avoids
        // dividing by zero when none are alive.
        us.push_back(t / std::max(1, ps->getParticleCount()));
    }
    std::sort(us.begin(), us.end());
    const double median = us.empty() ? 0 : us[us.size() / 2];
    state.counters["median_us_per_particle"] = median;
    std::printf("particles: median %.2f us per particle per frame over %zu frames (%d live)\n", median,
                us.size(), ps->getParticleCount());
    ps.reset();
    renderer.reset();
    AutoreleasePool::current().clear();
    Director::reset();
}

void BM_FrameRestingBoard(benchmark::State& state) { runFrames(state, false); }
void BM_FrameRotatedTintedTiles(benchmark::State& state) { runFrames(state, true); }

}  // namespace

BENCHMARK(BM_FrameRestingBoard)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_FrameRotatedTintedTiles)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
BENCHMARK(BM_ParticlesPerFrame)->Unit(benchmark::kMicrosecond)->UseRealTime()->MinTime(1.0);
