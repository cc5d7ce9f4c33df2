#pragma once
// The touch guard of every dialog (ModalDialog uses it too): a swallowing one-by-one listener whose
// touch-began claims every touch the buttons inside the dialog do not take, so nothing beneath it
// reacts. A dialog claims in onEnter and releases in onExit, so taking it off screen and back never
// doubles the guard.

#include <functional>

namespace engine {
class EventListenerTouchOneByOne;
class Node;
class Touch;
}  // namespace engine

class DialogTouch {
  public:
    // `logLine`, when given, is written on every claimed touch-began; `onBegan` sees each claimed touch.
    static engine::EventListenerTouchOneByOne* claim(engine::Node* owner, const char* logLine = nullptr,
                                                     std::function<void(engine::Touch*)> onBegan = nullptr);
    // Removes the listener and clears the pointer; nothing when it is already null.
    static void release(engine::EventListenerTouchOneByOne*& listener);
};
