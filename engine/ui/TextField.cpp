/*
 * A one-line text input: text_ holds the UTF-8 string, and refresh() derives label, size and caret
 * from it after each change. A tap inside attaches the field; touching elsewhere, Enter, a line
 * break or leaving the screen detaches it. The text and key listeners exist from init() on but act
 * only while attached_ is set. Edits and attach changes are reported through notify() after the
 * field is up to date, so a callback reads the new state.
 */
#include "engine/ui/TextField.h"

#include "engine/events/Event.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTextInput.h"
#include "engine/events/Touch.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"

namespace engine {

namespace {
size_t codePoints(const std::string& s) {
    size_t n = 0;
    // Counts the bytes that do not have the UTF-8 continuation form 10xxxxxx: "é" is C3 A9 and
    // counts once.
    for (unsigned char c : s) n += (c & 0xC0) != 0x80;
    return n;
}
}  // namespace

TextField* TextField::create() { return createWithInit<TextField>(); }

TextField* TextField::create(const std::string& placeholder, const std::string& fontName, float fontSize) {
    TextField* field = create();
    if (!field) return nullptr;
    field->fontName_ = fontName;
    field->fontSize_ = fontSize;
    field->label_->setSystemFontName(fontName);
    field->label_->setSystemFontSize(fontSize);
    field->setPlaceHolder(placeholder);
    return field;
}

bool TextField::init() {
    if (!Widget::init()) return false;
    label_ = Label::createWithSystemFont("", fontName_, fontSize_);
    if (!label_) return false;
    labelNode_ = label_;
    label_->setAnchorPoint(Vec2(0.5f, 0.5f));
    Widget::addChild(label_);
    caret_ = LayerColor::create(Color4B(255, 255, 255, 255), 2, fontSize_);
    caret_->setVisible(false);
    Widget::addChild(caret_, 1);
    setTouchEnabled(true);

    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    auto* text = EventListenerTextInput::create();
    text->onText = [this](const std::string& utf8) {
        if (attached_) insert(utf8);
    };
    dispatcher->addEventListenerWithSceneGraphPriority(text, this);
    // Kept so that onEnter() can register the same listener again.
    textListener_ = text;
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyPressed = [this](KeyCode key, Event* event) {
        if (!attached_) return;
        if (key == KeyCode::Backspace) {
            // Stopping the event keeps a key the field has used from also reaching other keyboard
            // listeners.
            deleteBackward();
            event->stopPropagation();
        } else if (key == KeyCode::Enter) {
            detachWithIME();
            event->stopPropagation();
        }
    };
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        // The release of a key the field used is the field's too.
        if (attached_ && key == KeyCode::Backspace) event->stopPropagation();
    };
    dispatcher->addEventListenerWithSceneGraphPriority(keys, this);
    keyListener_ = keys;
    refresh();
    return true;
}

void TextField::onEnter() {
    Widget::onEnter();
    EventDispatcher* dispatcher = Director::getInstance()->getEventDispatcher();
    // The check keeps a listener that is still registered from being added twice.
    if (textListener_ && !textListener_->isRegistered()) {
        dispatcher->addEventListenerWithSceneGraphPriority(textListener_, this);
    }
    if (keyListener_ && !keyListener_->isRegistered()) {
        dispatcher->addEventListenerWithSceneGraphPriority(keyListener_, this);
    }
}

void TextField::onExit() {
    // Also stops the caret timer and sends DetachWithIME if the field was taking typing.
    detachWithIME();
    Widget::onExit();
}

void TextField::setContentSize(const Size& size) {
    // From here on refresh() no longer fits the field to its label.
    fixedSize_ = true;
    Widget::setContentSize(size);
    refresh();
}

void TextField::setString(const std::string& text) {
    text_.clear();
    for (char c : text) {
        // Line breaks are dropped and the rest is joined: "a\nb" becomes "ab". Unlike typing, this
        // sends no event.
        if (c != '\n' && c != '\r') text_ += c;
    }
    refresh();
}

void TextField::setPlaceHolder(const std::string& placeholder) {
    placeholder_ = placeholder;
    refresh();
}

void TextField::setTextColor(const Color4B& color) {
    textColor_ = color;
    refresh();
}

void TextField::setPlaceHolderColor(const Color4B& color) {
    placeholderColor_ = color;
    refresh();
}

void TextField::setFontSize(float size) {
    fontSize_ = size;
    label_->setSystemFontSize(size);
    refresh();
}

void TextField::setFontName(const std::string& name) {
    fontName_ = name;
    label_->setSystemFontName(name);
    refresh();
}

void TextField::attachWithIME() {
    if (attached_) return;
    attached_ = true;
    // Shows the caret at once; the timer below first toggles it half a second later.
    refresh();
    // The caret blinks while the field takes typing.
    schedule([this](float) { caret_->setVisible(attached_ && !caret_->isVisible()); }, 0.5f, "caret");
    notify(EventType::AttachWithIME);
}

void TextField::detachWithIME() {
    if (!attached_) return;
    attached_ = false;
    unschedule("caret");
    refresh();
    notify(EventType::DetachWithIME);
}

bool TextField::onTouchBegan(Touch* touch) {
    if (Widget::onTouchBegan(touch)) return true;
    // A touch anywhere else ends typing; the touch itself goes on to whatever is there.
    detachWithIME();
    return false;
}

void TextField::onTouchEnded(Touch* touch) {
    // Tested before the base class handles the touch, since a handler run there could move the
    // field.
    bool inside = hitTest(touch->getLocation());
    // Holds a reference because such a handler may also remove the field, which is still used
    // below.
    RefPtr<TextField> keep(this);
    Widget::onTouchEnded(touch);
    if (inside && isEnabled()) attachWithIME();
}

void TextField::insert(const std::string& utf8) {
    std::string add;
    for (char c : utf8) {
        if (c == '\n' || c == '\r') {
            // Text before the break is still inserted: "ab\ncd" ends typing and adds "ab", with
            // DetachWithIME sent before InsertText.
            detachWithIME();
            break;
        }
        add += c;
    }
    // A limit of zero or less means no limit.
    if (maxLength_ > 0) {
        // Whole characters only, up to the limit.
        size_t room = size_t(maxLength_) > codePoints(text_) ? size_t(maxLength_) - codePoints(text_) : 0;
        size_t end = 0, count = 0;
        while (end < add.size() && count < room) {
            // Takes the lead byte, then all its continuation bytes. With room for 2, "éab" stops
            // after 3 bytes and leaves "éa".
            ++end;
            while (end < add.size() && (static_cast<unsigned char>(add[end]) & 0xC0) == 0x80) ++end;
            ++count;
        }
        add.resize(end);
    }
    if (add.empty()) return;
    text_ += add;
    refresh();
    notify(EventType::InsertText);
}

void TextField::deleteBackward() {
    if (text_.empty()) return;
    // Steps back from the last byte to the lead byte of its character: in "né" the index goes from
    // 2 to 1, and both bytes of "é" are erased.
    size_t end = text_.size() - 1;
    while (end > 0 && (static_cast<unsigned char>(text_[end]) & 0xC0) == 0x80) --end;
    text_.erase(end);
    refresh();
    notify(EventType::DeleteBackward);
}

void TextField::refresh() {
    // init() and setters may get here before the label exists.
    if (!label_) return;
    bool empty = text_.empty();
    label_->setString(empty ? placeholder_ : text_);
    label_->setTextColor(empty ? placeholderColor_ : textColor_);
    if (!fixedSize_) {
        // Calls the base version because this class's setContentSize() would fix the size and call
        // refresh() again without end.
        Widget::setContentSize(label_->getContentSize());
    }
    const Size& s = getContentSize();
    label_->setPosition(s.width / 2, s.height / 2);
    if (caret_) {
        // After the typed text, or before the placeholder.
        float half = label_->getContentSize().width / 2;
        float h = fontSize_ * 1.1f;
        caret_->setContentSize(Size(2, h));
        // In a field 100 wide, a placeholder 60 wide puts the caret at 50 - 30 + 2 = 22, and a
        // typed text of that width puts it at 82.
        caret_->setPosition(s.width / 2 + (empty ? -half : half) + 2, (s.height - h) / 2);
        caret_->setColor(Color3B{textColor_.r, textColor_.g, textColor_.b});
        // Each edit makes the caret visible again, whatever the blink phase was.
        caret_->setVisible(attached_);
    }
}

void TextField::notify(EventType type) {
    if (!callback_) return;
    // The callback may release the field or replace callback_ while it runs; these two local
    // references keep both alive until it returns.
    RefPtr<TextField> keep(this);
    std::shared_ptr<Callback> callback = callback_;
    (*callback)(this, type);
}

}  // namespace engine
