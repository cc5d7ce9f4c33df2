#pragma once
// The pause dialog over the play scene: best score, resume, save and exit to the menu, sound, touch
// mode (which closes the dialog) and, outside review builds, a video offer. Once it is on screen the
// game in progress is saved; every close counts pauses and from the second one on shows an interstitial.
// A touch outside the panel closes it 0.1 s later.

#include "screens/ModalDialog.h"

namespace engine {
class Ref;
class Sprite;
}  // namespace engine

class GamePause : public ModalDialog {
  public:
    static constexpr int kPanelTag = 101;
    static constexpr int kMenuTag = 1;
    static constexpr int kModeToggleTag = 1;
    static constexpr float kOutsideCloseDelay = 0.1f;

    static GamePause* create();
    bool init() override;
    void onEnterTransitionDidFinish() override;
    void onExit() override;

    void _resumeHandle(engine::Ref* sender);
    void _saveExitHandle(engine::Ref* sender);
    void _soundHandle(engine::Ref* sender);
    void _modeHandle(engine::Ref* sender);
    void _leaderboardHandle(engine::Ref* sender);
    void _videoHandle(engine::Ref* sender);

  protected:
    void onDialogTouchBegan(engine::Touch* touch) override;

  private:
    engine::Sprite* panel_ = nullptr;
    bool closing_ = false;
};
