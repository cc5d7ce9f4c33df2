// effects_preview [OUT.png]: the title picture three times, as it is, blurred, and lit from the upper
// left through a normal map made from its own outline, rendered headless into a PNG
// (default docs/effects.png in the source tree).

#include <SDL.h>

#include <algorithm>
#include <cmath>
#include <cstdio>
#include <string>
#include <vector>

#include "APLib/Effect/EffectBlur.h"
#include "APLib/Effect/EffectNormalMapped.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/shader/GLContext.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace {

// Draws three copies of one picture side by side in a single scene, two of them with an effect's
// shader state attached, and saves the frame. The normal map is computed on the CPU and put in the
// TextureCache under a key, by which the lighting effect then finds it, so it must be registered
// before that effect is created. The effects need an offscreen GL context, which is checked before
// anything is built. The scene is drawn once, after all nodes and effect settings are in place.
constexpr const char* kPicture = "menu/pnm-en.png";
constexpr int kPanelW = 620, kPanelH = 360;

// A normal map from the picture's coverage and brightness used as a height field: edges and bright
// strokes stand out, as if the picture were embossed.
Texture2D* normalMapOf(const Texture2D& picture) {
    const int w = picture.getPixelsWide(), h = picture.getPixelsHigh();
    std::vector<float> height(size_t(w) * h);
    for (int y = 0; y < h; ++y) {
        for (int x = 0; x < w; ++x) {
            Color4B c = picture.getPixel(x, y);
            // Coverage scales the whole height and brightness only its upper 40 percent:
            // transparent pixels give 0, opaque black 0.6 and opaque white 1.0. Dark strokes
            // therefore still rise above the empty surroundings. 765 is 3 * 255, the largest
            // channel sum.
            height[size_t(y) * w + x] = c.a / 255.0f * (0.6f + 0.4f * (c.r + c.g + c.b) / 765.0f);
        }
    }
    auto at = [&](int x, int y) {
        // Coordinates past the border repeat the edge pixel, so the neighbour lookups below stay
        // inside the array.
        return height[size_t(std::clamp(y, 0, h - 1)) * w + std::clamp(x, 0, w - 1)];
    };
    Texture2D* map = Texture2D::createEmpty(w, h);
    SDL_Surface* s = map->getSurface();
    constexpr float kSteep = 3.0f;
    for (int y = 0; y < h; ++y) {
        // Rows are stepped by pitch, which is in bytes and may exceed the width times four.
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < w; ++x) {
            float dx = (at(x + 1, y) - at(x - 1, y)) * kSteep;
            float dyUp = (at(x, y - 1) - at(x, y + 1)) * kSteep;  // rows run down, the map's green up
            // The normal leans away from rising height. Between a transparent left and an opaque
            // white right neighbour dx is 3, so the normal is (-3, 0, 1) before scaling to unit
            // length.
            float nx = -dx, ny = -dyUp, nz = 1.0f;
            float len = std::sqrt(nx * nx + ny * ny + nz * nz);
            // Maps -1..1 to 0..255. Flat ground becomes (128, 128, 255), and the edge in the
            // example above (7, 128, 168).
            auto enc = [](float v) { return uint32_t(std::lround((v * 0.5f + 0.5f) * 255)); };
            row[x] = 0xff000000u | enc(nx / len) << 16 | enc(ny / len) << 8 | enc(nz / len);
        }
    }
    // The pixels were written straight into the surface, so the texture is told of the change once
    // the loop is done.
    map->markDirty();
    return map;
}

}  // namespace

int main(int argc, char** argv) {
    const std::string out = argc > 1 ? argv[1] : std::string(TILEFALL_SOURCE_DIR) + "/docs/effects.png";
    FileUtils::getInstance()->setSearchPaths(
        {std::string(TILEFALL_BINARY_DIR) + "/assets/", std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    if (!GLContext::getInstance().isAvailable()) {
        std::fprintf(stderr, "effects_preview: no offscreen GL context\n");
        return 1;
    }
    log("effects_preview: drawing on %s", GLContext::getInstance().describe().c_str());

    const int width = kPanelW * 3, height = kPanelH;
    Director* director = Director::getInstance();
    // Frame and design size are equal, 1860x360, so one design unit is one pixel of the PNG.
    director->setFrameSize(Size(float(width), float(height)));
    director->setDesignResolutionSize(float(width), float(height), ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    director->runWithScene(scene);

    Texture2D* picture = TextureCache::getInstance().addImage(kPicture);
    if (!picture) return 1;
    TextureCache::getInstance().addTexture("preview/normals", normalMapOf(*picture));

    // Held in RefPtr until main returns, so both effects are still alive when the scene is drawn.
    RefPtr<EffectBlur> blur = EffectBlur::create(6, 6);
    RefPtr<EffectNormalMapped> lit = EffectNormalMapped::create("preview/normals");
    if (!blur || !lit) return 1;

    const char* captions[] = {"as it is", "EffectBlur (radius 6, 6 samples)",
                              "EffectNormalMapped (light upper left)"};
    for (int i = 0; i < 3; ++i) {
        // All three sprites share one texture; only the program state set below makes them differ.
        Sprite* sprite = Sprite::createWithTexture(picture);
        // Panel centres fall at x = 310, 930 and 1550. The picture sits 20 above the middle to
        // leave room for the caption beneath.
        sprite->setPosition({kPanelW * (i + 0.5f), kPanelH * 0.5f + 20});
        scene->addChild(sprite);
        if (i == 1) {
            sprite->setGLProgramState(blur->getGLProgramState());
            blur->setTarget(sprite);
        } else if (i == 2) {
            sprite->setGLProgramState(lit->getGLProgramState());
            lit->setTarget(sprite);
            const Size size = sprite->getContentSize();
            // The first two values are taken from the sprite's own size, so the light keeps its
            // place at the upper left if the picture's size changes.
            lit->setLightPos(size.width * 0.15f, size.height * 0.9f, 220);
            lit->setLightColor(Color4F{1.0f, 0.95f, 0.85f, 1.0f});
        }
        Label* caption = Label::createWithTTF(captions[i], "font/Arial.ttf", 24);
        caption->setPosition({kPanelW * (i + 0.5f), 22});
        scene->addChild(caption);
    }

    auto frame = SdlRenderer::createHeadless(width, height);
    frame->setDesignToFrame(director->getDesignToFrameTransform());
    frame->beginFrame({40, 44, 70, 255});
    director->drawScene(*frame);
    frame->endFrame();
    // A failed save ends with exit code 1, so the success line is printed only for a written file.
    if (!frame->savePNG(out)) return 1;
    std::printf("effects_preview: wrote %s\n", out.c_str());
    return 0;
}
