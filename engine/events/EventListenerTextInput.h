#pragma once
// Receives typed text (UTF-8), as the platform's text input delivers it.

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class EventListenerTextInput : public EventListener {
public:
    static EventListenerTextInput* create();
    EventListenerTextInput() : EventListener(Type::TextInput) {}
    bool init() { return true; }

    std::function<void(const std::string& utf8)> onText;
};

}  // namespace engine
