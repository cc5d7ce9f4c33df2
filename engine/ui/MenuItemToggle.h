#pragma once
// A menu item that cycles through several items (e.g. sound on / sound off): only the item at the
// selected index is shown, and each activation moves to the next index before calling the callback,
// so the callback reads the new state.

#include <vector>

#include "engine/ui/MenuItem.h"

namespace engine {

class MenuItemToggle : public MenuItem {
  public:
    static MenuItemToggle* createWithCallback(Callback callback, const std::vector<MenuItem*>& items);
    // createWithCallback(cb, itemA, itemB, ...) ; a null item ends the list.
    template <class... Items>
    static MenuItemToggle* createWithCallback(Callback callback, Items... items) {
        return createWithCallback(std::move(callback),
                                  std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    bool initWithItems(Callback callback, const std::vector<MenuItem*>& items);

    void addSubItem(MenuItem* item);
    const std::vector<RefPtr<MenuItem>>& getSubItems() const { return items_; }
    // Clamped to the items; shows that item.
    void setSelectedIndex(unsigned index);
    unsigned getSelectedIndex() const { return selectedIndex_; }
    MenuItem* getSelectedItem() const;

    void activate() override;
    void selected() override;
    void unselected() override;
    void setEnabled(bool enabled) override;

  private:
    std::vector<RefPtr<MenuItem>> items_;
    unsigned selectedIndex_ = 0;
    MenuItem* shown_ = nullptr;  // child: the item at the selected index
};

}  // namespace engine
