/*
 * Holds a list of menu items and has the one at the current index as its child, centred in a
 * toggle of the same size. setSelectedIndex() does every switch, whether it comes from setup, the
 * caller or activate(). Selection is passed on to the shown item, the enabled flag to the whole
 * list.
 */
#include "engine/ui/MenuItemToggle.h"

namespace engine {

MenuItemToggle* MenuItemToggle::createWithCallback(Callback callback, const std::vector<MenuItem*>& items) {
    auto* toggle = new MenuItemToggle();
    if (!toggle->initWithItems(std::move(callback), items)) {
        delete toggle;
        return nullptr;
    }
    toggle->autorelease();
    return toggle;
}

bool MenuItemToggle::initWithItems(Callback callback, const std::vector<MenuItem*>& items) {
    if (!initWithCallback(std::move(callback))) return false;
    for (MenuItem* item : items) {
        if (!item) break;
        items_.emplace_back(item);
    }
    // With an empty list the next call returns at once, and the index stays ~0u until addSubItem()
    // brings the first item.
    selectedIndex_ = ~0u;
    setSelectedIndex(0);
    return true;
}

void MenuItemToggle::addSubItem(MenuItem* item) {
    if (!item) return;
    items_.emplace_back(item);
    if (items_.size() == 1) {
        selectedIndex_ = ~0u;
        setSelectedIndex(0);
    }
}

MenuItem* MenuItemToggle::getSelectedItem() const {
    return selectedIndex_ < items_.size() ? items_[selectedIndex_].get() : nullptr;
}

void MenuItemToggle::setSelectedIndex(unsigned index) {
    if (items_.empty()) return;
    if (index >= items_.size()) index = unsigned(items_.size() - 1);
    if (index == selectedIndex_ && shown_) return;
    selectedIndex_ = index;
    // Removed without clean-up, since the item stays in items_ and can be shown again.
    if (shown_) removeChild(shown_, false);
    shown_ = items_[index].get();
    addChild(shown_);
    const Size& s = shown_->getContentSize();
    setContentSize(s);
    shown_->setAnchorPoint(Vec2(0.5f, 0.5f));
    shown_->setPosition(s.width / 2, s.height / 2);
}

void MenuItemToggle::activate() {
    if (!isEnabled()) return;
    // Wraps round: with two items, index 1 goes to (1 + 1) % 2 = 0.
    if (!items_.empty()) setSelectedIndex(unsigned((selectedIndex_ + 1) % items_.size()));
    MenuItem::activate();
}

void MenuItemToggle::selected() {
    MenuItem::selected();
    if (MenuItem* item = getSelectedItem()) item->selected();
}

void MenuItemToggle::unselected() {
    MenuItem::unselected();
    if (MenuItem* item = getSelectedItem()) item->unselected();
}

void MenuItemToggle::setEnabled(bool enabled) {
    MenuItem::setEnabled(enabled);
    // Hidden items are included, so that each has the right look when its turn comes.
    for (auto& item : items_) item->setEnabled(enabled);
}

}  // namespace engine
