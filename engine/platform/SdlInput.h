#pragma once
// Turns SDL's events into what the game understands: mouse and finger into touches (frame pixels
// into the director's input queue), Escape and the phone's back key into the back key, Backspace,
// Enter and the arrows into their keys, typed text into text input, and minimise / restore / quit
// into the application's lifecycle. Used by the desktop loop for every polled event.
// Internal to engine/platform: what links the platform does not see SDL through it.

#include <SDL.h>

#include <map>

#include "engine/base/Types.h"
#include "engine/events/InputQueue.h"

namespace engine {

class SdlInput {
  public:
    enum class Lifecycle { None, EnterBackground, EnterForeground, Quit };

    // Window coordinates (what mouse events report) and frame pixels (what the renderer draws)
    // differ on high-density displays.
    void setSizes(Size windowPoints, Size framePixels);
    Lifecycle handle(const SDL_Event& event, InputQueue& queue);
    // Whether the last lifecycle change sent the application to the background.
    bool isInBackground() const { return background_; }

    // SDL key -> engine key; KeyCode::None for keys the game does not use.
    static KeyCode keyCodeFor(SDL_Scancode scancode, SDL_Keycode key);
    static constexpr int kMouseTouchId = 0;

  private:
    Vec2 windowToFrame(float x, float y) const;
    int touchIdFor(SDL_FingerID finger, bool create);

    Size window_{640, 1136};
    Size frame_{640, 1136};
    bool mouseDown_ = false;
    bool background_ = false;
    std::map<SDL_FingerID, int> fingers_;
    int nextFingerId_ = 1;
};

}  // namespace engine
