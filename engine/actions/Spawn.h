#pragma once
// Runs actions together; it lasts as long as its longest part, and each shorter part ends on its
// end value in the frame its own time runs out.

#include <cstddef>
#include <vector>

#include "engine/actions/Action.h"

namespace engine {

class Spawn : public ActionInterval {
public:
    // Spawn::create(a, b) (a trailing nullptr is allowed and ignored).
    template <class... Actions>
    static Spawn* create(Actions... actions) {
        return createWithVector({static_cast<FiniteTimeAction*>(actions)...});
    }
    static Spawn* createWithVector(const std::vector<FiniteTimeAction*>& actions);
    bool init(const std::vector<FiniteTimeAction*>& actions);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Spawn* clone() const override;

private:
    std::vector<RefPtr<FiniteTimeAction>> parts_;
    std::vector<bool> finished_;
};

}  // namespace engine
