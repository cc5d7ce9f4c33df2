#pragma once
// Delivers touches, keys, text and custom events to registered listeners, front-most first:
// fixed priorities below zero, then listeners attached to nodes in reverse drawing order (so the node
// drawn on top hears first), then fixed priorities from zero up. A node's listeners act only while the
// node is running. Listeners are retained while registered and during a dispatch, and each dispatch
// works on a snapshot, so a handler may add or remove listeners or remove its own node.

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/events/Event.h"
#include "engine/events/EventListenerCustom.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTextInput.h"
#include "engine/events/EventListenerTouchOneByOne.h"

namespace engine {

class Node;
class Touch;

class EventDispatcher {
public:
    EventDispatcher();
    ~EventDispatcher();
    EventDispatcher(const EventDispatcher&) = delete;
    EventDispatcher& operator=(const EventDispatcher&) = delete;

    void addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node);
    // priority < 0: before every node's listeners; otherwise after them.
    void addEventListenerWithFixedPriority(EventListener* listener, int priority);
    // A fixed-priority (1) listener for the named custom event.
    EventListenerCustom* addCustomEventListener(const std::string& eventName,
                                                std::function<void(EventCustom*)> callback);
    void removeEventListener(EventListener* listener);
    void removeEventListenersForTarget(Node* node, bool recursive = false);
    void removeCustomEventListeners(const std::string& eventName);
    void removeAllEventListeners();
    size_t getListenerCount() const { return listeners_.size(); }

    // Off during scene transitions: nothing is delivered.
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }

    // The root whose drawing order ranks scene-graph listeners (the director sets the running scene).
    void setSceneRoot(Node* root) { root_ = root; }

    void dispatchTouch(EventTouch::Phase phase, Touch* touch);
    void dispatchKey(KeyCode key, bool pressed);
    void dispatchText(const std::string& utf8);
    void dispatchCustomEvent(const std::string& eventName, void* data = nullptr);
    void dispatchEvent(Event* event);

private:
    void add(EventListener* listener);
    bool isAvailable(const EventListener* listener) const;
    // Listeners of the type (and custom event name) in calling order, retained.
    std::vector<RefPtr<EventListener>> ordered(EventListener::Type type, const std::string* name) const;
    void dispatchTouchEvent(EventTouch& event);

    std::vector<RefPtr<EventListener>> listeners_;
    uint64_t nextOrder_ = 0;
    bool enabled_ = true;
    Node* root_ = nullptr;
};

}  // namespace engine
