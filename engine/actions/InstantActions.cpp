/*
 * Puts the effect of each instant action in update(), whatever progress it is given, so a
 * composite that drives its parts by progress triggers it too. DelayTime is only created here,
 * since its waiting comes wholly from ActionInterval.
 */
#include "engine/actions/InstantActions.h"

#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {

DelayTime* DelayTime::create(float duration) { return createWithInit<DelayTime>(duration); }

CallFunc* CallFunc::create(std::function<void()> callback) {
    return createWithInit<CallFunc>(std::move(callback));
}

bool CallFunc::init(std::function<void()> callback) {
    callback_ = std::move(callback);
    return true;
}

void CallFunc::update(float) {
    // An empty callback is accepted and makes the action do nothing.
    if (callback_) callback_();
}

CallFuncN* CallFuncN::create(std::function<void(Node*)> callback) {
    return createWithInit<CallFuncN>(std::move(callback));
}

bool CallFuncN::init(std::function<void(Node*)> callback) {
    callback_ = std::move(callback);
    return true;
}

void CallFuncN::update(float) {
    // After stop() the target is null, and the callback is then skipped rather than given a null
    // node.
    if (callback_ && target_) callback_(target_);
}

Show* Show::create() { return createWithInit<Show>(); }
void Show::update(float) {
    if (target_) target_->setVisible(true);
}

Hide* Hide::create() { return createWithInit<Hide>(); }
void Hide::update(float) {
    if (target_) target_->setVisible(false);
}

ToggleVisibility* ToggleVisibility::create() { return createWithInit<ToggleVisibility>(); }
void ToggleVisibility::update(float) {
    // Visibility is read when the action runs, so two toggles in a row cancel out.
    if (target_) target_->setVisible(!target_->isVisible());
}

RemoveSelf* RemoveSelf::create(bool cleanup) { return createWithInit<RemoveSelf>(cleanup); }
void RemoveSelf::update(float) {
    if (target_) target_->removeFromParentAndCleanup(cleanup_);
}

}  // namespace engine
