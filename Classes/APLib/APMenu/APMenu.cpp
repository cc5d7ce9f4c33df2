/*
 * Runs a menu as a two-state machine fed by one touch listener. A touch that begins on an item
 * moves the state from Waiting to TrackingTouch, moves shift the highlight between items, and
 * finishTouch or onExit brings it back to Waiting. selectedItem_ is a plain pointer to a child, so
 * code that removes children or ends a touch has to clear it. The two grid layouts walk the
 * children twice, first to measure and then to place them around the menu's origin.
 */
#include "APLib/APMenu/APMenu.h"

#include <algorithm>
#include <cmath>
#include <cstring>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/ui/MenuLayout.h"

// A macro, so that file, function and line are those of the place that failed. It only logs and
// carries on, which is why checks such as the bounds tests in the layouts follow it with a real
// break.
#define APMENU_ASSERT(cond, message) ((cond) ? void(0) : assertFailed(message, __FILE__, __func__, __LINE__))

namespace {

// A content size as the grids count it: whole points, not-a-number ignored (taken as 0).
int wholePoints(float v) {
    // Converting a NaN or an out-of-range float to int is undefined behaviour, so both are dealt
    // with before the cast. Fractions are cut off: 40.7 counts as 40.
    if (std::isnan(v)) return 0;
    return static_cast<int>(std::clamp(v, -1.0e9f, 1.0e9f));
}

}  // namespace

APMenu* APMenu::createWithArray(const std::vector<APMenuItem*>& items) {
    auto* menu = new APMenu();
    if (!menu->initWithArray(items)) {
        // Plain delete is right here because the menu has not been given to autorelease yet.
        delete menu;
        return nullptr;
    }
    menu->autorelease();
    return menu;
}

// A null first item gives an empty menu even when rest has items, because initWithArray stops at
// the first null.
APMenu* APMenu::createWithItems(APMenuItem* first, const std::vector<APMenuItem*>& rest) {
    std::vector<APMenuItem*> items{first};
    items.insert(items.end(), rest.begin(), rest.end());
    return createWithArray(items);
}

bool APMenu::initWithArray(const std::vector<APMenuItem*>& items) {
    if (!Layer::init()) return false;
    enabled_ = true;
    engine::Director* director = engine::Director::getInstance();
    engine::Size win = director->getWinSize();
    setIgnoreAnchorPointForPosition(true);
    setAnchorPoint(engine::Vec2(0.5f, 0.5f));
    setContentSize(win);
    // The layouts place items around (0, 0), for example at x - winWidth / 2, so the menu's origin
    // has to sit at the centre of the window.
    setPosition(win.width / 2, win.height / 2);
    int z = 0;
    // Rising z-orders follow the list. getItemForTouch searches from the back, so where two items
    // overlap the later one takes the touch.
    for (APMenuItem* item : items) {
        if (!item) break;
        addChild(item, z++);
    }
    selectedItem_ = nullptr;
    state_ = State::Waiting;
    setCascadeColorEnabled(true);
    setCascadeOpacityEnabled(true);

    auto* listener = engine::EventListenerTouchOneByOne::create();
    listener->setSwallowTouches(true);
    // Only onTouchBegan returns a value: true claims the touch, and the other three callbacks then
    // follow it.
    listener->onTouchBegan = [this](engine::Touch* t, engine::Event*) { return onTouchBegan(t); };
    listener->onTouchMoved = [this](engine::Touch* t, engine::Event*) { onTouchMoved(t); };
    listener->onTouchEnded = [this](engine::Touch* t, engine::Event*) { onTouchEnded(t); };
    listener->onTouchCancelled = [this](engine::Touch* t, engine::Event*) { onTouchCancelled(t); };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    // Kept so that onEnter can register the same listener again.
    listener_ = listener;
    return true;
}

// Works on its own copy: {3, 2, 0, 4} becomes {3, 2}, a leading 0 gives an empty list, and a list
// without 0 stays whole.
std::vector<int> APMenu::untilZero(std::vector<int> counts) {
    counts.erase(std::find(counts.begin(), counts.end(), 0), counts.end());
    return counts;
}

void APMenu::assertFailed(const char* message, const char* file, const char* function, int line) {
    // The place from the game's own source folder on, wherever the tree was built.
    const char* place = std::strstr(file, "Classes/");
    engine::log("Assert failed: %s (%s, %s, line %d)", message, place ? place : file, function, line);
}

// Function and line come from the caller, so the log names the addChild or removeChild overload
// that was used. A null child passes without a message.
void APMenu::checkIsItem(engine::Node* child, const char* function, int line) const {
    if (child && !dynamic_cast<APMenuItem*>(child))
        assertFailed("APMenu only supports APMenuItem objects as children", __FILE__, function, line);
}

// --- Children ---------------------------------------------------------------------------------------

void APMenu::addChild(engine::Node* child, int localZOrder, int tag) {
    checkIsItem(child, __func__, __LINE__);
    Layer::addChild(child, localZOrder, tag);
}

void APMenu::addChild(engine::Node* child, int localZOrder, const std::string& name) {
    checkIsItem(child, __func__, __LINE__);
    Layer::addChild(child, localZOrder, name);
}

void APMenu::removeChild(engine::Node* child, bool cleanup) {
    checkIsItem(child, __func__, __LINE__);
    // Cleared before the removal, which may free the item. The state is left alone, so a touch in
    // progress goes on with nothing selected.
    if (child && child == selectedItem_) selectedItem_ = nullptr;
    Layer::removeChild(child, cleanup);
}

void APMenu::removeAllChildrenWithCleanup(bool cleanup) {
    selectedItem_ = nullptr;
    Layer::removeAllChildrenWithCleanup(cleanup);
}

// --- Screen -----------------------------------------------------------------------------------------

void APMenu::onEnter() {
    Layer::onEnter();
    // The check keeps the listener from being added twice when it is still registered.
    if (listener_ && !listener_->isRegistered()) {
        engine::Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(
            listener_, this);
    }
}

void APMenu::onExit() {
    // A touch cut short here must not leave the state at TrackingTouch, or onTouchBegan would
    // refuse all later touches.
    if (state_ == State::TrackingTouch) {
        if (selectedItem_) selectedItem_->unselected();
        selectedItem_ = nullptr;
        state_ = State::Waiting;
    }
    Layer::onExit();
}

std::string APMenu::getDescription() const { return "<APMenu | Tag = " + std::to_string(getTag()) + ">"; }

// --- Touches ----------------------------------------------------------------------------------------

APMenuItem* APMenu::getItemForTouch(engine::Touch* touch) const {
    engine::Vec2 world = touch->getLocation();
    const auto& children = getChildren();
    for (auto it = children.rbegin(); it != children.rend(); ++it) {
        auto* item = dynamic_cast<APMenuItem*>(*it);
        // Hidden and disabled items are passed over, so an item underneath them can still be hit.
        if (!item || !item->isVisible() || !item->isEnabled()) continue;
        engine::Vec2 local = item->convertToNodeSpace(world);
        engine::Rect r = item->rect();
        // rect() is in the parent's space but local is in the item's own, so only the size is
        // used: a 100 by 40 item is hit at local (30, 10) wherever it stands.
        r.origin = engine::Vec2(0, 0);
        if (r.containsPoint(local)) return item;
    }
    return nullptr;
}

bool APMenu::onTouchBegan(engine::Touch* touch) {
    // A second finger is refused while the first is being tracked.
    if (state_ != State::Waiting || !isVisible() || !enabled_) return false;
    for (const engine::Node* n = getParent(); n; n = n->getParent()) {
        if (!n->isVisible()) return false;
    }
    selectedItem_ = getItemForTouch(touch);
    // On a miss the state stays Waiting and the touch is left to others.
    if (!selectedItem_) return false;
    state_ = State::TrackingTouch;
    selectedItem_->selected();
    return true;
}

void APMenu::onTouchMoved(engine::Touch* touch) {
    APMENU_ASSERT(state_ == State::TrackingTouch, "[APMenu ccTouchMoved] -- invalid state");
    APMenuItem* item = getItemForTouch(touch);
    // Leaving here while the finger stays over the same item keeps selected() from being called on
    // each move. A null item means the finger has left them all; the touch is still tracked and
    // can come back.
    if (item == selectedItem_) return;
    if (selectedItem_) selectedItem_->unselected();
    selectedItem_ = item;
    if (selectedItem_) selectedItem_->selected();
}

void APMenu::onTouchEnded(engine::Touch*) {
    APMENU_ASSERT(state_ == State::TrackingTouch, "[APMenu ccTouchEnded] -- invalid state");
    finishTouch(true);
}

void APMenu::onTouchCancelled(engine::Touch*) {
    APMENU_ASSERT(state_ == State::TrackingTouch, "[APMenu ccTouchCancelled] -- invalid state");
    finishTouch(false);
}

void APMenu::finishTouch(bool activate) {
    // The item's callback may remove this menu, or the item, from the scene.
    engine::RefPtr<APMenu> keep(this);
    if (APMenuItem* item = selectedItem_) {
        engine::RefPtr<APMenuItem> keepItem(item);
        selectedItem_ = nullptr;  // no touch is over it any more
        item->unselected();
        // The state is still TrackingTouch while the callback runs, so no new touch can start on
        // this menu in the meantime. If the callback takes the menu off the scene, onExit finds
        // selectedItem_ already null and just resets the state.
        if (activate) item->activate();
    }
    state_ = State::Waiting;
}

// --- Layout -----------------------------------------------------------------------------------------

void APMenu::alignItemsVerticallyWithPadding(float padding) {
    engine::alignNodesVertically(getChildren(), padding);
}

void APMenu::alignItemsHorizontallyWithPadding(float padding) {
    engine::alignNodesHorizontally(getChildren(), padding);
}

void APMenu::alignItemsInColumnsWithArray(const std::vector<int>& counts) {
    // Copies: a child's setPosition must not be able to disturb the walk.
    const std::vector<engine::Node*> children = getChildren();
    // How many children the counts cover; a broken list lays out only those.
    size_t covered = 0;
    // Starts at -5 to cancel the gap added after the last row: rows 40 and 30 high give -5 + 45 +
    // 35 = 75.
    int height = -5;
    {
        size_t row = 0;
        int rowHeight = 0;
        int inRow = 0;
        for (engine::Node* child : children) {
            APMENU_ASSERT(row < counts.size(), "");
            if (row >= counts.size()) break;
            int rowCount = counts[row];
            APMENU_ASSERT(rowCount != 0, "");
            rowHeight = std::max(rowHeight, wholePoints(child->getContentSize().height));
            ++covered;
            // A count of zero or less closes its row after one child, so the walk always moves on.
            if (++inRow >= rowCount) {
                height += rowHeight + 5;
                inRow = 0;
                rowHeight = 0;
                ++row;
            }
        }
        // An unfilled last row is logged and adds nothing to height, but its children are in
        // covered and still get placed.
        APMENU_ASSERT(inRow == 0, "");
    }

    const float winWidth = engine::Director::getInstance()->getWinSize().width;
    size_t row = 0;
    int rowHeight = 0;
    int rowCount = 0;
    int inRow = 0;
    float w = 0, x = 0;
    float y = static_cast<float>(height / 2);
    for (size_t i = 0; i < covered; ++i) {
        engine::Node* child = children[i];
        // Zero marks the start of a row. Two items in a 480 wide window give w = 480 / 3 = 160, so
        // they land at x -80 and 80.
        if (rowCount == 0) {
            rowCount = counts[row];
            // A negative count was reported above; one slot per row keeps the row on screen.
            int slots = rowCount + 1 > 0 ? rowCount + 1 : 1;
            w = winWidth / static_cast<float>(slots);
            x = w;
        }
        rowHeight = std::max(rowHeight, wholePoints(child->getContentSize().height));
        // y is the top edge of the row. With a total height of 75 it starts at 37, so a 40 high
        // item is placed at 17.
        child->setPosition(x - winWidth / 2, y - child->getContentSize().height / 2);
        x += w;
        if (++inRow >= rowCount) {
            y -= static_cast<float>(rowHeight + 5);
            inRow = 0;
            rowCount = 0;
            rowHeight = 0;
            ++row;
        }
    }
}

void APMenu::alignItemsInRowsWithArray(const std::vector<int>& counts) {
    const std::vector<engine::Node*> children = getChildren();
    // One entry for each completed column, at the same index as its count; the second walk depends
    // on that match.
    std::vector<int> columnWidths;
    std::vector<int> columnHeights;
    int width = -10;
    {
        size_t column = 0;
        int columnWidth = 0;
        // As with the rows above, -5 cancels the gap after the last item: heights 40 and 30 give
        // 75.
        int columnHeight = -5;
        int inColumn = 0;
        for (engine::Node* child : children) {
            APMENU_ASSERT(column < counts.size(), "");
            if (column >= counts.size()) break;
            int columnCount = counts[column];
            APMENU_ASSERT(columnCount != 0, "");
            columnWidth = std::max(columnWidth, wholePoints(child->getContentSize().width));
            columnHeight += wholePoints(child->getContentSize().height + 5);
            if (++inColumn >= columnCount) {
                columnWidths.push_back(columnWidth);
                columnHeights.push_back(columnHeight);
                width += columnWidth + 10;
                inColumn = 0;
                columnWidth = 0;
                columnHeight = -5;
                ++column;
            }
        }
        APMENU_ASSERT(inColumn == 0, "");
    }

    const float winHeight = engine::Director::getInstance()->getWinSize().height;
    size_t column = 0;
    int columnWidth = 0;
    int columnCount = 0;
    int inColumn = 0;
    float x = static_cast<float>(-width / 2);
    float y = 0;
    for (engine::Node* child : children) {
        // Only complete columns were measured; an unfilled last one keeps its places.
        if (column >= columnWidths.size()) break;
        if (columnCount == 0) {
            columnCount = counts[column];
            // Each column starts again from its own measured height.
            y = static_cast<float>(columnHeights[column]);
        }
        columnWidth = std::max(columnWidth, wholePoints(child->getContentSize().width));
        // Half the column's width puts every item on the column's middle line: 30 points in for a
        // column 60 wide.
        child->setPosition(static_cast<float>(x + columnWidths[column] / 2), y - winHeight / 2);
        y -= child->getContentSize().height + 10;
        if (++inColumn >= columnCount) {
            x += static_cast<float>(columnWidth + 5);
            inColumn = 0;
            columnCount = 0;
            columnWidth = 0;
            ++column;
        }
    }
}
