/*
 * Builds the explanation dialog from the back forward: backdrop, panel, the explanation centred on
 * the panel, then a close button attached to the explanation. init returns false as soon as a
 * required piece is missing, so after a successful init close_ is set. A tap goes through _close
 * to the base class's close().
 */
#include "screens/GameSelectDes.h"

#include "APLib/GameBase.h"
#include "engine/base/Ref.h"
#include "engine/platform/Language.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/ScreenText.h"

using engine::Size;
using engine::Vec2;

GameSelectDes* GameSelectDes::create() { return engine::createWithInit<GameSelectDes>(); }

bool GameSelectDes::init() {
    // The dialog draws the dimmed backdrop itself.
    if (!initDialog(kDimAlpha, "GameSelectDes touch layer ")) return false;
    engine::Sprite* back = addPanel(this, "over/overback.png");
    if (!back) return false;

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
    // Measured from the explanation's lower-left corner, so the button's centre lies just beyond
    // its top right corner: a 500 by 400 picture gives (520, 430).
    close_->setPosition(Vec2(textSize.width + 20, textSize.height + 30));
    close_->addClickEventListener([this](engine::Ref* sender) { _close(sender); });
    text->addChild(close_, 1);
    return true;
}

void GameSelectDes::_close(engine::Ref*) { close(); }
