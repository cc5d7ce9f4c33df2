#include "screens/ModalDialog.h"

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

bool ModalDialog::initDialog(uint8_t backdropAlpha) {
    engine::Size visible = engine::Director::getInstance()->getVisibleSize();
    return initWithColor(engine::Color4B(0, 0, 0, backdropAlpha), visible.width, visible.height);
}

void ModalDialog::onEnter() {
    engine::LayerColor::onEnter();
    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        onDialogTouchBegan(touch);
        return true;
    };
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  this);
    touchListener_ = listener;
}

void ModalDialog::onExit() {
    if (touchListener_) {
        engine::Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    engine::LayerColor::onExit();
}

void ModalDialog::close() { removeFromParentAndCleanup(true); }
