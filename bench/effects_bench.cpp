// Cost of a sprite drawn through a shader effect, headless: the title picture (600x300).
// A still sprite reuses its shaded picture, so its frame should cost what the unshaded one costs: the
// still case blurs by radius 0, which gives back the same pixels, so only the effect's own overhead
// differs (a real blur leaves more half-transparent pixels, which SDL blends more slowly).
// Changing a uniform every frame shows what one re-render (GPU pass and read-back) costs.
// Run with the release preset.
#include <benchmark/benchmark.h>

#include <string>

#include "APLib/Effect/EffectBlur.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/shader/GLContext.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace {

enum class Mode { Unshaded, StillShaded, ChangingUniform };

void runFrames(benchmark::State& state, Mode mode) {
    FileUtils::getInstance()->setSearchPaths({std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    if (mode != Mode::Unshaded && !GLContext::getInstance().isAvailable()) {
        state.SkipWithError("no offscreen GL context");
        return;
    }
    auto renderer = SdlRenderer::createHeadless(640, 400);
    RefPtr<Sprite> sprite = Sprite::create("menu/pnm-en.png");
    sprite->setPosition(320, 200);
    RefPtr<EffectBlur> blur = EffectBlur::create(mode == Mode::StillShaded ? 0 : 4, 3);
    if (mode != Mode::Unshaded) {
        sprite->setGLProgramState(blur->getGLProgramState());
        blur->setTarget(sprite.get());
    }
    // The first frame compiles nothing more but renders the shaded picture; it is not what is measured.
    renderer->beginFrame({0, 0, 0, 255});
    sprite->visit(*renderer, AffineTransform::identity());
    float radius = 4;
    for (auto _ : state) {
        if (mode == Mode::ChangingUniform) {
            radius = radius == 4 ? 5 : 4;
            blur->getGLProgramState()->setUniformFloat("blurRadius", radius);
        }
        renderer->beginFrame({0, 0, 0, 255});
        sprite->visit(*renderer, AffineTransform::identity());
        renderer->endFrame();
    }
    state.counters["renders"] = blur->getGLProgramState()->getRenderCount();
    sprite.reset();
    blur.reset();
    renderer.reset();
    AutoreleasePool::current().clear();
    TextureCache::reset();
    Director::reset();
}

void BM_FrameUnshadedSprite(benchmark::State& state) { runFrames(state, Mode::Unshaded); }
void BM_FrameStillShadedSprite(benchmark::State& state) { runFrames(state, Mode::StillShaded); }
void BM_FrameBlurReRenderedEachFrame(benchmark::State& state) { runFrames(state, Mode::ChangingUniform); }

}  // namespace

BENCHMARK(BM_FrameUnshadedSprite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameStillShadedSprite)->Unit(benchmark::kMicrosecond)->UseRealTime();
BENCHMARK(BM_FrameBlurReRenderedEachFrame)->Unit(benchmark::kMillisecond)->UseRealTime();
