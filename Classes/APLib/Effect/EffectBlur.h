#pragma once
// Blurs a sprite: a weighted average of (2·sampleNum + 1)² samples spread over blurRadius pixels.

#include "APLib/Effect/Effect.h"

class EffectBlur : public Effect {
  public:
    static EffectBlur* create(float blurRadius = 10.0f, float sampleNum = 5.0f);
    bool init(float blurRadius, float sampleNum);

    // Both take effect at the next setTarget.
    void setBlurRadius(float radius) { blurRadius_ = radius; }
    void setBlurSampleNum(float samples) { blurSampleNum_ = samples; }
    float getBlurRadius() const { return blurRadius_; }
    float getBlurSampleNum() const { return blurSampleNum_; }

    // "resolution" from the sprite's texture, "blurRadius" and "sampleNum".
    void setTarget(engine::Sprite* sprite) override;

  private:
    float blurRadius_ = 0;
    float blurSampleNum_ = 0;
};
