/*
 * Turns the raw touches of one listener into a press state, touch events and clicks. onTouchBegan
 * claims a finger by storing its ID in activeTouch_, and the later phases ignore other IDs. When a
 * drag inside a scroll view passes the threshold, forwarding_ is set and the rest of that touch
 * goes to the scroll view. Lifting, cancelling or leaving the scene releases the claim.
 */
#include "engine/ui/Widget.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/ScrollView.h"

namespace engine {

Widget* Widget::create() { return createWithInit<Widget>(); }

bool Widget::init() {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void Widget::setTouchEnabled(bool enabled) {
    if (enabled == touchEnabled_) return;
    touchEnabled_ = enabled;
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    if (enabled) {
        auto* listener = EventListenerTouchOneByOne::create();
        // swallow_ may have been set while no listener existed, so it is applied here as well as
        // in setSwallowTouches().
        listener->setSwallowTouches(swallow_);
        listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
        listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
        listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
        listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
        dispatcher->addEventListenerWithSceneGraphPriority(listener, this);
        listener_ = listener;
    } else if (listener_) {
        // A clean-up may already have taken the listener out of the dispatcher while listener_
        // still holds it.
        if (listener_->isRegistered()) dispatcher->removeEventListener(listener_);
        listener_.reset();
        highlighted_ = false;
        activeTouch_ = -1;
    }
}

void Widget::onExit() {
    // A touch held while the widget leaves never ends here.
    activeTouch_ = -1;
    forwarding_ = false;
    // The pressed look is undone here, but no Canceled event is emitted.
    if (highlighted_) {
        highlighted_ = false;
        onPressStateChanged();
    }
    Node::onExit();
}

void Widget::onEnter() {
    Node::onEnter();
    // The check keeps a listener that is still registered from being added twice.
    if (listener_ && !listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                              this);
    }
}

void Widget::setSwallowTouches(bool swallow) {
    swallow_ = swallow;
    if (listener_) listener_->setSwallowTouches(swallow);
}

void Widget::setEnabled(bool enabled) {
    if (enabled == enabled_) return;
    enabled_ = enabled;
    if (!enabled) highlighted_ = false;
    onPressStateChanged();
}

bool Widget::isVisibleInTree() const {
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    return true;
}

ScrollView* Widget::getScrollParent() const {
    // Starts at the parent, so a scroll view asking for its own scroll parent gets the next one
    // out; hitTest() climbs nested views this way.
    for (Node* n = getParent(); n; n = n->getParent()) {
        if (auto* scroll = dynamic_cast<ScrollView*>(n)) return scroll;
    }
    return nullptr;
}

bool Widget::hitTest(const Vec2& worldPoint) const {
    // Testing in local space lets the plain rectangle from 0,0 to the content size work wherever
    // the widget is placed.
    Vec2 local = convertToNodeSpace(worldPoint);
    Rect r(0, 0, getContentSize().width, getContentSize().height);
    if (!r.containsPoint(local)) return false;
    for (ScrollView* s = getScrollParent(); s; s = s->getScrollParent()) {
        if (!s->isInView(worldPoint)) return false;
    }
    return true;
}

void Widget::emit(TouchEventType type) {
    if (touchCallback_) {
        // The handler may replace touchCallback_ while it runs; this local copy keeps the running
        // function alive until it returns.
        std::shared_ptr<TouchCallback> callback = touchCallback_;
        (*callback)(this, type);
    }
}

void Widget::performClick() {
    if (!clickCallback_ || !enabled_) return;
    RefPtr<Widget> keep(this);
    std::shared_ptr<ClickCallback> callback = clickCallback_;
    (*callback)(this);
}

bool Widget::onTouchBegan(Touch* touch) {
    // One finger at a time: a second one on a held widget goes to whatever lies beneath.
    if (activeTouch_ >= 0) return false;
    if (!touchEnabled_ || !enabled_ || !isVisibleInTree() || !hitTest(touch->getLocation())) return false;
    // The claim and highlight are complete before any handler runs. If the handler removes the
    // widget, onExit() clears them and nothing below sets them again.
    activeTouch_ = touch->getID();
    forwarding_ = false;
    highlighted_ = true;
    onPressStateChanged();
    RefPtr<Widget> keep(this);
    emit(TouchEventType::Began);
    return true;
}

void Widget::onTouchMoved(Touch* touch) {
    if (touch->getID() != activeTouch_) return;
    if (forwarding_) {
        if (ScrollView* scroll = getScrollParent()) scroll->continueHandedTouch(touch);
        return;
    }
    RefPtr<Widget> keep(this);
    // The distance is taken from where the touch started, so a slow drag counts too: three steps
    // of 4 points in one direction make 12 and pass the limit of 10, while exactly 10 does not.
    if (ScrollView* scroll = getScrollParent();
        scroll && touch->getLocation().distance(touch->getStartLocation()) > kDragThreshold) {
        // A drag inside a list scrolls the list instead of pressing this widget.
        forwarding_ = true;
        highlighted_ = false;
        onPressStateChanged();
        emit(TouchEventType::Canceled);
        // Comes after Canceled, so the handler sees the press end before the scroll view takes
        // over.
        scroll->takeHandedTouch(touch);
        return;
    }
    bool inside = hitTest(touch->getLocation());
    // The look changes only when the finger crosses the edge, and sliding back in presses the
    // widget again; Moved is emitted either way.
    if (inside != highlighted_) {
        highlighted_ = inside;
        onPressStateChanged();
    }
    emit(TouchEventType::Moved);
}

void Widget::onTouchEnded(Touch* touch) {
    if (touch->getID() != activeTouch_) return;
    // Released before the callbacks, so they find the widget free for a new touch.
    activeTouch_ = -1;
    RefPtr<Widget> keep(this);
    if (forwarding_) {
        forwarding_ = false;
        // No event is emitted here, because Canceled already went out at the hand-over.
        if (ScrollView* scroll = getScrollParent()) scroll->endHandedTouch(touch);
        return;
    }
    // Measured before onPressStateChanged(), whose override may alter the widget's size or scale.
    bool inside = hitTest(touch->getLocation());
    highlighted_ = false;
    onPressStateChanged();
    if (inside) {
        emit(TouchEventType::Ended);
        // Checked after Ended has been emitted, since that handler may disable the widget or
        // remove the click listener.
        if (clickCallback_ && enabled_) {
            std::shared_ptr<ClickCallback> callback = clickCallback_;
            (*callback)(this);
        }
    } else {
        emit(TouchEventType::Canceled);
    }
}

void Widget::onTouchCancelled(Touch* touch) {
    if (touch->getID() != activeTouch_) return;
    activeTouch_ = -1;
    RefPtr<Widget> keep(this);
    if (forwarding_) {
        forwarding_ = false;
        // The scroll view gets the same end call as for a lifted finger.
        if (ScrollView* scroll = getScrollParent()) scroll->endHandedTouch(touch);
        return;
    }
    highlighted_ = false;
    onPressStateChanged();
    emit(TouchEventType::Canceled);
}

}  // namespace engine
