/*
 * Loads a blur shader and keeps two settings as plain fields; they reach the shader only when
 * setTarget copies them, along with the texture's pixel size.
 */
#include "APLib/Effect/EffectBlur.h"

using namespace engine;

EffectBlur* EffectBlur::create(float blurRadius, float sampleNum) {
    return createWithInit<EffectBlur>(blurRadius, sampleNum);
}

bool EffectBlur::init(float blurRadius, float sampleNum) {
    if (!initGLProgramState("Shaders/example_Blur.fsh")) return false;
    blurRadius_ = blurRadius;
    blurSampleNum_ = sampleNum;
    return true;
}

void EffectBlur::setTarget(Sprite* sprite) {
    ShaderProgramState* state = getGLProgramState();
    // Without a texture there is no resolution to send, so the uniforms are left as they were.
    if (!state || !sprite || !sprite->getTexture()) return;
    const Texture2D* t = sprite->getTexture();
    state->setUniformVec2("resolution", Vec2(float(t->getPixelsWide()), float(t->getPixelsHigh())));
    state->setUniformFloat("blurRadius", blurRadius_);
    state->setUniformFloat("sampleNum", blurSampleNum_);
}
