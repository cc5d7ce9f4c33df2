#pragma once
// Blinks the target: each of `times` equal slices of the duration shows it hidden for the first half
// and visible for the second; at the end the target has the visibility it had at the start.

#include "engine/actions/Action.h"

namespace engine {

class Blink : public ActionInterval {
public:
    static Blink* create(float duration, int times);
    bool init(float duration, int times);
    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    Blink* clone() const override { return create(getDuration(), times_); }

private:
    int times_ = 1;
    bool originalVisible_ = true;
};

}  // namespace engine
