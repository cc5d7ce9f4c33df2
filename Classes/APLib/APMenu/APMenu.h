#pragma once
// The kit's touch menu: a full-screen layer that owns APMenuItems, follows one touch at a time,
// highlights the item under the finger as it moves and activates the item the touch ends on. It claims
// and swallows only touches that begin on an item, at the priority of its place in the scene graph.
// A menu that is disabled, invisible or below an invisible node refuses touches. Only APMenuItems are
// accepted as children: anything else is logged (and still added, but never hit).
//
// Broken preconditions write "Assert failed: <message>" with the place to the log and the operation
// goes on, as far as it safely can.

#include <string>
#include <vector>

#include "APLib/APMenu/APMenuItem.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Layer.h"

namespace engine {
class Touch;
}

class APMenu : public engine::Layer {
  public:
    enum class State { Waiting, TrackingTouch };

    static APMenu* create() { return createWithArray({}); }
    // APMenu::create(a, b, c, nullptr): the first null ends the list.
    template <class... Items>
    static APMenu* create(APMenuItem* first, Items... rest) {
        return createWithArray(std::vector<APMenuItem*>{first, static_cast<APMenuItem*>(rest)...});
    }
    static APMenu* createWithArray(const std::vector<APMenuItem*>& items);
    static APMenu* createWithItem(APMenuItem* item) { return createWithArray({item}); }
    static APMenu* createWithItems(APMenuItem* first, const std::vector<APMenuItem*>& rest);

    bool init() override { return initWithArray({}); }
    bool initWithArray(const std::vector<APMenuItem*>& items);

    virtual bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    State getState() const { return state_; }
    APMenuItem* getSelectedItem() const { return selectedItem_; }

    // Column around the menu's origin, `padding` points between scaled heights (5 by default).
    void alignItemsVertically() { alignItemsVerticallyWithPadding(5); }
    void alignItemsVerticallyWithPadding(float padding);
    // Row around the menu's origin, `padding` points between scaled widths (5 by default).
    void alignItemsHorizontally() { alignItemsHorizontallyWithPadding(5); }
    void alignItemsHorizontallyWithPadding(float padding);
    // Rows of counts[r] items each, spread evenly over the window width; list ended by 0.
    template <class... Counts>
    void alignItemsInColumns(int first, Counts... rest) {
        if (first < 0) assertFailed("Columns must be >= 0", __FILE__, __func__, __LINE__);
        alignItemsInColumnsWithArray(untilZero({first, static_cast<int>(rest)...}));
    }
    void alignItemsInColumnsWithArray(const std::vector<int>& counts);
    // Columns of counts[c] items each, side by side around the origin; list ended by 0.
    template <class... Counts>
    void alignItemsInRows(int first, Counts... rest) {
        alignItemsInRowsWithArray(untilZero({first, static_cast<int>(rest)...}));
    }
    void alignItemsInRowsWithArray(const std::vector<int>& counts);

    void addChild(engine::Node* child, int localZOrder = 0, int tag = -1) override;
    void addChild(engine::Node* child, int localZOrder, const std::string& name) override;
    void removeChild(engine::Node* child, bool cleanup = true) override;
    void removeAllChildrenWithCleanup(bool cleanup) override;
    void onEnter() override;
    void onExit() override;

    // The menu's colour is never modulated by its opacity.
    virtual void setOpacityModifyRGB(bool) {}
    virtual bool isOpacityModifyRGB() const { return false; }

    std::string getDescription() const override;

  protected:
    virtual bool onTouchBegan(engine::Touch* touch);
    virtual void onTouchMoved(engine::Touch* touch);
    virtual void onTouchEnded(engine::Touch* touch);
    virtual void onTouchCancelled(engine::Touch* touch);
    // The last-added visible, enabled item under the touch, or null.
    APMenuItem* getItemForTouch(engine::Touch* touch) const;

  private:
    static std::vector<int> untilZero(std::vector<int> counts);
    static void assertFailed(const char* message, const char* file, const char* function, int line);
    void checkIsItem(engine::Node* child, const char* function, int line) const;
    void finishTouch(bool activate);

    bool enabled_ = false;
    State state_ = State::Waiting;
    APMenuItem* selectedItem_ = nullptr;                           // one of the children
    engine::RefPtr<engine::EventListenerTouchOneByOne> listener_;  // registered again after a clean-up
};
