/*
 * Creates menu items, runs their callbacks and works out their hit box from size, anchor and
 * position.
 */
#include "engine/ui/MenuItem.h"

namespace engine {

MenuItem* MenuItem::create(Callback callback) {
    auto* item = new MenuItem();
    if (!item->initWithCallback(std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItem::initWithCallback(Callback callback) {
    if (!Node::init()) return false;
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setCallback(std::move(callback));
    enabled_ = true;
    selected_ = false;
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    return true;
}

void MenuItem::activate() {
    // An item without a callback can still be selected; lifting the finger on it does nothing.
    if (!enabled_ || !callback_) return;
    // The callback may remove this item (or its whole menu); keep it alive until the call returns.
    RefPtr<MenuItem> keep(this);
    // This second owner keeps the function alive if the callback calls setCallback() on its own
    // item.
    std::shared_ptr<Callback> callback = callback_;
    (*callback)(this);
}

Rect MenuItem::rect() const {
    const Size& s = getContentSize();
    const Vec2& a = getAnchorPoint();
    // The anchor point lies at the position: an 80 wide item with anchor 0.5 at x = 200 starts at
    // x = 160.
    return Rect(getPosition().x - s.width * a.x, getPosition().y - s.height * a.y, s.width, s.height);
}

}  // namespace engine
