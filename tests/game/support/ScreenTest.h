#pragma once
// The fixture of the screen tests: the game fixture (own store, writable folder, real assets, English)
// with the play scene's dialogs connected as the application connects them, the desktop host installed
// so alerts can be read back, and the screens' process-wide marks cleared.

#include <memory>
#include <string>

#include "game/support/GameTest.h"

class DesktopHost;
class ChessBoard;

namespace engine {
class Label;
class MenuItem;
class Node;
}  // namespace engine

namespace screens::testing {

class ScreenTest : public game::testing::GameTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    DesktopHost& host() { return *host_; }
    // A running play scene started in `mode`; with `waitForBoard`, run until the board takes touches.
    ChessBoard* startPlay(int mode, bool waitForBoard = true);
    bool waitUntilUnlocked(double limit = 10);
    // Runs frames until the running scene's first child is of type T (at most `limit` seconds).
    template <class T>
    T* waitForScreen(double limit = 2) {
        for (int i = 0; i <= framesFor(limit); ++i) {
            if (T* screen = currentScreen<T>()) return screen;
            step();
        }
        return nullptr;
    }
    template <class T>
    T* currentScreen() const;

    // The text of the first label found below `root` (depth first), or "<no label>".
    static std::string firstLabelText(engine::Node* root);
    // Every label text below `root`, joined with '|'.
    static std::string allLabelTexts(engine::Node* root);
    // The menu item below `root` whose caption reads the text of `key`.
    static engine::MenuItem* itemWithText(engine::Node* root, const std::string& key);
    // The first child of `parent` of type T.
    template <class T>
    static T* childOfType(engine::Node* parent);

  private:
    std::shared_ptr<DesktopHost> host_;
};

}  // namespace screens::testing

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace screens::testing {

template <class T>
T* ScreenTest::childOfType(engine::Node* parent) {
    if (!parent) return nullptr;
    for (engine::Node* child : parent->getChildren()) {
        if (auto* found = dynamic_cast<T*>(child)) return found;
    }
    return nullptr;
}

template <class T>
T* ScreenTest::currentScreen() const {
    return childOfType<T>(engine::Director::getInstance()->getRunningScene());
}

}  // namespace screens::testing
