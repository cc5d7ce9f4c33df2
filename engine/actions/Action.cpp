/*
 * Turns frame times into update() calls: startWithTarget rewinds the action, step advances it, and
 * the step that ends it sends 1 once, after which further steps do nothing until the next start.
 */
#include "engine/actions/Action.h"

#include <algorithm>

namespace engine {

void Action::startWithTarget(Node* target) {
    target_ = target;
    originalTarget_ = target;
}

void Action::stop() { target_ = nullptr; }

bool ActionInterval::initWithDuration(float duration) {
    setDuration(std::max(0.0f, duration));
    return true;
}

void ActionInterval::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    elapsed_ = 0;
    done_ = false;
}

void ActionInterval::step(float dt) {
    if (done_) return;
    elapsed_ += dt;
    // A zero duration ends here on the first step, before the division below.
    if (elapsed_ + kTimeEpsilon >= duration_) {
        done_ = true;
        update(1.0f);
        return;
    }
    update(static_cast<float>(std::clamp(elapsed_ / duration_, 0.0, 1.0)));
}

void ActionInstant::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    done_ = false;
}

void ActionInstant::step(float dt) {
    if (done_) return;
    done_ = true;
    update(1.0f);
}

}  // namespace engine
