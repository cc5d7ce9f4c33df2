#pragma once
// MoveBy moves the target by an offset (several at once add up); MoveTo moves it to a point and
// ends exactly there.

#include "engine/actions/Action.h"
#include "engine/base/Types.h"

namespace engine {

class MoveBy : public ActionInterval {
public:
    static MoveBy* create(float duration, const Vec2& delta);
    bool init(float duration, const Vec2& delta);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    MoveBy* clone() const override { return create(getDuration(), delta_); }

private:
    Vec2 delta_, start_, previous_;
};

class MoveTo : public ActionInterval {
public:
    static MoveTo* create(float duration, const Vec2& position);
    bool init(float duration, const Vec2& position);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    MoveTo* clone() const override { return create(getDuration(), end_); }

private:
    Vec2 end_, start_;
};

}  // namespace engine
