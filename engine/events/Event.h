#pragma once
// What a listener receives besides its arguments: the event's kind, the node the current listener
// is attached to, and a way to stop the event from reaching listeners further down.

#include <string>

namespace engine {

class Node;
class Touch;
enum class KeyCode : int;

class Event {
public:
    enum class Type { Touch, Keyboard, TextInput, Custom };

    explicit Event(Type type) : type_(type) {}
    virtual ~Event() = default;

    Type getType() const { return type_; }
    // The node of the listener being called (null for fixed-priority listeners).
    Node* getCurrentTarget() const { return currentTarget_; }
    void setCurrentTarget(Node* node) { currentTarget_ = node; }
    void stopPropagation() { stopped_ = true; }
    bool isStopped() const { return stopped_; }

private:
    Type type_;
    Node* currentTarget_ = nullptr;
    bool stopped_ = false;
};

class EventTouch : public Event {
public:
    enum class Phase { Began, Moved, Ended, Cancelled };
    EventTouch(Phase phase, Touch* touch) : Event(Type::Touch), phase_(phase), touch_(touch) {}
    Phase getPhase() const { return phase_; }
    Touch* getTouch() const { return touch_; }

private:
    Phase phase_;
    Touch* touch_;
};

class EventKeyboard : public Event {
public:
    EventKeyboard(KeyCode key, bool pressed) : Event(Type::Keyboard), key_(key), pressed_(pressed) {}
    KeyCode getKeyCode() const { return key_; }
    bool isPressed() const { return pressed_; }

private:
    KeyCode key_;
    bool pressed_;
};

class EventTextInput : public Event {
public:
    explicit EventTextInput(std::string text) : Event(Type::TextInput), text_(std::move(text)) {}
    const std::string& getText() const { return text_; }

private:
    std::string text_;
};

class EventCustom : public Event {
public:
    EventCustom(std::string name, void* data) : Event(Type::Custom), name_(std::move(name)), data_(data) {}
    const std::string& getEventName() const { return name_; }
    void* getUserData() const { return data_; }

private:
    std::string name_;
    void* data_;
};

}  // namespace engine
