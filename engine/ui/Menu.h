#pragma once
// A full-screen container that turns touches into presses of its MenuItems. It follows one touch
// at a time: the item under the finger is selected (shows its pressed look), moving the finger moves
// the selection, and lifting it over an item activates that item. A disabled menu, an invisible menu
// or a menu with an invisible ancestor ignores touches. Children are placed in the menu's own space.
// A new menu sits at the centre of the screen, so items at (0, 0) appear in the middle; screens that
// place items in screen points move the menu to (0, 0).

#include <vector>

#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/ui/MenuItem.h"

namespace engine {

class Touch;

class Menu : public Node {
  public:
    static Menu* create() { return createWithArray({}); }
    // Menu::create(itemA, itemB, ...); a null item ends the list.
    template <class... Items>
    static Menu* create(Items... items) {
        return createWithArray(std::vector<MenuItem*>{static_cast<MenuItem*>(items)...});
    }
    static Menu* createWithArray(const std::vector<MenuItem*>& items);
    static Menu* createWithItem(MenuItem* item) { return createWithArray({item}); }
    bool init() override { return initWithArray({}); }
    bool initWithArray(const std::vector<MenuItem*>& items);

    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    // Whether a touch is being followed.
    bool isTracking() const { return tracking_; }
    MenuItem* getSelectedItem() const { return selectedItem_; }

    // Column / row around the menu's origin, `padding` points between items.
    void alignItemsVertically(float padding = 5);
    void alignItemsHorizontally(float padding = 5);

    void removeChild(Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;

  protected:
    virtual bool onTouchBegan(Touch* touch);
    virtual void onTouchMoved(Touch* touch);
    virtual void onTouchEnded(Touch* touch);
    virtual void onTouchCancelled(Touch* touch);
    // The front-most visible, enabled item under the touch, or null.
    MenuItem* getItemForTouch(Touch* touch) const;

  private:
    void select(MenuItem* item);

    bool enabled_ = true;
    bool tracking_ = false;
    int trackedTouch_ = -1;
    MenuItem* selectedItem_ = nullptr;             // one of the children
    RefPtr<EventListenerTouchOneByOne> listener_;  // registered again on entering after a clean-up
};

}  // namespace engine
