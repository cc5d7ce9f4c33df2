#pragma once
// A ScrollView that stacks its items from the top down, centred horizontally, with a margin between
// them; the inner container grows to hold them all.

#include <vector>

#include "engine/ui/ScrollView.h"

namespace engine {

class ListView : public ScrollView {
  public:
    static ListView* create();

    void pushBackCustomItem(Node* item);
    void insertCustomItem(Node* item, size_t index);
    void removeItem(size_t index);
    void removeAllItems();
    Node* getItem(size_t index) const;
    const std::vector<Node*>& getItems() const { return items_; }
    void setItemsMargin(float margin);
    float getItemsMargin() const { return margin_; }

    void setContentSize(const Size& size) override;

  private:
    void layout();

    std::vector<Node*> items_;  // children of the inner container
    float margin_ = 0;
};

}  // namespace engine
