/*
 * Ties the touch claim to the dialog's time on screen: it is taken once the base class has entered
 * and given back before the base class exits, and onExit hands back the listener onEnter stored.
 */
#include "screens/ModalDialog.h"

#include "engine/scene/Director.h"
#include "screens/DialogTouch.h"

bool ModalDialog::initDialog(uint8_t backdropAlpha) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return initWithColor(engine::Color4B(0, 0, 0, backdropAlpha), visible.width, visible.height);
}

void ModalDialog::onEnter() {
    engine::LayerColor::onEnter();
    touchListener_ =
        DialogTouch::claim(this, nullptr, [this](engine::Touch* touch) { onDialogTouchBegan(touch); });
}

void ModalDialog::onExit() {
    DialogTouch::release(touchListener_);
    engine::LayerColor::onExit();
}

void ModalDialog::close() { removeFromParentAndCleanup(true); }
