#pragma once
// The frame every dialog is built on: a full-screen layer (optionally a black backdrop) that, once on
// screen, registers a swallowing one-by-one touch listener. Its touch-began claims every touch the
// buttons inside do not take, so nothing beneath the dialog reacts; a dialog may name a log line
// written on each of those touches. onDialogTouchBegan runs for them too; a dialog that reacts to
// touches outside its panel overrides it. close() removes the dialog from its parent with clean-up.
//
// The parts dialogs share are built here as well, each added where the caller says so that every
// dialog keeps its own order of parts: the menu at the origin, a picture centred on the visible area,
// the corner close button, the sheet (full-screen background, panel, word-picture title and corner
// close) and the box that slides in from the left.

#include <functional>
#include <optional>
#include <string>

#include "engine/base/Types.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"

namespace engine {
class Button;
class EventListenerTouchOneByOne;
class Menu;
class Ref;
class Sprite;
class Touch;
}  // namespace engine

class ModalDialog : public engine::LayerColor {
  public:
    // The backdrop most dialogs put under their content.
    static constexpr uint8_t kBackdropAlpha = 100;
    // The dimmer backdrop of the boxes that slide in.
    static constexpr uint8_t kDimAlpha = 150;
    static constexpr int kMenuTag = 100;
    // The sliding box's container.
    static constexpr int kContainerTag = 1;
    static constexpr float kSlide = 0.4f;
    // The sheet's close button sits above everything on its panel.
    static constexpr int kSheetCloseZ = 99;

    using Handler = std::function<void(engine::Ref*)>;

    void onEnter() override;
    void onExit() override;
    void close();

  protected:
    // A transparent full-screen layer, or the black backdrop of the given alpha. `touchLog`, when
    // given, is written on every touch the frame claims.
    bool initDialog(uint8_t backdropAlpha = kBackdropAlpha, const char* touchLog = nullptr);
    // Touches that reach the frame; every one is claimed whatever this does.
    virtual void onDialogTouchBegan(engine::Touch* touch) {}

    // The centre of the visible area, where dialogs put their panels.
    static engine::Vec2 visibleCentre();
    // An empty menu at the origin of `parent`.
    static engine::Menu* addMenu(engine::Node* parent, int z = 1, int tag = kMenuTag);
    // `file` centred on the visible area, on `parent`; null when the picture is missing.
    static engine::Sprite* addPanel(engine::Node* parent, const std::string& file, int z = 0);
    // The close picture as a button anchored at its top-right corner at `corner` of `parent`.
    static engine::Button* addCloseButton(engine::Node* parent, engine::Vec2 corner, int z, Handler onClick);

    // The full-screen sheet: the play background behind everything, the shop panel centred, the
    // word-picture title on the panel's top edge and the close button in its top-right corner.
    struct Sheet {
        engine::Sprite* panel = nullptr;
        engine::Sprite* title = nullptr;  // may be null: a missing title leaves the sheet usable
        engine::Button* close = nullptr;
    };
    // Adds the menu first, as the sheets have it. False (with parts partly added) when the panel or
    // the close button cannot be made. Without `titleAnchor` the title keeps the picture's own anchor.
    bool addSheet(Sheet& sheet, const char* titlePattern, const std::string& titleKey,
                  std::optional<engine::Vec2> titleAnchor, Handler onClose);

    // A container (tag kContainerTag) one screen to the left holding an empty menu, moved to the
    // origin in kSlide with back-out easing.
    engine::Node* addSlidingBox();

    // Removes every part, then the dialog; the dialog stays alive until this returns.
    void closeEmptied();

  private:
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    const char* touchLog_ = nullptr;
};
