#pragma once
// The continue prompt the main menu shows over itself when a saved game exists: continue it, or drop it
// and start a new game (from the new-game button) or open the stage select (from the stage-select
// button, marked by g_bIsSelect). There is no cancel; touches outside the two buttons are claimed.

#include "screens/ModalDialog.h"

namespace engine {
class Ref;
}  // namespace engine

// Set by the main menu's stage-select button; read and cleared by the prompt's right button.
extern bool g_bIsSelect;

class GameMenuN : public ModalDialog {
  public:
    static constexpr int kStageSelectZ = 100;

    // The empty prompt: only the backdrop.
    static GameMenuN* create();
    bool init() override;
    // The content; the opener calls it right after adding the prompt.
    void createLabel(const char* title, const char* left, const char* right);

    void _continueHandle(engine::Ref* sender);
    void _restartHandle(engine::Ref* sender);
};
