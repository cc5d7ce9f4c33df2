/*
 * Implements the actions that change a node's position, scale, opacity, rotation or visibility
 * over time. Each one stores its goal in init, reads the node's current state in startWithTarget,
 * and computes the new state from progress in update(). Starting must therefore come before
 * updating, and a restarted action begins from wherever the node is by then. After stop() the
 * target is null and update() does nothing. Apart from Blink, progress is not limited to 0..1, so
 * an overshooting ease can carry a value past its goal.
 */
#include <algorithm>
#include <cmath>

#include "engine/actions/Blink.h"
#include "engine/actions/Fade.h"
#include "engine/actions/Move.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Scale.h"
#include "engine/scene/Node.h"

namespace engine {

// --- Move ---------------------------------------------------------------------------------------

MoveBy* MoveBy::create(float duration, const Vec2& delta) { return createWithInit<MoveBy>(duration, delta); }

bool MoveBy::init(float duration, const Vec2& delta) {
    delta_ = delta;
    return initWithDuration(duration);
}

void MoveBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    // Both start equal, so the first update sees only movement made after this point.
    start_ = previous_ = target->getPosition();
}

void MoveBy::update(float t) {
    if (!target_) return;
    // Whatever else moved the target since the last frame is kept, so simultaneous moves add up.
    Vec2 current = target_->getPosition();
    // With start 0 and delta 100, t = 0.5 writes 50. If another action then moves the node to 60,
    // start becomes 10, and t = 0.6 writes 70.
    start_ += current - previous_;
    Vec2 next = start_ + delta_ * t;
    target_->setPosition(next);
    previous_ = next;
}

MoveTo* MoveTo::create(float duration, const Vec2& position) {
    return createWithInit<MoveTo>(duration, position);
}

bool MoveTo::init(float duration, const Vec2& position) {
    end_ = position;
    return initWithDuration(duration);
}

void MoveTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getPosition();
}

void MoveTo::update(float t) {
    if (!target_) return;
    // The end value is assigned directly because start + (end - start) may round to something
    // else. Unlike MoveBy, this overwrites any other movement of the node.
    target_->setPosition(t == 1 ? end_ : start_ + (end_ - start_) * t);
}

// --- Scale --------------------------------------------------------------------------------------

ScaleTo* ScaleTo::create(float duration, float scale) { return create(duration, scale, scale); }

ScaleTo* ScaleTo::create(float duration, float scaleX, float scaleY) {
    return createWithInit<ScaleTo>(duration, scaleX, scaleY);
}

bool ScaleTo::init(float duration, float scaleX, float scaleY) {
    endX_ = scaleX;
    endY_ = scaleY;
    return initWithDuration(duration);
}

void ScaleTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    startX_ = target->getScaleX();
    startY_ = target->getScaleY();
}

void ScaleTo::update(float t) {
    if (!target_) return;
    if (t == 1) {
        target_->setScale(endX_, endY_);
    } else {
        target_->setScale(startX_ + (endX_ - startX_) * t, startY_ + (endY_ - startY_) * t);
    }
}

ScaleBy* ScaleBy::create(float duration, float factor) { return create(duration, factor, factor); }

ScaleBy* ScaleBy::create(float duration, float factorX, float factorY) {
    return createWithInit<ScaleBy>(duration, factorX, factorY);
}

bool ScaleBy::init(float duration, float factorX, float factorY) {
    factorX_ = factorX;
    factorY_ = factorY;
    // The end scale of 1 is only a placeholder until startWithTarget knows the node's scale.
    return ScaleTo::init(duration, 1, 1);
}

void ScaleBy::startWithTarget(Node* target) {
    ScaleTo::startWithTarget(target);
    // The base call must come first, as it reads the start scale: a node at 2 with factor 1.5 ends
    // at 3. Restarting multiplies again from the scale reached.
    endX_ = startX_ * factorX_;
    endY_ = startY_ * factorY_;
}

// --- Fade ---------------------------------------------------------------------------------------

FadeTo* FadeTo::create(float duration, uint8_t opacity) { return createWithInit<FadeTo>(duration, opacity); }

bool FadeTo::init(float duration, uint8_t opacity) {
    to_ = opacity;
    return initWithDuration(duration);
}

void FadeTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    from_ = target->getOpacity();
}

void FadeTo::update(float t) {
    if (!target_) return;
    float value = from_ + (static_cast<float>(to_) - from_) * t;
    // Clamping comes before narrowing because an overshooting ease can leave the byte range: from
    // 0 to 255 at t = 1.1 gives about 280, which would wrap round to a low opacity.
    target_->setOpacity(static_cast<uint8_t>(std::clamp(std::lround(value), 0L, 255L)));
}

FadeIn* FadeIn::create(float duration) { return createWithInit<FadeIn>(duration); }
FadeOut* FadeOut::create(float duration) { return createWithInit<FadeOut>(duration); }

// --- Rotate -------------------------------------------------------------------------------------

RotateTo* RotateTo::create(float duration, float degrees) {
    return createWithInit<RotateTo>(duration, degrees);
}

bool RotateTo::init(float duration, float degrees) {
    to_ = degrees;
    return initWithDuration(duration);
}

void RotateTo::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
    // Turn the short way; the end angle equals the asked one up to whole turns.
    float diff = std::fmod(to_ - start_, 360.0f);
    // From 350 to 10 the difference is -340, which becomes 20, so the node turns forward to 370
    // instead of back through 340 degrees. A difference of exactly 180 keeps its sign.
    if (diff > 180) diff -= 360;
    if (diff < -180) diff += 360;
    end_ = start_ + diff;
    // When no whole turn separates the two angles, this drops the rounding error left by the
    // subtraction and addition.
    if (std::fabs(end_ - to_) < 1e-3f) end_ = to_;
}

void RotateTo::update(float t) {
    if (!target_) return;
    target_->setRotation(t == 1 ? end_ : start_ + (end_ - start_) * t);
}

RotateBy* RotateBy::create(float duration, float degrees) {
    return createWithInit<RotateBy>(duration, degrees);
}

bool RotateBy::init(float duration, float degrees) {
    by_ = degrees;
    return initWithDuration(duration);
}

void RotateBy::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    start_ = target->getRotation();
}

void RotateBy::update(float t) {
    // The angle is always computed from the start, so rotation applied by anything else in the
    // meantime is overwritten, unlike in MoveBy.
    if (target_) target_->setRotation(start_ + by_ * t);
}

// --- Blink --------------------------------------------------------------------------------------

Blink* Blink::create(float duration, int times) { return createWithInit<Blink>(duration, times); }

bool Blink::init(float duration, int times) {
    // At least one blink keeps the slice division in update() away from zero.
    times_ = std::max(1, times);
    return initWithDuration(duration);
}

void Blink::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    originalVisible_ = target->isVisible();
}

void Blink::stop() {
    // A blink removed in a hidden half must not leave the node hidden. This has to run before the
    // base stop(), which clears the target.
    if (target_) target_->setVisible(originalVisible_);
    ActionInterval::stop();
}

void Blink::update(float t) {
    if (!target_) return;
    if (t >= 1) {
        target_->setVisible(originalVisible_);
        return;
    }
    // The tolerance keeps frames that fall exactly on a slice boundary on the boundary's far side.
    double slice = 1.0 / times_;
    // With 2 blinks a slice is 0.5: t = 0.25 lands just past the middle and shows the node, while
    // t = 0.5 wraps to nearly 0 and hides it.
    double within = std::fmod(static_cast<double>(t) + 1e-6, slice);
    target_->setVisible(within >= slice / 2);
}

}  // namespace engine
