#pragma once
// A menu item drawn by up to three pictures: the normal one, the selected one (shown while a finger
// is over the item) and the disabled one (shown while the item is disabled). A missing selected or
// disabled picture falls back to the normal one. The item takes the normal picture's size.

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemSprite : public MenuItem {
  public:
    static MenuItemSprite* create(Node* normal, Node* selected, Node* disabled, Callback callback = nullptr);
    static MenuItemSprite* create(Node* normal, Node* selected, Callback callback = nullptr);
    bool initWithImages(Node* normal, Node* selected, Node* disabled, Callback callback);

    void setNormalImage(Node* image);
    void setSelectedImage(Node* image);
    void setDisabledImage(Node* image);
    Node* getNormalImage() const { return normal_; }
    Node* getSelectedImage() const { return selected_; }
    Node* getDisabledImage() const { return disabled_; }

    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  protected:
    // Shows exactly the picture that matches the enabled and selected flags.
    void updateImagesVisibility();

  private:
    void replaceImage(Node*& slot, Node* image, int z);

    Node* normal_ = nullptr;  // children of this item
    Node* selected_ = nullptr;
    Node* disabled_ = nullptr;
};

}  // namespace engine
