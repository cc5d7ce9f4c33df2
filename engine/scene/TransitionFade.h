#pragma once
// Fades the old scene out to a colour (black by default) over the first half of the duration, then
// the new scene in from it over the second half.

#include "engine/scene/TransitionScene.h"

namespace engine {

class LayerColor;

class TransitionFade : public TransitionScene {
public:
    static TransitionFade* create(float duration, Scene* scene);
    static TransitionFade* create(float duration, Scene* scene, const Color3B& color);
    bool init(float duration, Scene* scene, const Color3B& color);

    void onEnter() override;
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    // Whether the second half (the new scene showing) has begun.
    bool isShowingInScene() const { return showIn_; }

private:
    LayerColor* overlay_ = nullptr;  // child
    bool showIn_ = false;
};

}  // namespace engine
