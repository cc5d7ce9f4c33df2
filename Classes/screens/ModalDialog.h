#pragma once
// The frame every dialog is built on: a full-screen layer (optionally a black backdrop with alpha 100)
// that, once on screen, registers a swallowing one-by-one touch listener. Its touch-began claims every
// touch the buttons inside do not take, so nothing beneath the dialog reacts. onDialogTouchBegan runs
// for those touches; a dialog that reacts to touches outside its panel overrides it. close() removes the
// dialog from its parent with clean-up.

#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Touch;
}  // namespace engine

class ModalDialog : public engine::LayerColor {
  public:
    // The backdrop most dialogs put under their content.
    static constexpr uint8_t kBackdropAlpha = 100;

    void onEnter() override;
    void onExit() override;
    void close();

  protected:
    // A transparent full-screen layer, or the black backdrop of the given alpha.
    bool initDialog(uint8_t backdropAlpha = kBackdropAlpha);
    // Touches that reach the frame; every one is claimed whatever this does.
    virtual void onDialogTouchBegan(engine::Touch* touch) {}

  private:
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
};
