#pragma once
// The widget button: a normal, a pressed and a disabled picture (the pressed and disabled ones fall
// back to the normal one), an optional title label, and a click when a touch that began on the
// button is lifted inside it. A touch lifted outside reports Canceled and clicks nothing. Pictures
// come from image files or from sprite frames of the sprite-frame cache.

#include <string>

#include "engine/ui/Widget.h"

namespace engine {

class Label;

class Button : public Widget {
  public:
    enum class TextureResType { Local, Plist };

    static Button* create();
    static Button* create(const std::string& normal, const std::string& pressed = "",
                          const std::string& disabled = "", TextureResType type = TextureResType::Local);
    bool init() override;

    // An empty name keeps no picture for that state. A picture that cannot be loaded is logged and left out.
    void loadTextures(const std::string& normal, const std::string& pressed, const std::string& disabled,
                      TextureResType type = TextureResType::Local);
    void loadTextureNormal(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTexturePressed(const std::string& name, TextureResType type = TextureResType::Local);
    void loadTextureDisabled(const std::string& name, TextureResType type = TextureResType::Local);
    // Any node as a state's picture (the button keeps it as a child).
    void setNormalImage(Node* image);
    void setPressedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getPressedImage() const { return pressed_; }
    Node* getDisabledImage() const { return disabled_; }
    // The picture currently shown.
    Node* getShownImage() const;

    void setTitleText(const std::string& text);
    std::string getTitleText() const;
    void setTitleFontName(const std::string& font);
    void setTitleFontSize(float size);
    float getTitleFontSize() const { return titleFontSize_; }
    void setTitleColor(const Color3B& color);
    Label* getTitleLabel() const { return title_; }

    // Button look follows enabled; setBright is the same switch under the name the screens use.
    void setBright(bool bright) { setEnabled(bright); }

  protected:
    void onPressStateChanged() override;

  private:
    void setImage(Node*& slot, Node* image, int z);
    Node* loadImage(const std::string& name, TextureResType type);
    void layoutChildren();

    Node* normal_ = nullptr;  // children
    Node* pressed_ = nullptr;
    Node* disabled_ = nullptr;
    Label* title_ = nullptr;
    Node* titleNode_ = nullptr;  // the same child as title_, for layout without the label's header
    std::string titleFont_ = "Arial";
    float titleFontSize_ = 20;
    Color3B titleColor_ = Color3B::WHITE;
};

}  // namespace engine
