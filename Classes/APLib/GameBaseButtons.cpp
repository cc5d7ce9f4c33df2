/*
 * Builds sprites and menu items whose caption is a child node, so it moves with its picture. Both
 * builders take the label from the same caption helper; createButton picks the item class by kind,
 * and for kinds 1 and 2 addCentred places the label in the middle. The sound toggle takes its
 * first state from the stored switch.
 */
#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "DataManager/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"

using engine::Label;
using engine::MenuItem;
using engine::Sprite;

namespace {

constexpr const char* kCaptionFont = "font/Marker Felt";
constexpr float kCaptionSize = 30;

Label* caption(const std::string& text, float scale) {
    Label* label = APLabel::create(1, kCaptionFont, text, kCaptionSize, true);
    // Multiplies the scale the label already has instead of replacing it: a label created at 0.5
    // with a factor of 0.8 ends at 0.4.
    if (label) label->setScale(label->getScaleX() * scale);
    return label;
}

// The position is in the item's own space, so half its content size is the centre. If either
// pointer is null nothing is attached.
void addCentred(MenuItem* item, Label* label) {
    if (!item || !label) return;
    engine::Size size = item->getContentSize();
    label->setPosition(size.width / 2, size.height / 2);
    item->addChild(label);
}

}  // namespace

Sprite* GameBase::createSprite(const std::string& picture, int kind, const std::string& text, float captionScale,
                               float captionX, float captionY) {
    // Breaks the text after every 640 bytes. Short text gains a newline too: "Play" becomes
    // "Play\n".
    Label* label = caption(stringControll(text, 640), captionScale);
    Sprite* sprite = kind == 2 ? Sprite::createWithSpriteFrameName(picture) : Sprite::create(picture);
    if (!sprite) return nullptr;
    if (label) {
        sprite->addChild(label);
        label->setPosition(captionX, captionY);
    }
    return sprite;
}

MenuItem* GameBase::createButton(const std::string& normal, const std::string& selected,
                                 const std::string& disabled, MenuItem::Callback onClick, const std::string& text,
                                 float captionScale, int kind) {
    switch (kind) {
        case 1: {
            MenuItem* item = engine::MenuItemImage::create(normal, selected, disabled, std::move(onClick));
            addCentred(item, caption(text, captionScale));
            return item;
        }
        case 2: {
            MenuItem* item = engine::MenuItemSprite::create(Sprite::createWithSpriteFrameName(normal),
                                                            Sprite::createWithSpriteFrameName(selected),
                                                            Sprite::createWithSpriteFrameName(disabled),
                                                            std::move(onClick));
            addCentred(item, caption(text, captionScale));
            return item;
        }
        // Here normal is the text to show, not a picture name; the other strings and captionScale
        // play no part.
        case 3:
            return engine::MenuItemLabel::create(Label::createWithSystemFont(normal, "Arial", kCaptionSize),
                                                 std::move(onClick));
        case 4: {
            auto* on = engine::MenuItemImage::create(normal, selected);
            // The same two pictures with their roles swapped, so each state shows the other's
            // picture while pressed.
            auto* off = engine::MenuItemImage::create(selected, normal);
            auto* toggle = engine::MenuItemToggle::createWithCallback(std::move(onClick), {on, off});
            bool soundOn = engine::UserDefault::getInstance()->getBoolForKey(keys::kSoundSwitch, false);
            // Index 0 is the on item, so a true switch maps to 0. With nothing stored, the default
            // false selects the off item.
            if (toggle) toggle->setSelectedIndex(soundOn ? 0 : 1);
            return toggle;
        }
        default:
            engine::log("不存在这种按钮设置");
            return nullptr;
    }
}
