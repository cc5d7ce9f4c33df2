/*
 * Holds up to three child nodes, one per state, and keeps a single one visible. The setters pass
 * through replaceImage(), which swaps the child, while the state changes go through the base
 * class; both end in updateImagesVisibility(), which picks the picture from the current flags. One
 * node may fill several slots, so adding, removing and hiding all allow for sharing.
 */
#include "engine/ui/MenuItemSprite.h"

namespace engine {

namespace {
constexpr int kNormalTag = 0x1001;
constexpr int kSelectedTag = 0x1002;
constexpr int kDisabledTag = 0x1003;
}  // namespace

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Node* disabled, Callback callback) {
    auto* item = new MenuItemSprite();
    if (!item->initWithImages(normal, selected, disabled, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

MenuItemSprite* MenuItemSprite::create(Node* normal, Node* selected, Callback callback) {
    return create(normal, selected, nullptr, std::move(callback));
}

bool MenuItemSprite::initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setNormalImage(normal);
    setSelectedImage(selected);
    setDisabledImage(disabled);
    return true;
}

void MenuItemSprite::replaceImage(Node*& slot, Node* image, int tag) {
    if (image == slot) return;
    Node* old = slot;
    // Cleared first, so that the test below compares the old picture with the other two slots and
    // not with its own.
    slot = nullptr;
    // Only drop the old picture when no other state still shows it.
    if (old && old != normal_ && old != selected_ && old != disabled_) removeChild(old, true);
    slot = image;
    if (image) {
        // A picture may be shared between states (the same node passed twice): add it once.
        if (image->getParent() != this) addChild(image, 0, tag);
        image->setAnchorPoint(Vec2(0, 0));
        image->setPosition(0, 0);
    }
    updateImagesVisibility();
}

void MenuItemSprite::setNormalImage(Node* image) {
    replaceImage(normal_, image, kNormalTag);
    // Runs even when the same node is set again, which picks up a size that changed since.
    if (normal_) setContentSize(normal_->getContentSize());
}
void MenuItemSprite::setSelectedImage(Node* image) { replaceImage(selected_, image, kSelectedTag); }
void MenuItemSprite::setDisabledImage(Node* image) { replaceImage(disabled_, image, kDisabledTag); }

void MenuItemSprite::selected() {
    MenuItem::selected();
    updateImagesVisibility();
}

void MenuItemSprite::unselected() {
    MenuItem::unselected();
    updateImagesVisibility();
}

void MenuItemSprite::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    // The base class must store the flag first, because updateImagesVisibility() reads it back
    // through isEnabled().
    MenuItem::setEnabled(enabled);
    updateImagesVisibility();
}

void MenuItemSprite::updateImagesVisibility() {
    Node* shown = normal_;
    if (!isEnabled()) {
        if (disabled_) shown = disabled_;
    } else if (isSelected() && selected_) {
        shown = selected_;
    }
    // Hide everything, then show one: with a node shared by two slots, hiding the unused slots
    // after showing it would make it vanish.
    for (Node* image : {normal_, selected_, disabled_}) {
        if (image) image->setVisible(false);
    }
    if (shown) shown->setVisible(true);
}

}  // namespace engine
