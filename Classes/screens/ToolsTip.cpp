/*
 * Runs a message box from slide-in to self-removal. Building puts a panel in the sliding
 * container, then the text and the button on that panel, so moving the container moves them all. A
 * press goes to _NoHander, which starts the slide-out and then calls the callback; the end of the
 * slide calls _close, which empties and removes the box.
 */
#include "screens/ToolsTip.h"

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/Ease.h"
#include "engine/actions/Move.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"

using engine::Director;
using engine::Size;
using engine::Vec2;

ToolsTip* ToolsTip::createOnebtn(const char* text, Callback callback) {
    ToolsTip* tip = engine::createWithInit<ToolsTip>(text, std::move(callback));
    if (!tip) engine::log("FUN  ToolsTip* ToolsTip::createtwobtn RUN ERROR!");
    return tip;
}

bool ToolsTip::init(const char* text, Callback callback) {
    if (!initDialog(kDimAlpha, "ToolsTip touch layer ")) return false;
    return _initialzeonebtn(text, std::move(callback));
}

bool ToolsTip::_initialzeonebtn(const char* text, Callback callback) {
    callback_ = std::move(callback);
    container_ = addSlidingBox();
    background_ = addPanel(container_, "pause/pauseback.png");
    // The panel and the button are required and fail the whole box, since without the button it
    // could not be dismissed; a missing message or caption is tolerated.
    if (!background_) return false;
    const Size back = background_->getContentSize();

    message_ = GameLabel::create(1, text ? text : "", "font/wenzi", 55);
    if (message_) {
        // The box is in the label's own units; dividing by its scale keeps the wrapped text inside the
        // background however large the font is drawn.
        float scale = message_->getScaleX() > 0 ? message_->getScaleX() : 1;
        // With a panel 615 wide and a scale of 0.5 the box is (615 - 15) / 0.5 = 1200 units, which
        // is drawn 600 wide.
        message_->setDimensions((back.width - kTextInset) / scale, (back.height - kTextInset) / scale);
        message_->setAlignment(engine::TextHAlignment::Center, engine::TextVAlignment::Center);
        message_->setPosition(back.width / 2, back.height * 0.65f);
        background_->addChild(message_);
    }

    button_ = engine::Button::create("over/btntype3.png");
    if (!button_) return false;
    button_->setPosition(Vec2(back.width / 2, back.height * 0.3f));
    button_->addClickEventListener([this](engine::Ref* sender) { _NoHander(sender); });
    background_->addChild(button_, 3);
    if (engine::Label* caption = GameLabel::create(1, GameBase::getCString("close"), "font/wenzi", 1)) {
        Size buttonSize = button_->getContentSize();
        caption->setScale(0.8f);
        caption->setPosition(buttonSize.width / 2, buttonSize.height * 0.55f);
        button_->addChild(caption, 1, kCaptionTag);
    }
    return true;
}

void ToolsTip::_NoHander(engine::Ref*) {
    engine::log(" _NoHander Action ");
    // One acknowledgement per box: a second press while it slides out would call back twice.
    button_->setEnabled(false);
    const float height = Director::getInstance()->getVisibleSize().height;
    // The press may come while the slide-in is still running; left alive, it would go on moving
    // the container against the slide-out.
    container_->stopAllActions();
    container_->runAction(
        engine::Sequence::create(engine::EaseBackIn::create(engine::MoveTo::create(kSlide, Vec2(0, -height))),
                                 engine::CallFunc::create([this] { _close(); })));
    // The callback may add a new box or close the caller; keep this one alive until it returns.
    engine::RefPtr<ToolsTip> keepAlive(this);
    // Runs within the press itself, while the box is still on screen and before _close, so the
    // sender is a live box whose parts are still in place.
    if (callback_) callback_(this);
}

void ToolsTip::_close() {
    // closeEmptied removes the children these point to, so they are cleared first and the getters
    // return null rather than dangling pointers.
    container_ = nullptr;
    background_ = nullptr;
    message_ = nullptr;
    button_ = nullptr;
    closeEmptied();
}
