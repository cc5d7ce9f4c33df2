#pragma once
// The follow dialog: how to follow the game's account, with a button that copies the account name.
// It slides in from the left over a dimmed screen and closes by either of its buttons. While it exists
// it claims every touch beneath it.

#include "screens/ModalDialog.h"

namespace engine {
class Button;
class Ref;
}  // namespace engine

class GameAttent : public ModalDialog {
  public:
    static GameAttent* create();
    bool init() override;

    engine::Node* getContainer() const { return container_; }
    engine::Button* getCopyButton() const { return copy_; }
    engine::Button* getCloseButton() const { return close_; }

    void _AttentHander(engine::Ref* sender);
    void _CloseHander(engine::Ref* sender);
    void _close();

  private:
    engine::Node* container_ = nullptr;
    engine::Button* copy_ = nullptr;
    engine::Button* close_ = nullptr;
};
