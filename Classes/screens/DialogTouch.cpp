/*
 * Creates and removes the listener that stops touches from passing through a dialog.
 */
#include "screens/DialogTouch.h"

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"

engine::EventListenerTouchOneByOne* DialogTouch::claim(engine::Node* owner, const char* logLine,
                                                       std::function<void(engine::Touch*)> onBegan) {
    auto* listener = engine::EventListenerTouchOneByOne::create();
    // Swallowing works together with the true returned from onTouchBegan: a claimed touch is not
    // offered to listeners further down.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [logLine, onBegan = std::move(onBegan)](engine::Touch* touch, engine::Event*) {
        if (logLine) engine::log("%s", logLine);
        if (onBegan) onBegan(touch);
        return true;
    };
    // Scene graph priority follows the owner's place in the drawing order, so buttons drawn above
    // the owner are offered the touch before this guard.
    engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener,
                                                                                                  owner);
    return listener;
}

// Takes the caller's pointer by reference and nulls it, so a second release does nothing.
void DialogTouch::release(engine::EventListenerTouchOneByOne*& listener) {
    if (!listener) return;
    engine::Director::getInstance()->getEventDispatcher()->removeEventListener(listener);
    listener = nullptr;
}
