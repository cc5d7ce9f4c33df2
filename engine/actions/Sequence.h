#pragma once
// Runs actions one after another. The time left over when a part ends in the middle of a frame goes
// to the next part in that same frame, so a chain of delays and call-backs lands on exact frames.

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Sequence : public ActionInterval {
public:
    // Sequence::create(a, b, c) (a trailing nullptr is allowed and ignored).
    template <class... Actions>
    static Sequence* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Sequence* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Sequence* clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<double> ends_;  // cumulative end time of each part
    size_t current_ = 0;        // the part running now
    bool currentStarted_ = false;
};

}  // namespace engine
