#include "screens/DialogButton.h"

#include "APLib/GameButton.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"

engine::Button* DialogButton::create(const std::string& normal, const std::string& pressed,
                                     const std::string& caption, float captionSize,
                                     std::function<void(engine::Ref*)> onClick) {
    engine::Button* button = engine::Button::create(normal, pressed);
    if (!button) return nullptr;
    if (onClick) button->addClickEventListener(std::move(onClick));
    GameButton::addCaption(button, caption, captionSize);
    return button;
}

void DialogButton::scaleCaption(engine::Button* button, float scale) {
    engine::Node* caption = button ? button->getChildByTag(GameButton::kCaptionTag) : nullptr;
    if (!caption) return;
    const float room = button->getContentSize().width * 0.9f;
    const float width = caption->getContentSize().width;
    if (width > 0 && width * scale > room) scale = room / width;
    caption->setScale(scale);
}
