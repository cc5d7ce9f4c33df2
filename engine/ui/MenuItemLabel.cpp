/*
 * Keeps one child node as the item's face and shows the menu state on it: selection through the
 * item's own scale, the enabled flag through the label's colour. The content size is copied from
 * the label whenever the label or its text is changed here. Scale and colour are saved just before
 * they are overridden and put back when the state ends.
 */
#include "engine/ui/MenuItemLabel.h"

#include "engine/label/Label.h"

namespace engine {

MenuItemLabel* MenuItemLabel::create(Node* label, Callback callback) {
    auto* item = new MenuItemLabel();
    if (!item->initWithLabel(label, std::move(callback))) {
        delete item;
        return nullptr;
    }
    item->autorelease();
    return item;
}

bool MenuItemLabel::initWithLabel(Node* label, Callback callback) {
    if (!initWithCallback(std::move(callback))) return false;
    setLabel(label);
    return true;
}

void MenuItemLabel::setLabel(Node* label) {
    if (label_) removeChild(label_, true);
    label_ = label;
    if (!label_) return;
    addChild(label_);
    label_->setAnchorPoint(Vec2(0, 0));
    label_->setPosition(0, 0);
    labelColor_ = label_->getColor();
    setContentSize(label_->getContentSize());
    // labelColor_ was read above, before this override, so enabling the item later restores the
    // new label's own colour.
    if (!isEnabled()) label_->setColor(disabledColor_);
}

void MenuItemLabel::setString(const std::string& text) {
    auto* label = dynamic_cast<Label*>(label_);
    if (!label) return;
    label->setString(text);
    setContentSize(label->getContentSize());
}

void MenuItemLabel::selected() {
    // Saved on the first call only: a repeated selected() would otherwise store 1.2 as the base
    // and grow the item to 1.44.
    if (!isSelected()) originalScale_ = getScaleX();
    MenuItem::selected();
    setScale(originalScale_ * 1.2f);
}

void MenuItemLabel::unselected() {
    if (isSelected()) setScale(originalScale_);
    MenuItem::unselected();
}

void MenuItemLabel::setEnabled(bool enabled) {
    if (enabled == isEnabled()) return;
    if (label_) {
        // Read before the colour is overwritten; the early return above keeps a second disable
        // from saving the disabled colour.
        if (!enabled) labelColor_ = label_->getColor();
        label_->setColor(enabled ? labelColor_ : disabledColor_);
    }
    MenuItem::setEnabled(enabled);
}

}  // namespace engine
