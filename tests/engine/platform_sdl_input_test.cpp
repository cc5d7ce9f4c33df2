/*
 * Feeds hand-built SDL events to SdlInput and checks the two things that come out: items placed in
 * an InputQueue, and a lifecycle value returned by handle(). Small builders fill in the event
 * fields the tests need. The input tests send a run of events and drain the queue once, so the
 * item count also proves which events were dropped. The lifecycle test depends on order, since the
 * same window event gives a different answer once the state has changed.
 */
#include <SDL.h>
#include <gtest/gtest.h>

#include <cstring>

#include "engine/platform/SdlInput.h"

namespace engine {
namespace {

using Kind = InputQueue::Item::Kind;
using Life = SdlInput::Lifecycle;

SDL_Event key(Uint32 type, SDL_Scancode sc, SDL_Keycode sym = SDLK_UNKNOWN, Uint8 repeat = 0) {
    SDL_Event e{};
    e.type = type;
    e.key.keysym.scancode = sc;
    e.key.keysym.sym = sym;
    e.key.repeat = repeat;
    return e;
}
// Motion and button events keep their coordinates in different union members, so the type decides
// which one is filled. The motion branch leaves the button state unset, so a drag is recognised
// from the button press handled before it.
SDL_Event mouse(Uint32 type, int x, int y, Uint32 which = 0) {
    SDL_Event e{};
    e.type = type;
    if (type == SDL_MOUSEMOTION) {
        e.motion.x = x;
        e.motion.y = y;
        e.motion.which = which;
    } else {
        e.button.x = x;
        e.button.y = y;
        e.button.button = SDL_BUTTON_LEFT;
        e.button.which = which;
    }
    return e;
}
SDL_Event windowEvent(Uint8 what) {
    SDL_Event e{};
    e.type = SDL_WINDOWEVENT;
    e.window.event = what;
    return e;
}

TEST(SdlInput, KeysMapToTheGamesKeys) {
    SdlInput input;
    InputQueue q;
    input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE), q);
    input.handle(key(SDL_KEYUP, SDL_SCANCODE_ESCAPE), q);
    input.handle(key(SDL_KEYUP, SDL_SCANCODE_AC_BACK), q);
    input.handle(key(SDL_KEYUP, SDL_SCANCODE_UNKNOWN, SDLK_AC_BACK), q);
    input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE), q);
    // Eight events give six items: this repeat is queued again as Backspace, while the Escape
    // repeat and F7 below add nothing.
    input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_BACKSPACE, SDLK_UNKNOWN, 1), q);  // held: repeats
    input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_ESCAPE, SDLK_UNKNOWN, 1), q);     // held back: once only
    input.handle(key(SDL_KEYDOWN, SDL_SCANCODE_F7), q);                          // unused key
    auto items = q.drain();
    ASSERT_EQ(items.size(), 6u);
    EXPECT_EQ(items[0].kind, Kind::KeyPressed);
    EXPECT_EQ(items[0].key, KeyCode::Back);
    EXPECT_EQ(items[1].kind, Kind::KeyReleased);
    EXPECT_EQ(items[2].key, KeyCode::Back);
    EXPECT_EQ(items[3].key, KeyCode::Back);
    EXPECT_EQ(items[4].key, KeyCode::Backspace);
    EXPECT_EQ(items[5].key, KeyCode::Backspace);
}

TEST(SdlInput, MouseAndFingersBecomeTouchesInFramePixels) {
    SdlInput input;
    // The window is 320x568 and the frame 640x1136, so mouse positions double: (100, 200) becomes
    // (200, 400).
    input.setSizes(Size(320, 568), Size(640, 1136));  // a 2x display
    InputQueue q;
    input.handle(mouse(SDL_MOUSEMOTION, 5, 5), q);  // hover: nothing
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 100, 200), q);
    input.handle(mouse(SDL_MOUSEMOTION, 110, 210), q);
    input.handle(mouse(SDL_MOUSEBUTTONUP, 120, 220), q);
    input.handle(mouse(SDL_MOUSEBUTTONDOWN, 1, 1, SDL_TOUCH_MOUSEID), q);  // synthetic copy of a finger

    SDL_Event f{};
    f.type = SDL_FINGERDOWN;
    f.tfinger.fingerId = 987654321;
    // Finger positions are fractions of the window, not pixels: 0.5 * 640 = 320 and 0.25 * 1136 =
    // 284.
    f.tfinger.x = 0.5f;
    f.tfinger.y = 0.25f;
    input.handle(f, q);
    f.type = SDL_FINGERUP;
    input.handle(f, q);

    auto items = q.drain();
    ASSERT_EQ(items.size(), 5u);
    EXPECT_EQ(items[0].kind, Kind::TouchBegan);
    EXPECT_EQ(items[0].framePixel, Vec2(200, 400));
    EXPECT_EQ(items[1].kind, Kind::TouchMoved);
    EXPECT_EQ(items[2].kind, Kind::TouchEnded);
    EXPECT_EQ(items[2].framePixel, Vec2(240, 440));
    EXPECT_EQ(items[3].kind, Kind::TouchBegan);
    EXPECT_EQ(items[3].framePixel, Vec2(320, 284));
    EXPECT_NE(items[3].touchId, SdlInput::kMouseTouchId);
    EXPECT_EQ(items[4].kind, Kind::TouchEnded);
    EXPECT_EQ(items[4].touchId, items[3].touchId);
}

TEST(SdlInput, TypedTextIsPassedOn) {
    SdlInput input;
    InputQueue q;
    SDL_Event e{};
    e.type = SDL_TEXTINPUT;
    // The text is UTF-8: three bytes for the ideograph, one for the letter and the terminator,
    // which fits SDL's fixed text array.
    std::strcpy(e.text.text, "兑A");
    input.handle(e, q);
    auto items = q.drain();
    ASSERT_EQ(items.size(), 1u);
    EXPECT_EQ(items[0].text, "兑A");
}

TEST(SdlInput, MinimiseRestoreAndQuitDriveTheLifecycleOnce) {
    SdlInput input;
    InputQueue q;
    EXPECT_EQ(input.handle(windowEvent(SDL_WINDOWEVENT_EXPOSED), q), Life::None);
    EXPECT_EQ(input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED), q), Life::EnterBackground);
    EXPECT_EQ(input.handle(windowEvent(SDL_WINDOWEVENT_MINIMIZED), q), Life::None)
        << "already in the background";
    EXPECT_TRUE(input.isInBackground());
    EXPECT_EQ(input.handle(windowEvent(SDL_WINDOWEVENT_RESTORED), q), Life::EnterForeground);
    // EXPOSED counts as a return to the foreground at most while in the background; RESTORED has
    // already ended that, so nothing is reported twice.
    EXPECT_EQ(input.handle(windowEvent(SDL_WINDOWEVENT_EXPOSED), q), Life::None);
    SDL_Event quit{};
    quit.type = SDL_QUIT;
    EXPECT_FALSE(input.isInBackground());
    EXPECT_EQ(input.handle(quit, q), Life::Quit);
}

}  // namespace
}  // namespace engine
