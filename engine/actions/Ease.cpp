/*
 * Keeps the clock in the wrapper: ActionEase takes over the inner action's duration and passes
 * eased progress straight to the inner update(), without using the inner step(). The named
 * variants only choose a curve, and their create() returns a plain ActionEase.
 */
#include "engine/actions/Ease.h"

#include "engine/actions/Easing.h"

namespace engine {

ActionEase* ActionEase::create(ActionInterval* action, Curve curve) {
    return createWithInit<ActionEase>(action, std::move(curve));
}

bool ActionEase::init(ActionInterval* action, Curve curve) {
    // An empty curve is refused because calling it in update() would throw.
    if (!action || !curve) return false;
    inner_ = action;
    curve_ = std::move(curve);
    return initWithDuration(action->getDuration());
}

void ActionEase::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    inner_->startWithTarget(target);
}

void ActionEase::stop() {
    inner_->stop();
    ActionInterval::stop();
}

void ActionEase::update(float t) {
    // The curve is used only strictly between 0 and 1, which keeps both ends exact. An
    // overshooting outer ease is cut off here: 1.1 arrives as 1.
    if (t <= 0) {
        inner_->update(0);
    } else {
        inner_->update(t >= 1 ? 1.0f : curve_(t));
    }
}

ActionEase* EaseSineIn::create(ActionInterval* a) { return ActionEase::create(a, easing::sineIn); }
ActionEase* EaseSineOut::create(ActionInterval* a) { return ActionEase::create(a, easing::sineOut); }
ActionEase* EaseSineInOut::create(ActionInterval* a) { return ActionEase::create(a, easing::sineInOut); }
ActionEase* EaseIn::create(ActionInterval* a, float rate) {
    // The rate is captured by value because the curve outlives this call.
    return ActionEase::create(a, [rate](float t) { return easing::easeIn(t, rate); });
}
ActionEase* EaseOut::create(ActionInterval* a, float rate) {
    return ActionEase::create(a, [rate](float t) { return easing::easeOut(t, rate); });
}
ActionEase* EaseInOut::create(ActionInterval* a, float rate) {
    return ActionEase::create(a, [rate](float t) { return easing::easeInOut(t, rate); });
}
ActionEase* EaseBackIn::create(ActionInterval* a) { return ActionEase::create(a, easing::backIn); }
ActionEase* EaseBackOut::create(ActionInterval* a) { return ActionEase::create(a, easing::backOut); }

}  // namespace engine
