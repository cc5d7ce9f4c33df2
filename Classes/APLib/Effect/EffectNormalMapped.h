#pragma once
// Lights a flat sprite from a normal map: each pixel is lit by how directly it faces a point light
// placed in the sprite's local space (points, origin at the bottom left, z towards the viewer).
// The light's position and colour reach the shader only through setLightPos and setLightColor.

#include <string>

#include "APLib/Effect/Effect.h"

class EffectNormalMapped : public Effect {
  public:
    static EffectNormalMapped* create();
    // With the normal map loaded as initNormalMap does.
    static EffectNormalMapped* create(const std::string& normalMapFileName);
    bool init();
    // Loads the picture through the texture cache and binds it to "u_normalMap".
    bool initNormalMap(const std::string& normalMapFileName);

    // Remembers the sprite; sets "u_kBump" and "u_contentSize".
    void setTarget(engine::Sprite* sprite) override;
    engine::Sprite* getTarget() const { return sprite_.get(); }

    // How strongly the normal map's slopes show (2 after init).
    void setKBump(float value);
    float getKBump() const { return kBump_; }
    // Local-space position of the light.
    void setLightPos(float x, float y, float z);
    // Red, green and blue are used; alpha is kept.
    void setLightColor(const engine::Color4F& color);
    const engine::Color4F& getLightColor() const { return lightColor_; }

  private:
    float lightPos_[3] = {0, 0, 0};
    engine::Color4F lightColor_{1, 1, 1, 1};
    float kBump_ = 2.0f;
    engine::RefPtr<engine::Sprite> sprite_;
};
