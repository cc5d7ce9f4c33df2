#pragma once
// FadeTo changes the target's opacity to a value; FadeIn goes to fully opaque and FadeOut to fully
// transparent, both from the opacity the target has when they start.

#include <cstdint>

#include "engine/actions/Action.h"

namespace engine {

class FadeTo : public ActionInterval {
public:
    static FadeTo* create(float duration, uint8_t opacity);
    bool init(float duration, uint8_t opacity);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    FadeTo* clone() const override { return create(getDuration(), to_); }

protected:
    uint8_t from_ = 255, to_ = 255;
};

class FadeIn : public FadeTo {
public:
    static FadeIn* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 255); }
    FadeIn* clone() const override { return create(getDuration()); }
};

class FadeOut : public FadeTo {
public:
    static FadeOut* create(float duration);
    bool init(float duration) { return FadeTo::init(duration, 0); }
    FadeOut* clone() const override { return create(getDuration()); }
};

}  // namespace engine
