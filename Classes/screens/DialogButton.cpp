/*
 * Builds picture buttons and keeps their captions inside them. create() makes the button, attaches
 * the click listener and fits the caption; scaleCaption() can then resize that caption, which it
 * finds by its tag.
 */
#include "screens/DialogButton.h"

#include "APLib/GameButton.h"
#include "APLib/Layout.h"
#include "engine/label/Label.h"
#include "engine/ui/Button.h"

namespace {
// The share of the button a caption may cover.
constexpr float kCaptionWidth = 0.88f;
}  // namespace

engine::Button* DialogButton::create(const std::string& normal, const std::string& pressed,
                                     const std::string& caption, float captionSize,
                                     std::function<void(engine::Ref*)> onClick) {
    engine::Button* button = engine::Button::create(normal, pressed);
    if (!button) return nullptr;
    // Without a callback no listener is attached, so the button can be pressed but does nothing.
    if (onClick) button->addClickEventListener(std::move(onClick));
    // Longer languages shrink to the button rather than spill over its edges.
    if (engine::Label* label = GameButton::addCaption(button, caption, captionSize)) {
        const engine::Size size = button->getContentSize();
        fitLabel(label, size.width * kCaptionWidth, size.height * kCaptionWidth, captionSize * 0.6f);
    }
    return button;
}

void DialogButton::scaleCaption(engine::Button* button, float scale) {
    engine::Node* caption = button ? button->getChildByTag(GameButton::kCaptionTag) : nullptr;
    if (!caption) return;
    const float room = button->getContentSize().width * 0.9f;
    const float width = caption->getContentSize().width;
    // The limit is 90% of the button's width: on a 200 wide button a 300 wide caption at 0.8 would
    // take 240, over the 180 allowed, so the scale drops to 0.6. An empty caption skips the
    // division.
    if (width > 0 && width * scale > room) scale = room / width;
    caption->setScale(scale);
}
