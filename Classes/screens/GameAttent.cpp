/*
 * Builds the sliding dialog from a text, a copy button and a close button, and takes it down along
 * one path. init() returns false as soon as the panel or either button cannot be made, while a
 * missing text is tolerated. Both buttons end in _close(), which forgets the cached pointers
 * before it hands over to closeEmptied().
 */
#include "screens/GameAttent.h"

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "platform/tools.h"
#include "screens/DialogButton.h"

using engine::Size;
using engine::Vec2;

GameAttent* GameAttent::create() { return engine::createWithInit<GameAttent>(); }

bool GameAttent::init() {
    if (!initDialog(kDimAlpha, "GameInvite touch layer ")) return false;
    engine::Director* director = engine::Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();

    container_ = addSlidingBox();
    engine::Sprite* back = addPanel(container_, "over/overback.png");
    if (!back) return false;
    const Size backSize = back->getContentSize();

    if (engine::Label* info = GameLabel::create(1, GameBase::getCString("AttentInfo"), "font/wenzi", 0.6f)) {
        // 600 points on screen, in the label's own (scaled) units.
        info->setMaxLineWidth(600 / 0.6f);
        info->setAlignment(engine::TextHAlignment::Center);
        info->setPosition(backSize.width / 2, backSize.height * 0.65f);
        back->addChild(info);
    }

    copy_ = DialogButton::create("menu/buttype1.png", "", GameBase::getCString("WxBtn"), 1,
                                 [this](engine::Ref* sender) { _AttentHander(sender); });
    if (!copy_) return false;
    DialogButton::scaleCaption(copy_, 0.8f);
    // The button hangs on the container, not on the panel, so its place is in window coordinates
    // and must include the visible origin; the close button below uses the panel's own
    // coordinates.
    copy_->setPosition(Vec2(origin.x + size.width / 2, origin.y + size.height * 0.4f));
    container_->addChild(copy_, 2);

    close_ = addCloseButton(back, Vec2(backSize.width * 0.98f, backSize.height * 0.9f), 1,
                            [this](engine::Ref* sender) { _CloseHander(sender); });
    return close_ != nullptr;
}

void GameAttent::_AttentHander(engine::Ref*) {
    tools::CopyWXString();
    engine::log("_AttentHander Action ");
    _close();
}

void GameAttent::_CloseHander(engine::Ref*) { _close(); }

// Clearing the pointers first makes the getters return null once closing has begun, so a further
// back key press finds no close button to click.
void GameAttent::_close() {
    container_ = nullptr;
    copy_ = nullptr;
    close_ = nullptr;
    closeEmptied();
}
