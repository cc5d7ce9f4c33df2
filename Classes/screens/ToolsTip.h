#pragma once
// The game's small message box: a text and one button that acknowledges it. It slides in from the
// left, and when the button is pressed it calls its callback at once (with itself as the sender) and
// slides out downwards, removing itself at the end. While it exists it claims every touch beneath it.

#include <functional>

#include "screens/ModalDialog.h"

namespace engine {
class Button;
class Label;
class Ref;
class Sprite;
}  // namespace engine

class ToolsTip : public ModalDialog {
  public:
    using Callback = std::function<void(engine::Ref* sender)>;

    static constexpr int kCaptionTag = 1001;
    // How much smaller than the background the text box is.
    static constexpr float kTextInset = 15;

    // Null text shows no message. Null when the box cannot be built.
    static ToolsTip* createOnebtn(const char* text, Callback callback);
    bool init(const char* text, Callback callback);

    engine::Node* getContainer() const { return container_; }
    engine::Sprite* getBackground() const { return background_; }
    engine::Label* getMessage() const { return message_; }
    engine::Button* getButton() const { return button_; }

    void _NoHander(engine::Ref* sender);
    void _close();

  private:
    bool _initialzeonebtn(const char* text, Callback callback);

    Callback callback_;
    engine::Node* container_ = nullptr;
    engine::Sprite* background_ = nullptr;
    engine::Label* message_ = nullptr;
    engine::Button* button_ = nullptr;
};
