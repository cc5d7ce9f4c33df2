#pragma once
// Base of the touchable widgets (Button, TextField, ScrollView). A widget claims a touch that begins
// inside its content rectangle while it is touch-enabled, enabled and visible along its ancestors,
// and reports the touch's phases to its touch-event callback; a touch lifted inside it is a click.
// Inside a ScrollView only the part of a widget within the view can be touched, and a finger that
// drags further than a few points hands the touch to the scroll view, so lists of buttons scroll.
// The onTouch* virtuals run from the widget's own touch listener; onPressStateChanged runs whenever
// the pressed or enabled state changes, for subclasses to show the matching picture.

#include <functional>
#include <memory>

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Node.h"

namespace engine {

class ScrollView;
class Touch;

class Widget : public Node {
  public:
    enum class TouchEventType { Began, Moved, Ended, Canceled };
    using TouchCallback = std::function<void(Ref* sender, TouchEventType type)>;
    using ClickCallback = std::function<void(Ref* sender)>;
    // Points a finger may wander before a widget inside a scroll view gives the touch to it.
    static constexpr float kDragThreshold = 10;

    static Widget* create();
    bool init() override;

    // Off: the widget lets every touch through.
    void setTouchEnabled(bool enabled);
    bool isTouchEnabled() const { return touchEnabled_; }
    // A disabled widget claims no touch and shows its disabled look.
    virtual void setEnabled(bool enabled);
    bool isEnabled() const { return enabled_; }
    // Whether a claimed touch is currently inside the widget.
    bool isHighlighted() const { return highlighted_; }
    void setSwallowTouches(bool swallow);

    void addTouchEventListener(TouchCallback callback) {
        touchCallback_ = callback ? std::make_shared<TouchCallback>(std::move(callback)) : nullptr;
    }
    void addClickEventListener(ClickCallback callback) {
        clickCallback_ = callback ? std::make_shared<ClickCallback>(std::move(callback)) : nullptr;
    }

    // Runs the click listener as a finished tap would, if the widget is enabled: how a key (the back
    // key) presses a button.
    void performClick();

    // Whether the world point lies inside the content rectangle (and inside every enclosing scroll view).
    virtual bool hitTest(const Vec2& worldPoint) const;
    // The nearest enclosing scroll view, or null.
    ScrollView* getScrollParent() const;

    void onEnter() override;
    void onExit() override;

  protected:
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // The look of the pressed / normal / disabled states.
    virtual void onPressStateChanged() {}
    bool isVisibleInTree() const;
    void emit(TouchEventType type);

  private:
    bool touchEnabled_ = false;
    bool enabled_ = true;
    bool highlighted_ = false;
    bool forwarding_ = false;  // the touch now belongs to the scroll parent
    int activeTouch_ = -1;     // id of the claimed touch, -1 when none
    // Registered while touch is enabled; registered again on entering after a clean-up dropped it.
    RefPtr<EventListenerTouchOneByOne> listener_;
    bool swallow_ = true;
    // Shared so a handler that replaces itself keeps running, and its captured state persists.
    std::shared_ptr<TouchCallback> touchCallback_;
    std::shared_ptr<ClickCallback> clickCallback_;
};

}  // namespace engine
