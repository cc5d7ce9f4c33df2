#pragma once
// Does nothing for a while; the usual first step of a timed chain.

#include "engine/actions/Action.h"

namespace engine {

class DelayTime : public ActionInterval {
public:
    static DelayTime* create(float duration);
    bool init(float duration) { return initWithDuration(duration); }
    DelayTime* clone() const override { return create(getDuration()); }
};

}  // namespace engine
