/*
 * Plays one wrapped action repeatedly, either for a fixed number of rounds or without end. The
 * counted form turns its progress into seconds and works out which round that falls in, so one
 * long frame can finish several rounds; the endless form steps the inner action with frame time
 * and restarts it when done. Both reuse a single inner action, which is stopped before it starts
 * again.
 */
#include "engine/actions/Repeat.h"

#include <algorithm>

namespace engine {

Repeat* Repeat::create(FiniteTimeAction* action, unsigned times) {
    return createWithInit<Repeat>(action, times);
}

bool Repeat::init(FiniteTimeAction* action, unsigned times) {
    if (!action) return false;
    inner_ = action;
    times_ = times;
    return initWithDuration(static_cast<float>(static_cast<double>(action->getDuration()) * times));
}

void Repeat::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    completed_ = 0;
    innerStarted_ = false;
}

void Repeat::stop() {
    // Between rounds the inner action is already stopped; innerStarted_ keeps it from being
    // stopped twice.
    if (innerStarted_) inner_->stop();
    innerStarted_ = false;
    ActionInterval::stop();
}

void Repeat::update(float progress) {
    const double round = inner_->getDuration();
    const double now = progress >= 1 ? getDuration() : progress * static_cast<double>(getDuration());
    Node* target = target_;
    while (completed_ < times_) {
        if (!innerStarted_) {
            inner_->startWithTarget(target);
            innerStarted_ = true;
        }
        const double end = round * (completed_ + 1);
        // With a 2 s inner action, 3 times, progress 0.75 gives now = 4.5: the rounds ending at 2
        // and 4 finish here, and the third gets (4.5 - 4) / 2 = 0.25. A zero-length round ends
        // here too, so the division below never sees round = 0.
        if (progress >= 1 || now + kTimeEpsilon >= end) {
            inner_->update(1.0f);
            // The inner action may have stopped this one, and stop() has then stopped the inner
            // action too.
            if (!target_) return;
            inner_->stop();
            innerStarted_ = false;
            ++completed_;
            continue;
        }
        inner_->update(static_cast<float>(std::clamp((now - round * completed_) / round, 0.0, 1.0)));
        return;
    }
}

Repeat* Repeat::clone() const { return create(inner_->clone(), times_); }

RepeatForever* RepeatForever::create(ActionInterval* action) { return createWithInit<RepeatForever>(action); }

bool RepeatForever::init(ActionInterval* action) {
    if (!action) return false;
    inner_ = action;
    return true;
}

void RepeatForever::startWithTarget(Node* target) {
    Action::startWithTarget(target);
    inner_->startWithTarget(target);
}

void RepeatForever::stop() {
    inner_->stop();
    Action::stop();
}

void RepeatForever::step(float dt) {
    inner_->step(dt);
    if (!target_ || !inner_->isDone()) return;
    // Start the next round with the time the last one overran. A zero-length round runs once per frame.
    double over = inner_->getElapsed() - inner_->getDuration();
    Node* target = target_;
    inner_->stop();
    inner_->startWithTarget(target);
    if (inner_->getDuration() > 0 && over > ActionInterval::kTimeEpsilon)
        inner_->step(static_cast<float>(over));
}

RepeatForever* RepeatForever::clone() const { return create(inner_->clone()); }

}  // namespace engine
