/*
 * Two interval actions that share one update: ScaleBy inherits it, with the start and end fields,
 * from ScaleTo and overrides startWithTarget.
 */
#pragma once
// ScaleTo scales the target to a factor (uniform or per axis); ScaleBy multiplies its scale.

#include "engine/actions/Action.h"

namespace engine {

class ScaleTo : public ActionInterval {
public:
    static ScaleTo* create(float duration, float scale);
    static ScaleTo* create(float duration, float scaleX, float scaleY);
    // Takes both axes, so the single-scale create has to pass its value for each.
    bool init(float duration, float scaleX, float scaleY);
    void startWithTarget(Node* target) override;
    void update(float progress) override;
    ScaleTo* clone() const override { return create(getDuration(), endX_, endY_); }

protected:
    float startX_ = 1, startY_ = 1, endX_ = 1, endY_ = 1;
};

class ScaleBy : public ScaleTo {
public:
    static ScaleBy* create(float duration, float factor);
    static ScaleBy* create(float duration, float factorX, float factorY);
    bool init(float duration, float factorX, float factorY);
    void startWithTarget(Node* target) override;
    // Hands on the factors, not endX_ and endY_; the inherited clone would yield a ScaleTo aimed
    // at a fixed scale.
    ScaleBy* clone() const override { return create(getDuration(), factorX_, factorY_); }

private:
    float factorX_ = 1, factorY_ = 1;
};

}  // namespace engine
