#pragma once
// One entry of an APMenu: a plain node with an enabled flag, a selected flag (true while a finger is
// over it) and a callback taking the item. It has no look of its own: the caller adds children for
// that and may react in selected()/unselected(). An item made with a target and method keeps the
// target alive while it is on screen and lets go of it (and of the call bound to it) when it leaves,
// so a target that owns the menu is not kept alive by its own item.

#include <functional>
#include <memory>
#include <string>

#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

class APMenuItem : public engine::Node {
  public:
    using Callback = std::function<void(APMenuItem* item)>;

    static APMenuItem* create() { return create(Callback()); }
    static APMenuItem* create(Callback callback);
    // create(this, &MyLayer::onItem): the method is called on the target with the item.
    template <class T, class Arg>
    static APMenuItem* create(T* target, void (T::*method)(Arg*)) {
        auto* item = new APMenuItem();
        if (!item->initWithTarget(target, method)) {
            delete item;
            return nullptr;
        }
        item->autorelease();
        return item;
    }

    bool init() override { return initWithCallback(nullptr); }
    bool initWithCallback(Callback callback);
    template <class T, class Arg>
    bool initWithTarget(T* target, void (T::*method)(Arg*)) {
        if (!initWithCallback(nullptr)) return false;
        setTarget(target, method);
        return true;
    }

    void setCallback(Callback callback);
    // Retains the new target; the call goes to target->method(item).
    template <class T, class Arg>
    void setTarget(T* target, void (T::*method)(Arg*)) {
        Callback call;
        if (target && method) call = [target, method](APMenuItem* item) { (target->*method)(item); };
        setTargetCallback(target, std::move(call));
    }

    // Called by the menu when the finger is lifted over the item: runs the callback when enabled.
    virtual void activate();
    // Called by the menu when a finger arrives over / leaves the item.
    virtual void selected() { selected_ = true; }
    virtual void unselected() { selected_ = false; }
    virtual bool isEnabled() const { return enabled_; }
    virtual void setEnabled(bool enabled) { enabled_ = enabled; }
    virtual bool isSelected() const { return selected_; }

    // The hit area in the parent's space: the content size placed by position and anchor.
    engine::Rect rect() const;

    void onExit() override;
    std::string getDescription() const override;

  private:
    void setTargetCallback(engine::Ref* target, Callback call);

    // Shared so a callback that replaces itself keeps running to its end.
    std::shared_ptr<Callback> callback_;
    engine::RefPtr<engine::Ref> target_;
    bool enabled_ = false;
    bool selected_ = false;
};
