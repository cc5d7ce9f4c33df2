#pragma once
// Scene tests on the real offscreen GL context: pictures made pixel by pixel, drawn through a program
// state, and read back exactly as the sprite would show them.

#include <SDL.h>

#include <functional>

#include "engine/render/Texture2D.h"
#include "engine/shader/ShaderProgramState.h"
#include "engine/support/RenderFixtures.h"

namespace shadertest {

// A w×h picture whose pixel (x, y), top row first, is paint(x, y).
inline engine::Texture2D* makePicture(int w, int h, const std::function<engine::Color4B(int, int)>& paint) {
    engine::Texture2D* t = engine::Texture2D::createEmpty(w, h);
    SDL_Surface* s = t->getSurface();
    for (int y = 0; y < h; ++y) {
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < w; ++x) {
            engine::Color4B c = paint(x, y);
            row[x] = uint32_t(c.a) << 24 | uint32_t(c.r) << 16 | uint32_t(c.g) << 8 | c.b;
        }
    }
    t->markDirty();
    return t;
}

// Straight from the offscreen pass, as a sprite showing the whole picture gets it.
inline engine::Texture2D* shade(engine::ShaderProgramState* state, engine::Texture2D* picture,
                                engine::ShadedPicture& cache) {
    return state->shadePicture(picture, engine::Rect(engine::Vec2(), picture->getContentSize()), cache);
}

}  // namespace shadertest
