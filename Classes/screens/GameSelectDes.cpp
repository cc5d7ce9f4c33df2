/*
 * Shows a picture over a dimming layer and lets go of the screen again when its button is pressed.
 * init() builds the tree as backdrop, panel, text picture and button, and returns false if the
 * panel, text or button can't be made. onEnter() takes the touch claim into touch_ and onExit()
 * gives it back, so the claim lasts as long as the panel is on stage; _close() relies on this by
 * simply removing the panel from its parent.
 */
#include "screens/GameSelectDes.h"

#include "APLib/GameBase.h"
#include "engine/base/Ref.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/DialogTouch.h"
#include "screens/ScreenText.h"

using engine::Size;
using engine::Vec2;

GameSelectDes* GameSelectDes::create() { return engine::createWithInit<GameSelectDes>(); }

bool GameSelectDes::init() {
    if (!engine::Layer::init()) return false;
    engine::Director* director = engine::Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), size.width, size.height));
    engine::Sprite* back = engine::Sprite::create("over/overback.png");
    if (!back) return false;
    back->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    addChild(back);

    // Traditional Chinese reads its own script, not the simplified picture.
    const bool chinese = engine::Language::current() == engine::LanguageType::Chinese;
    engine::Sprite* text = chinese && !GameBase::hasWordPictures()
                               ? engine::Sprite::create("menu/shuoming-tw.png")
                               : screens::wordPicture("menu/shuoming%s.png", "SelectDes", 32, 0.5f, 0.56f, 0.84f, 0.62f);
    if (!text) return false;
    const Size backSize = back->getContentSize();
    text->setPosition(backSize.width / 2, backSize.height / 2);
    back->addChild(text);

    close_ = engine::Button::create("shopboy/backtomenu.png");
    if (!close_) return false;
    const Size textSize = text->getContentSize();
    // The position is in the text picture's own coordinates, as the button is its child: a 400 by
    // 300 picture puts it at (420, 330), beyond the top right corner.
    close_->setPosition(Vec2(textSize.width + 20, textSize.height + 30));
    close_->addClickEventListener([this](engine::Ref* sender) { _close(sender); });
    text->addChild(close_, 1);
    return true;
}

void GameSelectDes::onEnter() {
    engine::Layer::onEnter();
    touch_ = DialogTouch::claim(this, "GameSelectDes touch layer ");
}

void GameSelectDes::onExit() {
    DialogTouch::release(touch_);
    engine::Layer::onExit();
}

void GameSelectDes::_close(engine::Ref*) { removeFromParentAndCleanup(true); }
