/*
 * Creates a widget button from sprite-frame names and hangs its caption on it as a child.
 * createImageButton gets the label from addCaption and then sizes it; addCaption also works alone
 * on an existing button, which must not be null.
 */
#include "APLib/GameButton.h"

#include "APLib/APLabel.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"

engine::Button* GameButton::createImageButton(const std::string& normal, const std::string& selected,
                                              const std::string& disabled, const std::string& caption,
                                              float captionScale, std::function<void(engine::Ref*)> onClick) {
    auto* button = engine::Button::create(normal, selected, disabled, engine::Button::TextureResType::Plist);
    if (!button) return nullptr;
    button->addClickEventListener(std::move(onClick));
    // A labelSize of 1 counts as a scale, and setScale then replaces it with captionScale.
    if (engine::Label* label = addCaption(button, caption, 1)) label->setScale(captionScale);
    return button;
}

engine::Label* GameButton::addCaption(engine::Button* button, const std::string& caption, float labelSize) {
    engine::Label* label = GameLabel::create(1, caption, "font/wenzi", labelSize);
    if (!label) return nullptr;
    engine::Size size = button->getContentSize();
    label->setPosition(size.width * 0.5f, size.height * 0.55f);
    button->addChild(label, 1, kCaptionTag);
    return label;
}
