#include <SDL.h>
#include <gtest/gtest.h>

#include <cstdlib>

#include "APLib/Effect/EffectBlur.h"
#include "ShaderFixture.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/shader/GLContext.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace {

// In a window, SDL's renderer usually keeps a GL context of its own current on the game thread; the
// offscreen context must take turns with it, and both must keep drawing. Runs where there is a display
// (ctest starts it under a virtual one).
TEST(ShaderInAWindow, WindowRendererAndTheOffscreenContextTakeTurns) {
    if (!std::getenv("DISPLAY")) GTEST_SKIP() << "no display";
    ASSERT_EQ(SDL_InitSubSystem(SDL_INIT_VIDEO), 0) << SDL_GetError();
    SDL_Window* window = SDL_CreateWindow("shader", 0, 0, 200, 100, SDL_WINDOW_HIDDEN);
    ASSERT_TRUE(window) << SDL_GetError();
    {
        // SDL's GL renderer, which a machine without a GPU would not pick by itself.
        SDL_SetHint(SDL_HINT_RENDER_DRIVER, "opengl");
        auto renderer = SdlRenderer::createForWindow(window, false);
        ASSERT_TRUE(renderer);
        EXPECT_FALSE(renderer->drawsIntoWindowSurface());
        SDL_RendererInfo info;
        SDL_GetRendererInfo(renderer->getSdlRenderer(), &info);
        RecordProperty("sdl_renderer", info.name);
        FileUtils::getInstance()->setSearchPaths({std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
        Director* d = Director::getInstance();
        d->setFrameSize({200, 100});
        d->setDesignResolutionSize(200, 100, ResolutionPolicy::ShowAll);
        Scene* scene = Scene::create();
        d->runWithScene(scene);
        auto lineOnBlack = [](int x, int) {
            return x == 20 ? Color4B(255, 255, 255, 255) : Color4B(0, 0, 0, 255);
        };
        Sprite* plain = Sprite::createWithTexture(shadertest::makePicture(41, 9, lineOnBlack));
        plain->setPosition({100.5f, 80.5f});  // odd sizes: pixel edges on pixel edges
        Sprite* blurred = Sprite::createWithTexture(shadertest::makePicture(41, 9, lineOnBlack));
        blurred->setPosition({100.5f, 30.5f});
        scene->addChild(plain);
        scene->addChild(blurred);
        RefPtr<EffectBlur> blur = EffectBlur::create(6, 6);
        ASSERT_TRUE(blur);
        blurred->setGLProgramState(blur->getGLProgramState());
        blur->setTarget(blurred);

        for (int frame = 0; frame < 3; ++frame) {
            if (frame == 2) blur->getGLProgramState()->setUniformFloat("blurRadius", 3);  // renders anew
            renderer->setDesignToFrame(d->getDesignToFrameTransform());
            renderer->beginFrame({0, 0, 0, 255});
            d->drawScene(*renderer);
            Image image = renderer->readPixels();
            renderer->endFrame();
            // Frame rows run down: the plain line at y 20, the blurred one at y 70.
            EXPECT_EQ(image.at(100, 20).r, 255) << "frame " << frame << ": the plain sprite as it is";
            EXPECT_EQ(image.at(103, 20).r, 0) << "frame " << frame;
            EXPECT_LT(image.at(100, 70).r, 128) << "frame " << frame << ": the shaded sprite is blurred";
            EXPECT_GT(image.at(102, 70).r, 0) << "frame " << frame;
        }
        EXPECT_EQ(blur->getGLProgramState()->getRenderCount(), 2);
        Director::reset();
    }
    SDL_DestroyWindow(window);
    SDL_QuitSubSystem(SDL_INIT_VIDEO);
}

}  // namespace
