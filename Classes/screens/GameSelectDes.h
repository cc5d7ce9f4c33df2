#pragma once
// The stage select's explanation panel: a picture telling how starting at a later stage works, over a
// dimmed backdrop, with a close button. It opens by itself when nothing can be selected yet. While it
// exists it claims every touch beneath it.

#include "screens/ModalDialog.h"

namespace engine {
class Button;
class Ref;
}  // namespace engine

class GameSelectDes : public ModalDialog {
  public:
    // z-order on the stage select.
    static constexpr int kZOrder = 99;

    static GameSelectDes* create();
    bool init() override;

    engine::Button* getCloseButton() const { return close_; }

    void _close(engine::Ref* sender);

  private:
    engine::Button* close_ = nullptr;
};
