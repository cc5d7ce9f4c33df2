#pragma once
// A single-line text input. A tap inside it attaches it to the keyboard; a touch elsewhere, or
// Enter, detaches it. While attached, typed text (the text-input events) is appended and Backspace
// deletes the last character; those keys then go no further, so a screen's own Backspace handling
// does not fire while the player types. Empty, it shows the placeholder in the placeholder colour.

#include <functional>
#include <memory>
#include <string>

#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTextInput.h"
#include "engine/ui/Widget.h"

namespace engine {

class Label;

class TextField : public Widget {
  public:
    enum class EventType { AttachWithIME, DetachWithIME, InsertText, DeleteBackward };
    using Callback = std::function<void(Ref* sender, EventType type)>;

    static TextField* create();
    static TextField* create(const std::string& placeholder, const std::string& fontName, float fontSize);
    bool init() override;

    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    void setPlaceHolder(const std::string& placeholder);
    const std::string& getPlaceHolder() const { return placeholder_; }
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    void setPlaceHolderColor(const Color4B& color);
    const Color4B& getPlaceHolderColor() const { return placeholderColor_; }
    void setFontSize(float size);
    float getFontSize() const { return fontSize_; }
    void setFontName(const std::string& name);
    const std::string& getFontName() const { return fontName_; }
    // In characters (UTF-8 code points); 0 means no limit.
    void setMaxLength(int length) { maxLength_ = length; }
    int getMaxLength() const { return maxLength_; }

    void attachWithIME();
    void detachWithIME();
    bool isAttached() const { return attached_; }
    void addEventListener(Callback callback) {
        callback_ = callback ? std::make_shared<Callback>(std::move(callback)) : nullptr;
    }

    // The label showing the text or the placeholder.
    Label* getRenderer() const { return label_; }
    // With a size set the field keeps it (the label is centred in it); without, it follows the label.
    void setContentSize(const Size& size) override;
    void onEnter() override;
    void onExit() override;

  protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;

  private:
    void insert(const std::string& utf8);
    void deleteBackward();
    void refresh();
    void notify(EventType type);

    std::string text_;
    std::string placeholder_;
    Color4B textColor_{255, 255, 255, 255};
    Color4B placeholderColor_{160, 160, 160, 255};
    std::string fontName_ = "Arial";
    float fontSize_ = 20;
    int maxLength_ = 0;
    bool attached_ = false;
    bool fixedSize_ = false;
    RefPtr<EventListenerTextInput> textListener_;  // registered again on entering after a clean-up
    RefPtr<EventListenerKeyboard> keyListener_;
    Label* label_ = nullptr;  // child
    Node* labelNode_ = nullptr;
    Node* caret_ = nullptr;  // child, shown (blinking) while attached
    std::shared_ptr<Callback> callback_;
};

}  // namespace engine
