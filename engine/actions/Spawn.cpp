/*
 * Starts its parts in the same call and gives each one progress measured against its own duration.
 * finished_ holds one flag per part from start to stop; it keeps a part that ended early from
 * being updated or stopped again while longer ones go on.
 */
#include "engine/actions/Spawn.h"

#include <algorithm>

namespace engine {

Spawn* Spawn::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Spawn>(actions);
}

bool Spawn::init(const std::vector<FiniteTimeAction*>& actions) {
    float longest = 0;
    for (FiniteTimeAction* a : actions) {
        if (!a) continue;
        parts_.emplace_back(a);
        longest = std::max(longest, a->getDuration());
    }
    return initWithDuration(longest);
}

void Spawn::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    finished_.assign(parts_.size(), false);
    for (auto& p : parts_) p->startWithTarget(target);
}

void Spawn::stop() {
    for (size_t i = 0; i < finished_.size(); ++i)
        if (!finished_[i]) parts_[i]->stop();
    finished_.clear();
    ActionInterval::stop();
}

void Spawn::update(float progress) {
    const double now = progress >= 1 ? getDuration() : progress * static_cast<double>(getDuration());
    for (size_t i = 0; i < parts_.size(); ++i) {
        if (finished_[i]) continue;
        FiniteTimeAction* part = parts_[i].get();
        const double d = part->getDuration();
        // With parts of 1 and 4 s, progress 0.5 gives now = 2: the first gets 1.0 and is stopped,
        // the second gets 2 / 4 = 0.5. A zero-length part ends here, so d is not 0 in the
        // division.
        if (progress >= 1 || now + kTimeEpsilon >= d) {
            finished_[i] = true;
            part->update(1.0f);
            if (!target_) return;
            part->stop();
        } else {
            part->update(static_cast<float>(now / d));
        }
        // A part's update can stop this action, and stop() empties finished_, so going on would
        // index an empty vector.
        if (!target_) return;
    }
}

Spawn* Spawn::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& p : parts_) copies.push_back(p->clone());
    return createWithVector(copies);
}

}  // namespace engine
