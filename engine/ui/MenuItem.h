#pragma once
// One entry of a Menu: a node with an enabled flag, a selected flag (true while a finger is over it)
// and a callback. The menu calls selected()/unselected() as the finger moves and activate() when the
// finger is lifted over the item; subclasses change their look in those virtuals.

#include <functional>
#include <memory>

#include "engine/scene/Node.h"

namespace engine {

class MenuItem : public Node {
  public:
    using Callback = std::function<void(Ref* sender)>;

    static MenuItem* create(Callback callback = nullptr);
    bool init() override { return initWithCallback(nullptr); }
    bool initWithCallback(Callback callback);

    // Calls the callback with this item, when enabled.
    virtual void activate();
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    bool isEnabled() const { return enabled_; }
    bool isSelected() const { return selected_; }
    void setCallback(Callback callback) {
        callback_ = callback ? std::make_shared<Callback>(std::move(callback)) : nullptr;
    }

    // The hit area in the parent's space, ignoring scale and rotation.
    Rect rect() const;

  private:
    // Shared so a callback that replaces itself keeps running, and its captured state persists.
    std::shared_ptr<Callback> callback_;
    bool enabled_ = false;
    bool selected_ = false;
};

}  // namespace engine
