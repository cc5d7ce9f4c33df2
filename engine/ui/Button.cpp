/*
 * Turns image names or ready-made nodes into the pictures of a button's three states, and shows at
 * most one of them at a time. The loading calls go through loadImage() and a state setter into
 * setImage(), which swaps the child, centres everything again and refreshes visibility. The normal
 * picture also sets the button's size. The title label is made on the first setTitleText(); font,
 * size and colour set earlier wait in members until then.
 */
#include "engine/ui/Button.h"

#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/sprite/Sprite.h"

namespace engine {

Button* Button::create() { return createWithInit<Button>(); }

Button* Button::create(const std::string& normal, const std::string& pressed, const std::string& disabled,
                       TextureResType type) {
    Button* button = create();
    if (button) button->loadTextures(normal, pressed, disabled, type);
    return button;
}

Node* Button::loadImage(const std::string& name, TextureResType type) {
    // Null is a valid result here: the setters take it as "no picture" and clear that state.
    if (name.empty()) return nullptr;
    Sprite* sprite =
        type == TextureResType::Plist ? Sprite::createWithSpriteFrameName(name) : Sprite::create(name);
    if (!sprite) log("Button: cannot load picture '%s'", name.c_str());
    return sprite;
}

void Button::loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                          TextureResType type) {
    loadTextureNormal(normal, type);
    loadTexturePressed(pressed, type);
    loadTextureDisabled(disabled, type);
}

void Button::loadTextureNormal(const std::string& name, TextureResType type) {
    setNormalImage(loadImage(name, type));
}
void Button::loadTexturePressed(const std::string& name, TextureResType type) {
    setPressedImage(loadImage(name, type));
}
void Button::loadTextureDisabled(const std::string& name, TextureResType type) {
    setDisabledImage(loadImage(name, type));
}

bool Button::init() {
    if (!Widget::init()) return false;
    setTouchEnabled(true);
    return true;
}

// The slot is a reference to one of the three picture members, so one routine serves all states.
// Null empties the slot.
void Button::setImage(Node*& slot, Node* image, int z) {
    // Setting the same node again must stop here, or the code below would remove the very child it
    // is about to keep.
    if (image == slot) return;
    Node* old = slot;
    slot = nullptr;
    // The slot is already null, so this asks whether another state still uses the old node. With
    // one node as both normal and pressed picture, replacing the pressed one leaves it a child.
    if (old && old != normal_ && old != pressed_ && old != disabled_) removeChild(old, true);
    slot = image;
    // A node already serving another state is a child already and must not be added twice.
    if (image && image->getParent() != this) addChild(image, z);
    layoutChildren();
    onPressStateChanged();
}

void Button::setNormalImage(Node* image) {
    setImage(normal_, image, -2);
    if (normal_) {
        setContentSize(normal_->getContentSize());
        // setImage() centred the children against the old size, so they are placed again now that
        // the size has changed. Clearing the normal picture keeps the last size.
        layoutChildren();
    }
}
void Button::setPressedImage(Node* image) { setImage(pressed_, image, -2); }
void Button::setDisabledImage(Node* image) { setImage(disabled_, image, -2); }

Node* Button::getShownImage() const {
    // A disabled button without its own picture falls through to the normal one, even while
    // highlighted.
    if (!isEnabled() && disabled_) return disabled_;
    if (isEnabled() && isHighlighted() && pressed_) return pressed_;
    return normal_;
}

void Button::onPressStateChanged() {
    Node* shown = getShownImage();
    for (Node* image : {normal_, pressed_, disabled_}) {
        if (image) image->setVisible(image == shown);
    }
}

void Button::layoutChildren() {
    const Size& s = getContentSize();
    for (Node* image : {normal_, pressed_, disabled_}) {
        if (!image) continue;
        // Centred whether or not the picture places itself by its anchor (layers do not).
        if (image->isIgnoreAnchorPointForPosition()) {
            const Size& is = image->getContentSize();
            // Here the position is the lower left corner: a picture 40 wide in a button 100 wide
            // goes to x = 30.
            image->setPosition((s.width - is.width) / 2, (s.height - is.height) / 2);
        } else {
            image->setAnchorPoint(Vec2(0.5f, 0.5f));
            image->setPosition(s.width / 2, s.height / 2);
        }
    }
    if (titleNode_) titleNode_->setPosition(s.width / 2, s.height / 2);
}

void Button::setTitleText(const std::string& text) {
    if (!title_) {
        title_ = Label::createWithSystemFont(text, titleFont_, titleFontSize_);
        // title_ stays null on failure, so the next call tries again.
        if (!title_) return;
        title_->setColor(titleColor_);
        title_->setAnchorPoint(Vec2(0.5f, 0.5f));
        titleNode_ = title_;
        addChild(title_, 1);
        layoutChildren();
    } else {
        title_->setString(text);
    }
}

std::string Button::getTitleText() const { return title_ ? title_->getString() : std::string(); }

void Button::setTitleFontName(const std::string& font) {
    titleFont_ = font;
    if (title_) title_->setSystemFontName(font);
}

void Button::setTitleFontSize(float size) {
    titleFontSize_ = size;
    if (title_) title_->setSystemFontSize(size);
}

void Button::setTitleColor(const Color3B& color) {
    titleColor_ = color;
    if (title_) title_->setColor(color);
}

}  // namespace engine
