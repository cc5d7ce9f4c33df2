#pragma once
// Receives key presses and releases (the phone's back key arrives as KeyCode::Back).

#include <functional>

#include "engine/events/EventListener.h"
#include "engine/events/KeyCode.h"

namespace engine {

class Event;

class EventListenerKeyboard : public EventListener {
public:
    static EventListenerKeyboard* create();
    EventListenerKeyboard() : EventListener(Type::Keyboard) {}
    bool init() { return true; }

    std::function<void(KeyCode, Event*)> onKeyPressed;
    std::function<void(KeyCode, Event*)> onKeyReleased;
};

}  // namespace engine
