/*
 * Keeps one flat list of retained listeners and turns incoming events into ordered handler calls.
 * Registration records a node or a fixed priority on the listener; a dispatch then asks ordered()
 * for a sorted snapshot and checks isAvailable() again before each call, because earlier handlers
 * may have changed the list or the scene. Touches add a claim: moves and endings reach only
 * listeners whose onTouchBegan accepted that touch id. Ranking by drawing order needs
 * setSceneRoot() first; without a root, node listeners run in registration order.
 */
#include "engine/events/EventDispatcher.h"

#include <algorithm>
#include <unordered_map>

#include "engine/base/Log.h"
#include "engine/events/Event.h"
#include "engine/events/Touch.h"
#include "engine/scene/Node.h"

namespace engine {

namespace {

// Numbers the tree in drawing order: children with negative z, then the node itself, then the
// remaining children. A node with children at z -1 and 0 gives them 0 and 2 and takes 1 itself.
// The single split point works only on sorted children, hence the sort first.
void collectDrawOrder(Node* node, std::unordered_map<const Node*, int>& order, int& next) {
    node->sortAllChildren();
    const auto& children = node->getChildren();
    size_t i = 0;
    for (; i < children.size() && children[i]->getLocalZOrder() < 0; ++i)
        collectDrawOrder(children[i], order, next);
    order[node] = next++;
    for (; i < children.size(); ++i) collectDrawOrder(children[i], order, next);
}

}  // namespace

EventDispatcher::EventDispatcher() = default;

EventDispatcher::~EventDispatcher() { removeAllEventListeners(); }

void EventDispatcher::add(EventListener* listener) {
    listener->registered_ = true;
    // The counter only grows, so a listener that is removed and added again goes behind its
    // equals.
    listener->order_ = nextOrder_++;
    listeners_.emplace_back(listener);
}

void EventDispatcher::addEventListenerWithSceneGraphPriority(EventListener* listener, Node* node) {
    if (!listener || !node) return;
    // A listener has room for just one node, priority and order number, so a second registration
    // is refused rather than overwriting the first.
    if (listener->registered_) {
        log("EventDispatcher: listener is already registered");
        return;
    }
    listener->node_ = node;
    listener->fixedPriority_ = 0;
    add(listener);
}

void EventDispatcher::addEventListenerWithFixedPriority(EventListener* listener, int priority) {
    if (!listener) return;
    if (listener->registered_) {
        log("EventDispatcher: listener is already registered");
        return;
    }
    listener->node_ = nullptr;
    listener->fixedPriority_ = priority;
    add(listener);
}

EventListenerCustom* EventDispatcher::addCustomEventListener(const std::string& eventName,
                                                             std::function<void(EventCustom*)> callback) {
    EventListenerCustom* listener = EventListenerCustom::create(eventName, std::move(callback));
    // Priority 1 places the callback after node listeners and after fixed priority 0. The list
    // holds its own reference; the returned pointer carries none for the caller.
    addEventListenerWithFixedPriority(listener, 1);
    return listener;
}

void EventDispatcher::removeEventListener(EventListener* listener) {
    if (!listener) return;
    auto it = std::find_if(listeners_.begin(), listeners_.end(),
                           [&](const auto& l) { return l.get() == listener; });
    if (it == listeners_.end()) return;
    // The list may own the last reference, so this one keeps the listener alive while its fields
    // are reset below. Clearing registered_ also makes a dispatch in progress skip it, although
    // its snapshot still contains it.
    RefPtr<EventListener> keep = *it;
    listeners_.erase(it);
    keep->registered_ = false;
    keep->node_ = nullptr;
    if (keep->type_ == EventListener::Type::TouchOneByOne)
        static_cast<EventListenerTouchOneByOne*>(keep.get())->claimed_.clear();
}

void EventDispatcher::removeEventListenersForTarget(Node* node, bool recursive) {
    if (!node) return;
    // Matches are gathered first because removeEventListener() erases from listeners_, which would
    // invalidate the loop's iterators.
    std::vector<EventListener*> doomed;
    for (auto& l : listeners_)
        if (l->node_ == node) doomed.push_back(l.get());
    for (EventListener* l : doomed) removeEventListener(l);
    if (recursive)
        for (Node* child : node->getChildren()) removeEventListenersForTarget(child, true);
}

void EventDispatcher::removeCustomEventListeners(const std::string& eventName) {
    std::vector<EventListener*> doomed;
    for (auto& l : listeners_)
        if (l->type_ == EventListener::Type::Custom &&
            static_cast<EventListenerCustom*>(l.get())->getEventName() == eventName)
            doomed.push_back(l.get());
    for (EventListener* l : doomed) removeEventListener(l);
}

void EventDispatcher::removeAllEventListeners() {
    std::vector<RefPtr<EventListener>> all;
    all.swap(listeners_);
    for (auto& l : all) {
        // Listeners held elsewhere outlive the list, so they must be marked free to register again
        // and must not keep a pointer to a node they no longer follow.
        l->registered_ = false;
        l->node_ = nullptr;
    }
}

bool EventDispatcher::isAvailable(const EventListener* l) const {
    if (!l->registered_ || !l->enabled_) return false;
    // Fixed-priority listeners have no node and depend on the two flags alone.
    return !l->node_ || l->node_->isRunning();
}

std::vector<RefPtr<EventListener>> EventDispatcher::ordered(EventListener::Type type,
                                                            const std::string* name) const {
    struct Item {
        EventListener* listener;
        int group;     // 0: fixed < 0, 1: scene graph, 2: fixed >= 0
        int priority;  // ascending within the group
    };
    std::vector<Item> items;
    std::unordered_map<const Node*, int> drawOrder;
    // The tree is walked at most once per call, and not at all when no matching listener is
    // attached to a node.
    bool haveOrder = false;
    int next = 0;
    for (auto& l : listeners_) {
        if (l->type_ != type || !isAvailable(l.get())) continue;
        if (name && static_cast<EventListenerCustom*>(l.get())->getEventName() != *name) continue;
        if (l->node_) {
            if (!haveOrder && root_) {
                collectDrawOrder(root_, drawOrder, next);
                haveOrder = true;
            }
            // Drawing indices start at 0, so negated ones are never above 0. A node outside the
            // root's tree gets 1 and therefore comes after all nodes that are in it.
            auto it = drawOrder.find(l->node_);
            // Front-most first: a higher drawing index means a lower (earlier) priority value.
            items.push_back({l.get(), 1, it == drawOrder.end() ? 1 : -it->second});
        } else {
            items.push_back({l.get(), l->fixedPriority_ < 0 ? 0 : 2, l->fixedPriority_});
        }
    }
    std::sort(items.begin(), items.end(), [](const Item& a, const Item& b) {
        if (a.group != b.group) return a.group < b.group;
        if (a.priority != b.priority) return a.priority < b.priority;
        // Order numbers are unique, which makes the result fully determined even though std::sort
        // is not stable.
        return a.listener->order_ < b.listener->order_;
    });
    std::vector<RefPtr<EventListener>> result;
    result.reserve(items.size());
    for (auto& item : items) result.emplace_back(item.listener);
    return result;
}

void EventDispatcher::dispatchTouch(EventTouch::Phase phase, Touch* touch) {
    if (!touch) return;
    EventTouch event(phase, touch);
    dispatchTouchEvent(event);
}

void EventDispatcher::dispatchTouchEvent(EventTouch& event) {
    if (!enabled_) return;
    // Holds the touch for the whole dispatch, in case a handler drops the last other reference.
    RefPtr<Touch> touch(event.getTouch());
    const int id = touch->getID();
    const auto phase = event.getPhase();
    // Ids are reused (the mouse is always 0): a claim that outlived its touch, e.g. on a node that
    // stopped running before the end arrived, must not catch the next touch with that id.
    auto forgetEverywhere = [&] {
        for (auto& l : listeners_) {
            if (l->type_ != EventListener::Type::TouchOneByOne) continue;
            std::erase(static_cast<EventListenerTouchOneByOne*>(l.get())->claimed_, id);
        }
    };
    if (phase == EventTouch::Phase::Began) forgetEverywhere();
    for (auto& l : ordered(EventListener::Type::TouchOneByOne, nullptr)) {
        auto* listener = static_cast<EventListenerTouchOneByOne*>(l.get());
        // An earlier handler may have removed this listener or stopped its node.
        if (!isAvailable(listener)) continue;
        // The handler may remove its own node from the scene; this reference keeps the node, and
        // the event's current target, valid until the call is over.
        RefPtr<Node> keepNode(listener->node_);
        event.setCurrentTarget(listener->node_);
        if (phase == EventTouch::Phase::Began) {
            bool claimed = listener->onTouchBegan && listener->onTouchBegan(touch, &event);
            // A listener that declines does not block the touch even when it swallows. If A
            // declines and B behind it claims and swallows, C behind B hears nothing, and later
            // moves skip A and go to B.
            if (!claimed) {
                if (event.isStopped()) break;
                continue;
            }
            // The handler may have removed its own listener, which cleared its claims; adding one
            // now would leave a stale id on an unregistered listener.
            if (listener->registered_ && !listener->hasClaimed(id)) listener->claimed_.push_back(id);
        } else {
            auto it = std::find(listener->claimed_.begin(), listener->claimed_.end(), id);
            if (it == listener->claimed_.end()) continue;
            if (phase == EventTouch::Phase::Moved) {
                if (listener->onTouchMoved) listener->onTouchMoved(touch, &event);
            } else {
                // The claim goes before the handler runs, because a handler that removes the
                // listener clears claimed_ and would leave the iterator dangling.
                listener->claimed_.erase(it);
                auto& handler =
                    phase == EventTouch::Phase::Ended ? listener->onTouchEnded : listener->onTouchCancelled;
                if (handler) {
                    auto call = handler;  // the handler may reassign itself
                    call(touch, &event);
                }
            }
        }
        // Reached only by a listener that claimed the touch, now or when it began, so swallowing
        // hides every phase from the listeners behind it.
        if (listener->swallow_ || event.isStopped()) break;
    }
    // Drops claims of listeners the loop skipped or never reached, such as disabled ones or those
    // behind a swallowing listener.
    if (phase == EventTouch::Phase::Ended || phase == EventTouch::Phase::Cancelled) forgetEverywhere();
}

void EventDispatcher::dispatchKey(KeyCode key, bool pressed) {
    if (!enabled_) return;
    EventKeyboard event(key, pressed);
    for (auto& l : ordered(EventListener::Type::Keyboard, nullptr)) {
        auto* listener = static_cast<EventListenerKeyboard*>(l.get());
        if (!isAvailable(listener)) continue;
        RefPtr<Node> keepNode(listener->node_);
        event.setCurrentTarget(listener->node_);
        // Calling a copy keeps the running function alive if the handler replaces or clears its
        // own callback on the listener.
        auto handler = pressed ? listener->onKeyPressed : listener->onKeyReleased;
        if (handler) handler(key, &event);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchText(const std::string& utf8) {
    if (!enabled_) return;
    EventTextInput event(utf8);
    for (auto& l : ordered(EventListener::Type::TextInput, nullptr)) {
        auto* listener = static_cast<EventListenerTextInput*>(l.get());
        if (!isAvailable(listener)) continue;
        RefPtr<Node> keepNode(listener->node_);
        event.setCurrentTarget(listener->node_);
        auto handler = listener->onText;
        if (handler) handler(utf8);
        if (event.isStopped()) break;
    }
}

void EventDispatcher::dispatchCustomEvent(const std::string& eventName, void* data) {
    EventCustom event(eventName, data);
    dispatchEvent(&event);
}

void EventDispatcher::dispatchEvent(Event* event) {
    if (!event) return;
    switch (event->getType()) {
        case Event::Type::Touch:
            dispatchTouchEvent(*static_cast<EventTouch*>(event));
            return;
        case Event::Type::Keyboard: {
            auto* key = static_cast<EventKeyboard*>(event);
            // Keys and text are unpacked and sent on as a new event, so a stop requested by a
            // handler does not show on the caller's object.
            dispatchKey(key->getKeyCode(), key->isPressed());
            return;
        }
        case Event::Type::TextInput:
            dispatchText(static_cast<EventTextInput*>(event)->getText());
            return;
        case Event::Type::Custom: {
            // Custom events are not input: they are delivered even while input is switched off.
            auto* custom = static_cast<EventCustom*>(event);
            // The event name filters the snapshot, so listeners for other custom events are
            // neither sorted nor called.
            for (auto& l : ordered(EventListener::Type::Custom, &custom->getEventName())) {
                auto* listener = static_cast<EventListenerCustom*>(l.get());
                if (!isAvailable(listener)) continue;
                RefPtr<Node> keepNode(listener->node_);
                custom->setCurrentTarget(listener->node_);
                auto handler = listener->onEvent;
                if (handler) handler(custom);
                if (custom->isStopped()) break;
            }
            return;
        }
    }
}

}  // namespace engine
