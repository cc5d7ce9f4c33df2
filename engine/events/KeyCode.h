#pragma once
// Keys the game reacts to. Back is the phone's back key (Escape on a desktop keyboard is delivered
// as Back by the desktop runner); the numbers of Back and Backspace are the ones the game logs.

namespace engine {

enum class KeyCode : int {
    None = 0,
    Back = 6,
    Backspace = 7,
    Tab = 8,
    Enter = 9,
    Escape = 10,
    Space = 11,
    Menu = 12,
    Delete = 13,
    Left = 14,
    Right = 15,
    Up = 16,
    Down = 17,
    Home = 18,
    End = 19,
};

}  // namespace engine
