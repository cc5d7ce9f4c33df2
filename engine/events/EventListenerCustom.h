#pragma once
// Receives the custom events of one name, e.g. kEventRendererRecreated.

#include <functional>
#include <string>

#include "engine/events/EventListener.h"

namespace engine {

class EventCustom;

// Sent when the drawing context was lost and made anew: GPU-side state must be rebuilt.
inline constexpr const char* kEventRendererRecreated = "event_renderer_recreated";

class EventListenerCustom : public EventListener {
public:
    static EventListenerCustom* create(const std::string& eventName,
                                       std::function<void(EventCustom*)> callback);
    EventListenerCustom() : EventListener(Type::Custom) {}
    bool init(const std::string& eventName, std::function<void(EventCustom*)> callback);

    const std::string& getEventName() const { return name_; }
    std::function<void(EventCustom*)> onEvent;

private:
    std::string name_;
};

}  // namespace engine
