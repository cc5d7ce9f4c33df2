#pragma once
// The native message box: a text and a title the player acknowledges. Every box is written to the
// log ("MessageBox: <title>: <text>") and kept in a record tests can read. In a window the box also
// appears in the game, on top of the running scene, without stopping anything: a dimmed backdrop that
// swallows touches, the title, the text and an OK button that closes it.

#include <string>
#include <vector>

namespace engine {

class MessageBox {
  public:
    struct Record {
        std::string text, title;
    };

    static void show(const std::string& text, const std::string& title);
    static const std::vector<Record>& shown();
    static void clearShown();

    // On in a window (the desktop loop sets it), off headless and in tests.
    static void setShowInGame(bool enabled);
    static bool isShowInGame();
    // The z-order and name the in-game box is added with.
    static constexpr int kZOrder = 100000;
    static constexpr const char* kNodeName = "engine.MessageBox";
};

}  // namespace engine
