#pragma once
// Base of the listeners the event dispatcher calls. A listener is either attached to a node
// (scene-graph priority: front-most node first, and only while the node is running) or has a fixed
// priority (negative: before every scene-graph listener, otherwise after them; lower values first).

#include <cstdint>
#include <string>

#include "engine/base/Ref.h"

namespace engine {

class Node;

class EventListener : public Ref {
public:
    enum class Type { TouchOneByOne, Keyboard, TextInput, Custom };

    Type getType() const { return type_; }
    void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isRegistered() const { return registered_; }
    // The node of a scene-graph listener, null otherwise.
    Node* getAssociatedNode() const { return node_; }
    int getFixedPriority() const { return fixedPriority_; }

protected:
    explicit EventListener(Type type) : type_(type) {}

private:
    friend class EventDispatcher;
    Type type_;
    bool enabled_ = true;
    bool registered_ = false;
    Node* node_ = nullptr;
    int fixedPriority_ = 0;
    uint64_t order_ = 0;  // registration order, breaks ties
};

}  // namespace engine
