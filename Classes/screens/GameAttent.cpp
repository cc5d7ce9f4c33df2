/*
 * Shows a panel that slides in over a dimmed screen and offers a copy button and a close button.
 * init() hangs the contents on one container, so a single move action brings them all in while the
 * dimming stays still. The touch guard lives from onEnter() to onExit(), and both buttons end in
 * _close(), which takes the dialog apart.
 */
#include "screens/GameAttent.h"

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Move.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "platform/tools.h"
#include "screens/DialogButton.h"
#include "screens/DialogTouch.h"

using engine::Size;
using engine::Vec2;

GameAttent* GameAttent::create() { return engine::createWithInit<GameAttent>(); }

bool GameAttent::init() {
    engine::Director* director = engine::Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    if (!initWithColor(engine::Color4B(0, 0, 0, 150), size.width, size.height)) return false;

    container_ = engine::Node::create();
    // Starts one visible width to the left and slides to (0, 0), so children placed at screen
    // positions end up exactly there.
    container_->setPosition(-size.width, 0);
    addChild(container_, 1, kContainerTag);
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2(0, 0));
    container_->addChild(menu, 1, kMenuTag);

    engine::Sprite* back = engine::Sprite::create("over/overback.png");
    if (!back) return false;
    back->setPosition(origin.x + size.width / 2, origin.y + size.height / 2);
    container_->addChild(back);
    const Size backSize = back->getContentSize();

    // The text is optional: without a label the dialog still opens, whereas a missing back picture
    // makes init() fail.
    if (engine::Label* info = GameLabel::create(1, GameBase::getCString("AttentInfo"), "font/wenzi", 0.6f)) {
        // 600 points on screen, in the label's own (scaled) units.
        info->setMaxLineWidth(600 / 0.6f);
        info->setAlignment(engine::TextHAlignment::Center);
        info->setPosition(backSize.width / 2, backSize.height * 0.65f);
        back->addChild(info);
    }

    // A caption size of 1 is not above 1, so it counts as a scale of the font's own size rather
    // than as points.
    copy_ = DialogButton::create("menu/buttype1.png", "", GameBase::getCString("WxBtn"), 1,
                                 [this](engine::Ref* sender) { _AttentHander(sender); });
    DialogButton::scaleCaption(copy_, 0.8f);
    copy_->setPosition(Vec2(origin.x + size.width / 2, origin.y + size.height * 0.4f));
    container_->addChild(copy_, 2);

    close_ = engine::Button::create("shopboy/backtomenu.png");
    close_->setAnchorPoint(Vec2(1, 1));
    // Measured in the back picture's own coordinates, because the button is its child; the top
    // right anchor keeps the button inward of that point.
    close_->setPosition(Vec2(backSize.width * 0.98f, backSize.height * 0.9f));
    close_->addClickEventListener([this](engine::Ref* sender) { _CloseHander(sender); });
    back->addChild(close_, 1);

    container_->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kSlide, Vec2(0, 0))));
    return true;
}

void GameAttent::onEnter() {
    engine::LayerColor::onEnter();
    touch_ = DialogTouch::claim(this, "GameInvite touch layer ");
}

void GameAttent::onExit() {
    // The guard goes before the base class leaves the scene, the reverse of onEnter().
    DialogTouch::release(touch_);
    engine::LayerColor::onExit();
}

void GameAttent::_AttentHander(engine::Ref*) {
    tools::CopyWXString();
    engine::log("_AttentHander Action ");
    _close();
}

void GameAttent::_CloseHander(engine::Ref*) { _close(); }

void GameAttent::_close() {
    // This usually runs inside a click on one of the buttons being removed, and leaving the parent
    // may drop the last reference; the local reference keeps the object alive until the function
    // returns.
    engine::RefPtr<GameAttent> keepAlive(this);
    removeAllChildren();
    // The getters hand these out, so they are nulled once the children are gone; the back key's
    // press() accepts a null button.
    container_ = nullptr;
    copy_ = nullptr;
    close_ = nullptr;
    removeFromParentAndCleanup(true);
}
