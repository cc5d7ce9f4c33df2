/*
 * Maps the progress of the whole chain to seconds and walks through the parts until it meets one
 * that is still running. current_ and currentStarted_ record where the last update left off. A
 * part is started when its turn comes, so it sees the target as the earlier parts left it.
 */
#include "engine/actions/Sequence.h"

#include <algorithm>

namespace engine {

Sequence* Sequence::createWithVector(const std::vector<FiniteTimeAction*>& actions) {
    return createWithInit<Sequence>(actions);
}

bool Sequence::init(const std::vector<FiniteTimeAction*>& actions) {
    double total = 0;
    for (FiniteTimeAction* a : actions) {
        // A skipped null adds to neither list, so parts_ and ends_ keep matching indices.
        if (!a) continue;
        parts_.emplace_back(a);
        total += a->getDuration();
        ends_.push_back(total);
    }
    return initWithDuration(static_cast<float>(total));
}

void Sequence::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    current_ = 0;
    currentStarted_ = false;
}

void Sequence::stop() {
    if (currentStarted_ && current_ < parts_.size()) parts_[current_]->stop();
    currentStarted_ = false;
    ActionInterval::stop();
}

void Sequence::update(float progress) {
    const double now = progress >= 1 ? getDuration() : progress * static_cast<double>(getDuration());
    Node* target = target_;
    while (current_ < parts_.size()) {
        FiniteTimeAction* part = parts_[current_].get();
        if (!currentStarted_) {
            part->startWithTarget(target);
            currentStarted_ = true;
        }
        const double start = current_ == 0 ? 0 : ends_[current_ - 1];
        const double end = ends_[current_];
        // Parts of 1, 0 and 2 s end at 1, 1 and 3. Progress 0.5 gives now = 1.5, so the first two
        // finish in this call and the third gets (1.5 - 1) / 2 = 0.25. At progress 1 the remaining
        // parts finish, whatever rounding did to the total.
        if (progress >= 1 || now + kTimeEpsilon >= end) {
            part->update(1.0f);
            // A part (a call-back, RemoveSelf) may have stopped this sequence.
            if (!target_) return;
            part->stop();
            ++current_;
            currentStarted_ = false;
            continue;
        }
        const double span = end - start;
        // now may lie up to kTimeEpsilon before start, which the clamp turns into 0.
        part->update(static_cast<float>(std::clamp((now - start) / span, 0.0, 1.0)));
        return;
    }
}

Sequence* Sequence::clone() const {
    std::vector<FiniteTimeAction*> copies;
    for (auto& p : parts_) copies.push_back(p->clone());
    return createWithVector(copies);
}

}  // namespace engine
