/*
 * Translates one SDL event per handle() call into touches, keys or text on the input queue, and
 * returns a lifecycle change for the caller to act on. Mouse and finger positions both end up in
 * frame pixels, so setSizes must be called again whenever the window or frame size changes. The
 * mouse owns touch id 0 and fingers get ids from 1 upwards, so the two cannot collide. One
 * background flag is shared by window and application events, so each change is reported once.
 */
#include "engine/platform/SdlInput.h"

namespace engine {

void SdlInput::setSizes(Size windowPoints, Size framePixels) {
    window_ = windowPoints;
    frame_ = framePixels;
}

// With a 640x1136 window and a 1280x2272 frame both scales are 2, so (100, 50) becomes (200, 100).
// A zero window size uses scale 1 to avoid dividing by zero. The y axis is not flipped here.
Vec2 SdlInput::windowToFrame(float x, float y) const {
    float sx = window_.width > 0 ? frame_.width / window_.width : 1;
    float sy = window_.height > 0 ? frame_.height / window_.height : 1;
    return Vec2(x * sx, y * sy);
}

// Maps SDL's finger ids, which can be any 64-bit value, to small ints. Only a finger-down may
// create an entry; for other phases an unknown finger gives -1 and the event is dropped. Ids count
// up and are not reused, so a finger that lifts and lands again is a new touch.
int SdlInput::touchIdFor(SDL_FingerID finger, bool create) {
    auto it = fingers_.find(finger);
    if (it != fingers_.end()) return it->second;
    if (!create) return -1;
    int id = nextFingerId_++;
    fingers_[finger] = id;
    return id;
}

KeyCode SdlInput::keyCodeFor(SDL_Scancode scancode, SDL_Keycode key) {
    // Scancodes name physical keys, so this mapping does not depend on the keyboard layout.
    switch (scancode) {
        case SDL_SCANCODE_ESCAPE:
        case SDL_SCANCODE_AC_BACK:
            return KeyCode::Back;
        case SDL_SCANCODE_BACKSPACE:
            return KeyCode::Backspace;
        case SDL_SCANCODE_RETURN:
        case SDL_SCANCODE_KP_ENTER:
            return KeyCode::Enter;
        case SDL_SCANCODE_TAB:
            return KeyCode::Tab;
        case SDL_SCANCODE_SPACE:
            return KeyCode::Space;
        case SDL_SCANCODE_MENU:
        case SDL_SCANCODE_APPLICATION:
            return KeyCode::Menu;
        case SDL_SCANCODE_DELETE:
            return KeyCode::Delete;
        case SDL_SCANCODE_LEFT:
            return KeyCode::Left;
        case SDL_SCANCODE_RIGHT:
            return KeyCode::Right;
        case SDL_SCANCODE_UP:
            return KeyCode::Up;
        case SDL_SCANCODE_DOWN:
            return KeyCode::Down;
        case SDL_SCANCODE_HOME:
            return KeyCode::Home;
        case SDL_SCANCODE_END:
            return KeyCode::End;
        default:
            break;
    }
    // Some Android builds report back only as a key code.
    if (key == SDLK_AC_BACK) return KeyCode::Back;
    return KeyCode::None;
}

SdlInput::Lifecycle SdlInput::handle(const SDL_Event& e, InputQueue& queue) {
    switch (e.type) {
        case SDL_MOUSEBUTTONDOWN:
            // Touches also arrive as synthetic mouse events; the finger events below carry them.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT) break;
            mouseDown_ = true;
            queue.pushTouchBegan(kMouseTouchId, windowToFrame(float(e.button.x), float(e.button.y)));
            break;
        case SDL_MOUSEMOTION:
            // Movement counts only while the left button is held; plain hovering must not produce
            // touch moves.
            if (e.motion.which == SDL_TOUCH_MOUSEID || !mouseDown_) break;
            queue.pushTouchMoved(kMouseTouchId, windowToFrame(float(e.motion.x), float(e.motion.y)));
            break;
        case SDL_MOUSEBUTTONUP:
            // A release without a recorded press is dropped, so each mouse touch that ends has
            // also begun.
            if (e.button.which == SDL_TOUCH_MOUSEID || e.button.button != SDL_BUTTON_LEFT || !mouseDown_)
                break;
            mouseDown_ = false;
            queue.pushTouchEnded(kMouseTouchId, windowToFrame(float(e.button.x), float(e.button.y)));
            break;
        case SDL_FINGERDOWN:
        case SDL_FINGERMOTION:
        case SDL_FINGERUP: {
            // Finger positions are fractions of the window.
            Vec2 p(e.tfinger.x * frame_.width, e.tfinger.y * frame_.height);
            // Fractions scale straight to frame pixels, without windowToFrame, which expects
            // window coordinates.
            int id = touchIdFor(e.tfinger.fingerId, e.type == SDL_FINGERDOWN);
            if (id < 0) break;
            if (e.type == SDL_FINGERDOWN) {
                queue.pushTouchBegan(id, p);
            } else if (e.type == SDL_FINGERMOTION) {
                queue.pushTouchMoved(id, p);
            } else {
                queue.pushTouchEnded(id, p);
                // The entry goes only after the end has been queued under its id; leaving it would
                // give the finger's next touch the old id.
                fingers_.erase(e.tfinger.fingerId);
            }
            break;
        }
        case SDL_KEYDOWN:
        case SDL_KEYUP: {
            KeyCode key = keyCodeFor(e.key.keysym.scancode, e.key.keysym.sym);
            // Letters and digits map to None and are dropped here; typed characters arrive through
            // SDL_TEXTINPUT instead.
            if (key == KeyCode::None) break;
            // Held keys repeat only where repeating makes sense (deleting text).
            if (e.key.repeat && key != KeyCode::Backspace) break;
            if (e.type == SDL_KEYDOWN)
                queue.pushKeyPressed(key);
            else
                queue.pushKeyReleased(key);
            break;
        }
        case SDL_TEXTINPUT:
            queue.pushText(e.text.text);
            break;
        case SDL_WINDOWEVENT:
            if (e.window.event == SDL_WINDOWEVENT_MINIMIZED) {
                // A platform may report both a minimised window and an application event for the
                // same change; the flag lets only the first through.
                if (!background_) {
                    background_ = true;
                    return Lifecycle::EnterBackground;
                }
            } else if (e.window.event == SDL_WINDOWEVENT_RESTORED ||
                       e.window.event == SDL_WINDOWEVENT_MAXIMIZED) {
                // Maximising a window that was not in the background also gets here and must not
                // count as a return to the foreground.
                if (background_) {
                    background_ = false;
                    return Lifecycle::EnterForeground;
                }
            }
            break;
        case SDL_APP_WILLENTERBACKGROUND:
            if (!background_) {
                background_ = true;
                return Lifecycle::EnterBackground;
            }
            break;
        case SDL_APP_DIDENTERFOREGROUND:
            if (background_) {
                background_ = false;
                return Lifecycle::EnterForeground;
            }
            break;
        case SDL_QUIT:
        case SDL_APP_TERMINATING:
            // The loop sends the background event first (unless already there) so the game saves.
            return Lifecycle::Quit;
        default:
            break;
    }
    return Lifecycle::None;
}

}  // namespace engine
