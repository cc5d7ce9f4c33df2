#include "APLib/APMenu/APMenuItem.h"

APMenuItem* APMenuItem::create(Callback callback) {
    auto* item = new APMenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool APMenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setCallback(std::move(callback));
    enabled_ = true;
    selected_ = false;
    return true;
}

void APMenuItem::setCallback(Callback callback) {
    callback_ = callback ? std::make_shared<Callback>(std::move(callback)) : nullptr;
}

void APMenuItem::setTargetCallback(engine::Ref* target, Callback call) {
    target_ = target;
    setCallback(std::move(call));
}

void APMenuItem::activate() {
    if (!enabled_ || !callback_) return;
    // The callback may remove this item or its whole menu; both stay alive until it returns.
    engine::RefPtr<APMenuItem> keep(this);
    std::shared_ptr<Callback> callback = callback_;
    (*callback)(this);
}

engine::Rect APMenuItem::rect() const {
    const engine::Size& s = getContentSize();
    const engine::Vec2& a = getAnchorPoint();
    return engine::Rect(getPosition().x - s.width * a.x, getPosition().y - s.height * a.y, s.width, s.height);
}

void APMenuItem::onExit() {
    if (target_) {
        // The call is bound to the target: without the target it must not run any more.
        target_.reset();
        callback_.reset();
    }
    Node::onExit();
}

std::string APMenuItem::getDescription() const {
    return "<APMenuItem | tag = " + std::to_string(getTag()) + ">";
}
