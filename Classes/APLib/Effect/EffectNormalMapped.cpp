/*
 * Feeds a normal-mapping shader its uniforms. init has to succeed first, because the later calls
 * go through the program state and skip the upload when there is none. Bump strength is stored and
 * sent again by setTarget, whereas light position and colour are sent only at the moment they are
 * set.
 */
#include "APLib/Effect/EffectNormalMapped.h"

#include "engine/render/TextureCache.h"

using namespace engine;

EffectNormalMapped* EffectNormalMapped::create() { return createWithInit<EffectNormalMapped>(); }

EffectNormalMapped* EffectNormalMapped::create(const std::string& normalMapFileName) {
    EffectNormalMapped* e = create();
    // A map that fails to load does not fail creation: the caller still gets the effect, with no
    // map bound by this call.
    if (e) e->initNormalMap(normalMapFileName);
    return e;
}

bool EffectNormalMapped::init() {
    if (!initGLProgramState("Shaders3D/Normal.frag")) return false;
    kBump_ = 2.0f;
    return true;
}

bool EffectNormalMapped::initNormalMap(const std::string& normalMapFileName) {
    ShaderProgramState* state = getGLProgramState();
    Texture2D* map = TextureCache::getInstance().addImage(normalMapFileName);
    if (!state || !map) return false;
    state->setUniformTexture("u_normalMap", map);
    return true;
}

void EffectNormalMapped::setTarget(Sprite* sprite) {
    // Assigned before the check, so a null sprite clears the remembered one although no uniform is
    // sent.
    sprite_ = sprite;
    ShaderProgramState* state = getGLProgramState();
    if (!state || !sprite) return;
    state->setUniformFloat("u_kBump", kBump_);
    const Size size = sprite->getContentSize();
    state->setUniformVec2("u_contentSize", Vec2(size.width, size.height));
}

void EffectNormalMapped::setKBump(float value) {
    kBump_ = value;
    if (ShaderProgramState* state = getGLProgramState()) state->setUniformFloat("u_kBump", kBump_);
}

void EffectNormalMapped::setLightPos(float x, float y, float z) {
    lightPos_[0] = x, lightPos_[1] = y, lightPos_[2] = z;
    if (ShaderProgramState* state = getGLProgramState())
        state->setUniformVec4("u_lightPosInLocalSpace", x, y, z, 1);
}

void EffectNormalMapped::setLightColor(const Color4F& color) {
    lightColor_ = color;
    if (ShaderProgramState* state = getGLProgramState())
        state->setUniformVec3("u_diffuseL", color.r, color.g, color.b);
}
