#pragma once
// RotateTo turns the target to an angle the short way round; RotateBy turns it by an angle.
// Degrees, clockwise.

#include "engine/actions/Action.h"

namespace engine {

class RotateTo : public ActionInterval {
public:
    static RotateTo* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateTo* clone() const override { return create(getDuration(), to_); }

private:
    float to_ = 0, start_ = 0, end_ = 0;
};

class RotateBy : public ActionInterval {
public:
    static RotateBy* create(float duration, float degrees);
    bool init(float duration, float degrees);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    RotateBy* clone() const override { return create(getDuration(), by_); }

private:
    float by_ = 0, start_ = 0;
};

}  // namespace engine
