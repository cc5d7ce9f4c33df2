/*
 * Keeps the items in display order in items_, alongside their place in the inner container. Every
 * change to the items, the margin or the view size ends in layout(), which first sizes the
 * container from the scaled item heights and then places the items from its top edge down.
 */
#include "engine/ui/ListView.h"

namespace engine {

ListView* ListView::create() { return createWithInit<ListView>(); }

void ListView::pushBackCustomItem(Node* item) { insertCustomItem(item, items_.size()); }

void ListView::insertCustomItem(Node* item, size_t index) {
    if (!item) return;
    // An index past the end appends.
    if (index > items_.size()) index = items_.size();
    addChild(item);
    items_.insert(items_.begin() + long(index), item);
    layout();
}

void ListView::removeItem(size_t index) {
    if (index >= items_.size()) return;
    Node* item = items_[index];
    // The pointer leaves items_ as well as the container, since layout() reads every entry.
    items_.erase(items_.begin() + long(index));
    getInnerContainer()->removeChild(item, true);
    layout();
}

void ListView::removeAllItems() {
    for (Node* item : items_) getInnerContainer()->removeChild(item, true);
    items_.clear();
    layout();
}

Node* ListView::getItem(size_t index) const { return index < items_.size() ? items_[index] : nullptr; }

void ListView::setItemsMargin(float margin) {
    margin_ = margin;
    layout();
}

void ListView::setContentSize(const Size& size) {
    ScrollView::setContentSize(size);
    layout();
}

void ListView::layout() {
    if (!getInnerContainer()) return;
    float total = 0;
    for (size_t i = 0; i < items_.size(); ++i) {
        total += items_[i]->getContentSize().height * items_[i]->getScaleY();
        if (i > 0) total += margin_;
    }
    setInnerContainerSize(Size(getContentSize().width, total));
    // The size is read back instead of reusing total, so the items hang from the container's
    // actual top edge.
    float width = getInnerContainerSize().width;
    float y = getInnerContainerSize().height;
    for (Node* item : items_) {
        Size s = item->getContentSize();
        float sx = item->getScaleX(), sy = item->getScaleY();
        Vec2 a = item->isIgnoreAnchorPointForPosition() ? Vec2(0, 0) : item->getAnchorPoint();
        // Converts the wanted box into an anchor position. With y = 200, a height of 40 and a.y =
        // 0.5, the item goes to 180 and its top edge lies at 200.
        item->setPosition(width / 2 + (a.x - 0.5f) * s.width * sx, y - (1 - a.y) * s.height * sy);
        y -= s.height * sy + margin_;
    }
    // Positions changed: refresh what is shown.
    setInnerContainerSize(getInnerContainerSize());
}

}  // namespace engine
