#pragma once
// Raw input waiting for the next tick: touches in frame pixels (top-left origin, as the window
// delivers them), keys and typed text. The platform layer and tests push; the director drains the
// queue at the start of each tick, converts pixels to design points and dispatches. Thread-safe.

#include <mutex>
#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/events/KeyCode.h"

namespace engine {

class InputQueue {
public:
    struct Item {
        enum class Kind { TouchBegan, TouchMoved, TouchEnded, TouchCancelled, KeyPressed, KeyReleased, Text };
        Kind kind = Kind::Text;
        int touchId = 0;
        Vec2 framePixel;
        KeyCode key = KeyCode::None;
        std::string text;
    };

    void pushTouchBegan(int id, Vec2 framePixel) { push(touch(Item::Kind::TouchBegan, id, framePixel)); }
    void pushTouchMoved(int id, Vec2 framePixel) { push(touch(Item::Kind::TouchMoved, id, framePixel)); }
    void pushTouchEnded(int id, Vec2 framePixel) { push(touch(Item::Kind::TouchEnded, id, framePixel)); }
    void pushTouchCancelled(int id, Vec2 framePixel) {
        push(touch(Item::Kind::TouchCancelled, id, framePixel));
    }
    void pushKeyPressed(KeyCode key) { push(keyItem(Item::Kind::KeyPressed, key)); }
    void pushKeyReleased(KeyCode key) { push(keyItem(Item::Kind::KeyReleased, key)); }
    void pushText(std::string utf8) {
        {
            Item item;
            item.kind = Item::Kind::Text;
            item.text = std::move(utf8);
            push(std::move(item));
        };
    }

    // Everything pushed so far, oldest first; the queue is left empty.
    std::vector<Item> drain() {
        std::lock_guard lock(mutex_);
        std::vector<Item> out;
        out.swap(items_);
        return out;
    }
    bool empty() const {
        std::lock_guard lock(mutex_);
        return items_.empty();
    }

private:
    static Item touch(Item::Kind kind, int id, Vec2 pixel) {
        Item item;
        item.kind = kind;
        item.touchId = id;
        item.framePixel = pixel;
        return item;
    }
    static Item keyItem(Item::Kind kind, KeyCode key) {
        Item item;
        item.kind = kind;
        item.key = key;
        return item;
    }
    void push(Item item) {
        std::lock_guard lock(mutex_);
        items_.push_back(std::move(item));
    }

    mutable std::mutex mutex_;
    std::vector<Item> items_;
};

}  // namespace engine
