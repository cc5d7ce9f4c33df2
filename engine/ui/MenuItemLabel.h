#pragma once
// A tappable text: a menu item showing a label node. While selected it grows to 1.2 times its
// scale; while disabled the label takes the disabled colour.

#include <string>

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemLabel : public MenuItem {
  public:
    static MenuItemLabel* create(Node* label, Callback callback = nullptr);
    bool initWithLabel(Node* label, Callback callback);

    void setLabel(Node* label);
    // For a Label: changes its text and takes its new size.
    void setString(const std::string& text);
    Node* getLabel() const { return label_; }
    void setDisabledColor(Color3B color) { disabledColor_ = color; }
    Color3B getDisabledColor() const { return disabledColor_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    Node* label_ = nullptr;  // child
    Color3B labelColor_ = Color3B::WHITE;
    Color3B disabledColor_{126, 126, 126};
    float originalScale_ = 1;
};

}  // namespace engine
