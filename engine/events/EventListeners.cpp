/*
 * Supplies the listeners' create functions, which go through createWithInit so that init runs
 * before a caller gets the object, and the lookup of claimed touches.
 */
#include <algorithm>

#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTextInput.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

EventListenerTouchOneByOne* EventListenerTouchOneByOne::create() {
    return createWithInit<EventListenerTouchOneByOne>();
}

bool EventListenerTouchOneByOne::hasClaimed(int touchId) const {
    // A linear search over the ids held now; an empty list answers false.
    return std::find(claimed_.begin(), claimed_.end(), touchId) != claimed_.end();
}

EventListenerKeyboard* EventListenerKeyboard::create() { return createWithInit<EventListenerKeyboard>(); }

EventListenerTextInput* EventListenerTextInput::create() { return createWithInit<EventListenerTextInput>(); }

EventListenerCustom* EventListenerCustom::create(const std::string& eventName,
                                                 std::function<void(EventCustom*)> callback) {
    return createWithInit<EventListenerCustom>(eventName, std::move(callback));
}

bool EventListenerCustom::init(const std::string& eventName, std::function<void(EventCustom*)> callback) {
    // Name and callback are both replaced, so a second call would leave nothing of the first.
    name_ = eventName;
    onEvent = std::move(callback);
    return true;
}

}  // namespace engine
