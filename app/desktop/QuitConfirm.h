#pragma once
// The desktop's stand-in for the phone's exit dialog: asks whether to leave the game, answering the
// host with the player's choice. Drawn like the game's own dialogs (their frame, font and buttons).
// Swallows touches while it is shown; the back key answers "stay".

#include <functional>

#include "engine/scene/Layer.h"

namespace engine {
class Button;
class EventListenerKeyboard;
}  // namespace engine

class QuitConfirm : public engine::LayerColor {
  public:
    // onAnswer(true): quit; onAnswer(false): stay. The box removes itself before answering.
    static QuitConfirm* create(std::function<void(bool quit)> onAnswer);
    bool initWithAnswer(std::function<void(bool quit)> onAnswer);

    engine::Button* getQuitButton() const { return quit_; }
    engine::Button* getStayButton() const { return stay_; }

  private:
    void answer(bool quit);

    std::function<void(bool)> onAnswer_;
    engine::Button* quit_ = nullptr;
    engine::Button* stay_ = nullptr;
};
