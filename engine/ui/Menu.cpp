/*
 * Follows one touch from press to release and turns it into selection and activation of the child
 * items. onTouchBegan() claims the touch and records its ID; the later handlers ignore other IDs.
 * Each hit test goes through getItemForTouch(), and select() moves the pressed look from one item
 * to the next. Release, cancel and leaving the scene all reset the tracking state, without which
 * no new touch would be accepted.
 */
#include "engine/ui/Menu.h"

#include <algorithm>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuLayout.h"

namespace engine {

Menu* Menu::createWithArray(const std::vector<MenuItem*>& items) {
    auto* menu = new Menu();
    if (!menu->initWithArray(items)) {
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

bool Menu::initWithArray(const std::vector<MenuItem*>& items) {
    if (!Node::init()) return false;
    Director* director = Director::getInstance();
    Size win = director->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(Vec2(0.5f, 0.5f));
    setContentSize(win);
    setPosition(win.width / 2, win.height / 2);
    setCascadeOpacityEnabled(true);
    setCascadeColorEnabled(true);
    int z = 0;
    for (MenuItem* item : items) {
        if (!item) break;
        // Rising z puts later items in front of earlier ones where they overlap.
        addChild(item, z++);
    }

    auto* listener = EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* t, Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](Touch* t, Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](Touch* t, Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](Touch* t, Event*) { onTouchCancelled(t); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    listener_ = listener;
    return true;
}

MenuItem* Menu::getItemForTouch(Touch* touch) const {
    Vec2 world = touch->getLocation();
    const auto& children = getChildren();
    // Walks the children from last to first, so of two overlapping items the one in front wins.
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<MenuItem*>(*it);
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        Vec2 local = item->convertToNodeSpace(world);
        Rect r = item->rect();
        // rect() is in the menu's space but the point is in the item's own, where the box starts
        // at zero. An 80 by 40 item centred at (200, 100) has its rect at (160, 80); only its size
        // counts here.
        r.origin = Vec2(0, 0);
        if (r.containsPoint(local)) return item;
    }
    return nullptr;
}

void Menu::select(MenuItem* item) {
    // Moves within one item end here, so selected() is not called again for each of them.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

bool Menu::onTouchBegan(Touch* touch) {
    // A second finger is refused while the first is followed.
    if (tracking_ || !enabled_) return false;
    for (const Node* n = this; n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    MenuItem* item = getItemForTouch(touch);
    if (!item) return false;
    tracking_ = true;
    trackedTouch_ = touch->getID();
    // Starts from no selection, so select() is sure to call selected() on the item.
    selectedItem_ = nullptr;
    select(item);
    return true;
}

void Menu::onTouchMoved(Touch* touch) {
    if (!tracking_ || touch->getID() != trackedTouch_) return;
    select(getItemForTouch(touch));
}

void Menu::onTouchEnded(Touch* touch) {
    if (!tracking_ || touch->getID() != trackedTouch_) return;
    // The item's callback may remove this menu from the scene; stay alive until we are done.
    RefPtr<Menu> keep(this);
    // The release point decides, even when no move reported the last stretch of the finger.
    select(getItemForTouch(touch));
    // Tracking ends before the callback runs, so if the callback takes the menu out of the scene,
    // onExit() finds nothing to undo.
    tracking_ = false;
    trackedTouch_ = -1;
    if (MenuItem* item = selectedItem_) {
        RefPtr<MenuItem> keepItem(item);
        selectedItem_ = nullptr;
        // The pressed look is dropped first, so it cannot overwrite a look the callback gives the
        // item, and the callback sees isSelected() according to the released state.
        item->unselected();
        item->activate();
    }
}

void Menu::onTouchCancelled(Touch* touch) {
    if (!tracking_ || touch->getID() != trackedTouch_) return;
    RefPtr<Menu> keep(this);
    tracking_ = false;
    trackedTouch_ = -1;
    if (MenuItem* item = selectedItem_) {
        selectedItem_ = nullptr;
        item->unselected();
    }
}

void Menu::removeChild(Node* child, bool cleanup) {
    // Forgets the pointer so later touch events do not reach a removed item. The touch is still
    // followed and may select another item.
    if (child == selectedItem_) selectedItem_ = nullptr;
    Node::removeChild(child, cleanup);
}

void Menu::removeAllChildrenWithCleanup(bool cleanup) {
    selectedItem_ = nullptr;
    Node::removeAllChildrenWithCleanup(cleanup);
}

void Menu::onEnter() {
    Node::onEnter();
    // The listener is already registered by initWithArray(), so the check avoids adding it twice
    // on a first entry.
    if (listener_ && !listener_->isRegistered()) {
        Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_,
                                                                                              this);
    }
}

void Menu::onExit() {
    // Leaving in mid-press must clear tracking_ here; if it stayed true, onTouchBegan() would
    // refuse every touch after the menu came back.
    if (tracking_) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        tracking_ = false;
        trackedTouch_ = -1;
    }
    Node::onExit();
}

void Menu::alignItemsVertically(float padding) { alignNodesVertically(getChildren(), padding); }

void Menu::alignItemsHorizontally(float padding) { alignNodesHorizontally(getChildren(), padding); }

}  // namespace engine
