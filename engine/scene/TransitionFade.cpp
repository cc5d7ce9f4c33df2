/*
 * Draws one of two scenes under a colour layer whose opacity rises and then falls. onEnter()
 * queues the whole effect as one action sequence on that layer: fade in, switch scenes, fade out,
 * finish().
 */
#include "engine/scene/TransitionFade.h"

#include "engine/actions/CallFunc.h"
#include "engine/base/DrawGeneration.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Sequence.h"
#include "engine/scene/Layer.h"

namespace engine {

TransitionFade* TransitionFade::create(float duration, Scene* scene) {
    return create(duration, scene, Color3B::BLACK);
}

TransitionFade* TransitionFade::create(float duration, Scene* scene, const Color3B& color) {
    return createWithInit<TransitionFade>(duration, scene, color);
}

bool TransitionFade::init(float duration, Scene* scene, const Color3B& color) {
    if (!initWithDuration(duration, scene)) return false;
    overlay_ = LayerColor::create(Color4B(color, 0), getContentSize().width, getContentSize().height);
    addChild(overlay_, 0);
    return true;
}

void TransitionFade::onEnter() {
    TransitionScene::onEnter();
    float half = getDuration() / 2;
    // The switch sits between the fades, when the layer hides the scene beneath; with duration 1
    // it comes after 0.5 s.
    overlay_->runAction(Sequence::create(FadeIn::create(half), CallFunc::create([this] {
                                                showIn_ = true;
                                                DrawGeneration::bump();
                                            }),
                                         FadeOut::create(half), CallFunc::create([this] { finish(); })));
}

void TransitionFade::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    Scene* shown = showIn_ ? inScene_.get() : outScene_.get();
    if (shown) shown->visit(renderer, parentToWorld);
    // The two scenes are not children of the transition, so they are visited by hand; the overlay
    // is a child and lands on top because this call comes last.
    Scene::visit(renderer, parentToWorld);
}

}  // namespace engine
