#pragma once
// Every screen a player meets, opened on demand on a freshly launched game for one language and window
// size: what the contact sheets picture and what the layout check walks. Each shot starts from a new
// store and director, launches the real application object and reaches the screen the way the game
// does (menu entries, the play scene's hooks, the lessons of a fresh player), then lets its entry
// animations finish.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {
class Node;
}

namespace catalog {

// The host language codes of every shipped language file.
const std::vector<std::string>& languages();
// Portrait phone, small portrait phone, landscape window.
const std::vector<engine::Size>& frameSizes();
// menu, daily, continue, stage, pause, fail, result, select, select-help, shop, gift, exchange,
// alert, quit, lesson-1, lesson-2, lesson-3.
const std::vector<std::string>& screenNames();

class Shot {
  public:
    Shot();
    ~Shot();
    Shot(const Shot&) = delete;
    Shot& operator=(const Shot&) = delete;

    // Launches the game in `language` on a `frame` window and opens the screen; false (with `error()`)
    // when the screen could not be reached.
    bool open(const std::string& language, engine::Size frame, const std::string& screen);
    const std::string& error() const { return error_; }
    // The node the screen's labels belong to: the topmost dialog, or the screen's own layer.
    engine::Node* root() const { return root_; }
    // Runs frames of 1/60 s.
    void step(int frames = 1);

  private:
    struct State;
    bool reach(const std::string& screen);
    void tearDown();

    std::unique_ptr<State> state_;
    engine::Node* root_ = nullptr;
    std::string error_;
};

}  // namespace catalog
