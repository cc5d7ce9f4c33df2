/*
 * Scrolls by moving one inner node, whose y is the offset; setOffsetY() makes every move, so that
 * child visibility and onScrolled() stay in step with it. A touch, direct or handed over by a
 * child widget, runs through startDrag(), dragTo() and release(), and release() turns the recent
 * finger samples into velocity_. While no finger is down, update() uses up that velocity first and
 * then springs an overpulled view back. clock_ is advanced by update() and gives the samples their
 * times.
 */
#include "engine/ui/ScrollView.h"

#include <algorithm>
#include <cmath>

#include "engine/events/Touch.h"
#include "engine/ui/ClippingRenderer.h"

namespace engine {

namespace {
constexpr float kSpringRate = 12;      // 1/s: how fast an overpulled view returns
constexpr float kDeceleration = 2.5f;  // 1/s: exponential slow-down of a flick
constexpr float kStopSpeed = 15;       // points/s below which gliding stops
constexpr float kMaxSpeed = 6000;      // points/s
constexpr float kOverpullResistance = 0.5f;
constexpr float kSampleWindow = 0.1f;  // seconds of finger motion used for the flick speed
}  // namespace

ScrollView* ScrollView::create() { return createWithInit<ScrollView>(); }

bool ScrollView::init() {
    if (!Widget::init()) return false;
    setAnchorPoint(Vec2(0, 0));
    inner_ = Node::create();
    inner_->setAnchorPoint(Vec2(0, 0));
    // Must be the base version: this class's addChild() would by now try to put inner_ into
    // itself.
    Widget::addChild(inner_, 0, -1);
    setTouchEnabled(true);
    scheduleUpdate();
    return true;
}

void ScrollView::onEnter() {
    Widget::onEnter();
    // Again after a clean-up, which drops every timer.
    scheduleUpdate();
    updateChildrenVisibility();
}

void ScrollView::onExit() {
    // A drag cut off by leaving the screen must not block the next one.
    dragging_ = false;
    samples_.clear();
    Widget::onExit();
}

void ScrollView::addChild(Node* child, int z, int tag) {
    // Until init() has created inner_, children go to the view itself.
    if (!inner_) return Widget::addChild(child, z, tag);
    inner_->addChild(child, z, tag);
}

void ScrollView::addChild(Node* child, int z, const std::string& name) {
    if (!inner_) return Widget::addChild(child, z, name);
    inner_->addChild(child, z, name);
}

void ScrollView::setContentSize(const Size& size) {
    Widget::setContentSize(size);
    // Applies the current inner size again, so that the container still fills a view that grew and
    // the offset is fitted to the new range.
    if (inner_) setInnerContainerSize(inner_->getContentSize());
}

void ScrollView::setInnerContainerSize(const Size& size) {
    const Size& view = getContentSize();
    Size s(std::max(size.width, view.width), std::max(size.height, view.height));
    // Keep the content's top edge where it was (a new list shows its first rows).
    float top = inner_->getPositionY() + inner_->getContentSize().height;
    // A container without height has no top edge to keep, so it starts at the top: view 300 and
    // content 1000 give -700. Later, at offset -500, the top is at 500, and growing to 1200 gives
    // 500 - 1200 = -700.
    bool fresh = inner_->getContentSize().height == 0;
    inner_->setContentSize(s);
    setOffsetY(fresh ? view.height - s.height : std::clamp(top - s.height, getMinOffsetY(), 0.0f));
}

const Size& ScrollView::getInnerContainerSize() const { return inner_->getContentSize(); }
float ScrollView::getInnerContainerPositionY() const { return inner_->getPositionY(); }
float ScrollView::getMinOffsetY() const {
    // The result is never positive; content no taller than the view gives 0, which leaves no room
    // to scroll.
    return std::min(0.0f, getContentSize().height - inner_->getContentSize().height);
}

void ScrollView::jumpToTop() {
    velocity_ = 0;
    setOffsetY(getMinOffsetY());
}

void ScrollView::jumpToBottom() {
    velocity_ = 0;
    setOffsetY(0);
}

bool ScrollView::isAutoScrolling() const {
    float y = inner_->getPositionY();
    // A view resting past an end counts as moving even at zero velocity, because the spring in
    // update() still has to bring it back.
    return !dragging_ && (velocity_ != 0 || y < getMinOffsetY() || y > getMaxOffsetY());
}

void ScrollView::setOffsetY(float y) {
    inner_->setPosition(0, y);
    updateChildrenVisibility();
    onScrolled();
}

bool ScrollView::isInView(const Vec2& worldPoint) const {
    Vec2 local = convertToNodeSpace(worldPoint);
    return Rect(0, 0, getContentSize().width, getContentSize().height).containsPoint(local);
}

bool ScrollView::onTouchBegan(Touch* touch) {
    if (dragging_) return false;  // one finger scrolls
    if (!isTouchEnabled() || !isEnabled() || !isVisibleInTree() || !hitTest(touch->getLocation()))
        return false;
    startDrag(touch);
    return true;
}

void ScrollView::onTouchMoved(Touch* touch) { dragTo(touch); }
void ScrollView::onTouchEnded(Touch*) { release(); }
void ScrollView::onTouchCancelled(Touch*) { release(); }

void ScrollView::takeHandedTouch(Touch* touch) {
    // The drag starts at the touch's present place, so the dragTo() that follows sees no finger
    // motion and the content does not jump by the distance moved before the hand-over.
    startDrag(touch);
    dragTo(touch);
}
void ScrollView::continueHandedTouch(Touch* touch) { dragTo(touch); }
void ScrollView::endHandedTouch(Touch*) { release(); }

void ScrollView::startDrag(Touch* touch) {
    dragging_ = true;
    velocity_ = 0;
    samples_.clear();
    // Measured in the view's space and not in the container's, which moves along with the finger.
    samples_.push_back({clock_, convertToNodeSpace(touch->getLocation()).y});
}

void ScrollView::dragTo(Touch* touch) {
    if (!dragging_) return;
    float y = convertToNodeSpace(touch->getLocation()).y;
    float prevY = samples_.empty() ? y : samples_.back().y;
    float dy = y - prevY;
    float offset = inner_->getPositionY();
    // Past either end the content follows the finger only half-way, or not at all without bounce.
    if (offset + dy > getMaxOffsetY() || offset + dy < getMinOffsetY()) {
        if (bounce_) {
            // At offset 0 a pull of 20 points moves the content by 10.
            dy *= kOverpullResistance;
        } else {
            // Cuts the step so that it ends exactly at the limit: from offset -5 a pull of 20
            // becomes 5.
            dy = std::clamp(offset + dy, getMinOffsetY(), getMaxOffsetY()) - offset;
        }
    }
    // Stores the finger's real position, not the damped one, so that the next step and the flick
    // speed follow the finger.
    samples_.push_back({clock_, y});
    setOffsetY(offset + dy);
}

void ScrollView::release() {
    if (!dragging_) return;
    dragging_ = false;
    velocity_ = 0;
    // Flick speed from the finger's motion over the last moment.
    while (samples_.size() > 2 && clock_ - samples_.front().time > kSampleWindow)
        samples_.erase(samples_.begin());
    // Speed is taken between the oldest and newest samples left: 60 points in 0.05 s give 1200
    // points/s. If no update() ran between them dt is 0, and the view stays still.
    if (samples_.size() >= 2) {
        float dt = samples_.back().time - samples_.front().time;
        float dy = samples_.back().y - samples_.front().y;
        if (dt > 0) velocity_ = std::clamp(dy / dt, -kMaxSpeed, kMaxSpeed);
    }
    samples_.clear();
    if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
}

void ScrollView::update(float dt) {
    // Advanced before the return below, since the samples of a running drag need the time too.
    clock_ += dt;
    if (dragging_ || dt <= 0) return;
    float y = inner_->getPositionY();
    float lo = getMinOffsetY(), hi = getMaxOffsetY();
    if (velocity_ != 0) {
        y += velocity_ * dt;
        // The exponential makes the slow-down independent of the frame rate: after 0.4 s about 37%
        // of the speed is left, however many steps it took.
        velocity_ *= std::exp(-kDeceleration * dt);
        if (y < lo || y > hi) {
            if (!bounce_) {
                y = std::clamp(y, lo, hi);
                velocity_ = 0;
            } else {
                // Running past an end brakes hard, then the spring below pulls it back.
                velocity_ *= std::exp(-30 * dt);
            }
        }
        if (std::fabs(velocity_) < kStopSpeed) velocity_ = 0;
        setOffsetY(y);
        // The spring waits until the glide has stopped, so the two never move the view in the same
        // step.
        return;
    }
    if (y < lo || y > hi) {
        float target = std::clamp(y, lo, hi);
        // At 60 steps a second the factor is 12 / 60 = 0.2, so an overpull of 40 shrinks to 32.
        // The cap of 1 keeps a long step from shooting past the target.
        float next = y + (target - y) * std::min(1.0f, kSpringRate * dt);
        // Without this snap the view would creep closer without quite arriving, and
        // isAutoScrolling() would stay true.
        if (std::fabs(next - target) < 0.5f) next = target;
        setOffsetY(next);
    }
}

void ScrollView::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    if (!clipping_ || !isVisible()) return Widget::visit(renderer, parentToWorld);
    // The view's rectangle in world points (its axis-aligned hull when turned).
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    const Size& s = getContentSize();
    Vec2 corners[4] = {toWorld.apply(Vec2(0, 0)), toWorld.apply(Vec2(s.width, 0)),
                       toWorld.apply(Vec2(s.width, s.height)), toWorld.apply(Vec2(0, s.height))};
    float x0 = corners[0].x, x1 = x0, y0 = corners[0].y, y1 = y0;
    for (const Vec2& c : corners) {
        x0 = std::min(x0, c.x);
        x1 = std::max(x1, c.x);
        y0 = std::min(y0, c.y);
        y1 = std::max(y1, c.y);
    }
    // Wraps the renderer for this one visit, so that what Widget::visit() draws through it is cut
    // to the rectangle.
    ClippingRenderer clipped(renderer, Rect(x0, y0, x1 - x0, y1 - y0));
    Widget::visit(clipped, parentToWorld);
}

void ScrollView::updateChildrenVisibility() {
    if (!inner_) return;
    float viewH = getContentSize().height;
    float offset = inner_->getPositionY();
    for (Node* child : inner_->getChildren()) {
        Rect box = child->getBoundingBox();
        float bottom = box.getMinY() + offset, top = box.getMaxY() + offset;
        // A child that merely touches an edge is hidden: with offset -700, a box from 650 to 700
        // has its top at 0.
        child->setVisible(top > 0 && bottom < viewH);
    }
}

}  // namespace engine
