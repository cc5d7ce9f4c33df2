/*
 * Keeps the scene tree: who owns whom, where each node lies, when it runs and in what order it is
 * drawn. Timers, actions and listeners live in the Director's managers under the node's address,
 * so cleanup() and the destructor must take them out. onEnter() and onExit() switch running_,
 * which also decides whether newly added timers and actions start paused. Setters that affect the
 * picture return early on an equal value and otherwise bump DrawGeneration; the geometric ones
 * also mark the cached transform dirty.
 */
#include "engine/scene/Node.h"

#include <algorithm>
#include <cmath>
#include <numbers>

#include "engine/actions/Action.h"
#include "engine/actions/ActionManager.h"
#include "engine/base/DrawGeneration.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"

namespace engine {

namespace {
// Shared by all nodes and only ever increased, so no two arrivals are equal. That gives
// sortAllChildren() a strict order among equal z values, although std::sort is not stable.
uint64_t nextOrderOfArrival = 1;
}  // namespace

Node* Node::create() { return createWithInit<Node>(); }

Node::Node() = default;

bool Node::init() { return true; }

Node::~Node() {
    // peekInstance() and not getInstance(): a node that dies after Director::reset() must not
    // bring a new director into being.
    if (Director* d = Director::peekInstance()) {
        d->getActionManager()->removeAllActionsFromTarget(this);
        d->getScheduler()->unscheduleAllForTarget(this);
        d->getEventDispatcher()->removeEventListenersForTarget(this);
    }
    for (Node* child : children_) {
        // A child that someone else still holds lives on, so its pointer to this node has to go.
        // Neither onExit() nor cleanup() is called on the children here.
        child->parent_ = nullptr;
        child->release();
    }
}

std::string Node::getDescription() const { return "<Node | Tag = " + std::to_string(tag_) + ">"; }

// --- Children -----------------------------------------------------------------------------------

void Node::addChild(Node* child, int localZOrder, int tag) {
    if (!child) return;
    // A node has one parent at most. To move it, remove it from the old parent first; a refused
    // call leaves its z order and tag as they were.
    if (child->parent_) {
        log("Node: child already has a parent; not added");
        return;
    }
    // This reference is given back by detachChild() or by the destructor.
    child->retain();
    child->parent_ = this;
    child->localZOrder_ = localZOrder;
    child->tag_ = tag;
    child->orderOfArrival_ = nextOrderOfArrival++;
    children_.push_back(child);
    // Sorting waits for the next visit(), so adding many children costs one sort.
    childrenSorted_ = false;
    DrawGeneration::bump();
    // Under a running parent the child enters at once; otherwise it waits for the parent's
    // onEnter(). If the parent's transition is still going on, the finish call reaches the child
    // later, together with its siblings.
    if (running_) {
        child->onEnter();
        // The child may have been removed again by its own onEnter.
        if (transitionFinished_ && child->parent_ == this) child->onEnterTransitionDidFinish();
    }
}

void Node::addChild(Node* child, int localZOrder, const std::string& name) {
    if (!child) return;
    child->setName(name);
    addChild(child, localZOrder, child->getTag());
}

Node* Node::getChildByTag(int tag) const {
    // Looks at direct children alone and returns the first match. With duplicate tags the result
    // can change once visit() has sorted the list.
    for (Node* child : children_)
        if (child->tag_ == tag) return child;
    return nullptr;
}

Node* Node::getChildByName(const std::string& name) const {
    for (Node* child : children_)
        if (child->name_ == name) return child;
    return nullptr;
}

Scene* Node::getScene() const {
    const Node* root = this;
    while (root->parent_) root = root->parent_;
    // Null when the topmost node is no Scene, as in a subtree that is not attached to one.
    return dynamic_cast<Scene*>(const_cast<Node*>(root));
}

void Node::removeFromParentAndCleanup(bool cleanup) {
    if (parent_) parent_->removeChild(this, cleanup);
}

void Node::removeChild(Node* child, bool cleanup) {
    if (!child) return;
    // Confirms that the node is a child of this one before anything is called on it.
    auto it = std::find(children_.begin(), children_.end(), child);
    if (it == children_.end()) return;
    detachChild(child, cleanup);
}

void Node::detachChild(Node* child, bool cleanup) {
    RefPtr<Node> keep(child);  // onExit may drop the last other reference
    if (child->running_) child->onExit();
    // Without cleanup the timers, actions and listeners stay registered. onExit() has paused the
    // timers and actions, so a node that is added again carries on where it stopped.
    if (cleanup) child->cleanup();
    // onExit or cleanup may have re-ordered the children.
    auto it = std::find(children_.begin(), children_.end(), child);
    // The call-backs may already have removed the child. Its reference was given back then, and a
    // second release would take one that belongs to someone else.
    if (it == children_.end()) return;
    children_.erase(it);
    child->parent_ = nullptr;
    child->release();
    DrawGeneration::bump();
}

void Node::removeChildByTag(int tag, bool cleanup) {
    if (Node* child = getChildByTag(tag)) {
        removeChild(child, cleanup);
    } else {
        log("Node: removeChildByTag: no child with tag %d", tag);
    }
}

void Node::removeChildByName(const std::string& name, bool cleanup) {
    if (Node* child = getChildByName(name)) removeChild(child, cleanup);
}

void Node::removeAllChildrenWithCleanup(bool cleanup) {
    // Works on a copy because each removal changes children_. Children that a call-back removes
    // meanwhile are skipped by removeChild(), and ones it adds stay.
    for (auto& child : childrenSnapshot()) removeChild(child.get(), cleanup);
}

// The copy holds a reference to each child, so call-backs may remove or release children during a
// walk. Walks that must skip removed children compare parent_ again.
std::vector<RefPtr<Node>> Node::childrenSnapshot() const {
    return std::vector<RefPtr<Node>>(children_.begin(), children_.end());
}

void Node::sortAllChildren() {
    if (childrenSorted_) return;
    std::sort(children_.begin(), children_.end(), [](const Node* a, const Node* b) {
        if (a->localZOrder_ != b->localZOrder_) return a->localZOrder_ < b->localZOrder_;
        return a->orderOfArrival_ < b->orderOfArrival_;
    });
    childrenSorted_ = true;
}

void Node::setLocalZOrder(int z) {
    if (z == localZOrder_) return;
    localZOrder_ = z;
    // A re-ordered node goes behind its new equals' draw order, i.e. on top of them.
    orderOfArrival_ = nextOrderOfArrival++;
    if (parent_) parent_->childrenSorted_ = false;
    DrawGeneration::bump();
}

// --- Geometry -----------------------------------------------------------------------------------

void Node::setPosition(const Vec2& position) {
    if (position_ == position) return;
    position_ = position;
    transformDirty_ = true;
    DrawGeneration::bump();
}

void Node::setAnchorPoint(const Vec2& anchor) {
    if (anchorPoint_ == anchor) return;
    anchorPoint_ = anchor;
    transformDirty_ = true;
    DrawGeneration::bump();
}

Vec2 Node::getAnchorPointInPoints() const {
    return {anchorPoint_.x * contentSize_.width, anchorPoint_.y * contentSize_.height};
}

void Node::setIgnoreAnchorPointForPosition(bool ignore) {
    if (ignoreAnchor_ == ignore) return;
    ignoreAnchor_ = ignore;
    transformDirty_ = true;
    DrawGeneration::bump();
}

void Node::setContentSize(const Size& size) {
    if (contentSize_ == size) return;
    contentSize_ = size;
    transformDirty_ = true;
    DrawGeneration::bump();
}

void Node::setScale(float scale) { setScale(scale, scale); }

// Through the virtual setters, so a subclass that watches its scale sees actions change it too.
void Node::setScale(float sx, float sy) {
    setScaleX(sx);
    setScaleY(sy);
}

void Node::setScaleX(float sx) {
    if (scaleX_ == sx) return;
    scaleX_ = sx;
    transformDirty_ = true;
    DrawGeneration::bump();
}

void Node::setScaleY(float sy) {
    if (scaleY_ == sy) return;
    scaleY_ = sy;
    transformDirty_ = true;
    DrawGeneration::bump();
}

void Node::setRotation(float degrees) {
    if (rotation_ == degrees) return;
    rotation_ = degrees;
    transformDirty_ = true;
    DrawGeneration::bump();
}

const AffineTransform& Node::getNodeToParentTransform() const {
    // The cache depends on this node's own fields and not on its parent, so moving a parent leaves
    // it valid.
    if (!transformDirty_) return transform_;
    float cosR = 1, sinR = 0;
    if (rotation_ != 0) {
        double radians = rotation_ * std::numbers::pi / 180.0;
        cosR = static_cast<float>(std::cos(radians));
        sinR = static_cast<float>(std::sin(radians));
    }
    // Scale, then rotate clockwise, both around the anchor point.
    AffineTransform t;
    // Positive degrees turn clockwise with y pointing up: at 90 degrees and scale 1 the point (1,
    // 0) goes to (0, -1).
    t.a = cosR * scaleX_;
    t.b = -sinR * scaleX_;
    t.c = sinR * scaleY_;
    t.d = cosR * scaleY_;
    Vec2 anchor = getAnchorPointInPoints();
    Vec2 origin = ignoreAnchor_ ? position_ + anchor : position_;
    // The offset puts the anchor exactly on origin. For a 100 x 50 node at (200, 100) with a
    // centre anchor and scale 2, the anchor is (50, 25) and the offset is (200 - 100, 100 - 50) =
    // (100, 50). With the anchor ignored for position, origin is (250, 125) and the offset (150,
    // 75).
    t.tx = origin.x - (t.a * anchor.x + t.c * anchor.y);
    t.ty = origin.y - (t.b * anchor.x + t.d * anchor.y);
    transform_ = t;
    transformDirty_ = false;
    return transform_;
}

AffineTransform Node::getNodeToWorldTransform() const {
    AffineTransform t = getNodeToParentTransform();
    // The right-hand transform applies first, so each ancestor goes on the left. The product is
    // worked out anew on each call, at a cost that grows with the depth of the tree.
    for (const Node* p = parent_; p; p = p->parent_) t = p->getNodeToParentTransform() * t;
    return t;
}

Vec2 Node::convertToNodeSpace(const Vec2& worldPoint) const {
    return getWorldToNodeTransform().apply(worldPoint);
}

Vec2 Node::convertToWorldSpace(const Vec2& nodePoint) const {
    return getNodeToWorldTransform().apply(nodePoint);
}

// Measured from the anchor instead of the bottom-left corner: in a 100 x 50 node with a centre
// anchor, node point (60, 30) becomes (10, 5).
Vec2 Node::convertToNodeSpaceAR(const Vec2& worldPoint) const {
    return convertToNodeSpace(worldPoint) - getAnchorPointInPoints();
}

Vec2 Node::convertToWorldSpaceAR(const Vec2& nodePoint) const {
    return convertToWorldSpace(nodePoint + getAnchorPointInPoints());
}

// The box is in the parent's coordinates and leaves children out. All four corners are needed
// because rotation or a negative scale can make any of them the extreme one: 100 x 50 turned by 90
// degrees gives a box 50 wide and 100 high.
Rect Node::getBoundingBox() const {
    const AffineTransform& t = getNodeToParentTransform();
    Vec2 corners[4] = {t.apply({0, 0}), t.apply({contentSize_.width, 0}), t.apply({0, contentSize_.height}),
                       t.apply({contentSize_.width, contentSize_.height})};
    float minX = corners[0].x, maxX = corners[0].x, minY = corners[0].y, maxY = corners[0].y;
    for (const Vec2& c : corners) {
        minX = std::min(minX, c.x);
        maxX = std::max(maxX, c.x);
        minY = std::min(minY, c.y);
        maxY = std::max(maxY, c.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

// --- Opacity and colour -------------------------------------------------------------------------

void Node::setVisible(bool visible) {
    if (visible == visible_) return;
    visible_ = visible;
    DrawGeneration::bump();
}

void Node::setOpacity(uint8_t opacity) {
    if (opacity == opacity_) return;
    opacity_ = opacity;
    DrawGeneration::bump();
}

void Node::setColor(const Color3B& color) {
    if (color == color_) return;
    color_ = color;
    DrawGeneration::bump();
}

void Node::setCascadeOpacityEnabled(bool enabled) {
    if (enabled == cascadeOpacity_) return;
    cascadeOpacity_ = enabled;
    DrawGeneration::bump();
}

void Node::setCascadeColorEnabled(bool enabled) {
    if (enabled == cascadeColor_) return;
    cascadeColor_ = enabled;
    DrawGeneration::bump();
}

// Climbs until a parent does not cascade and multiplies on the way back, rounding down: 128 under
// a parent showing 128 gives 128 * 128 / 255 = 64.
uint8_t Node::getDisplayedOpacity() const {
    if (!parent_ || !parent_->cascadeOpacity_) return opacity_;
    unsigned parentOpacity = parent_->getDisplayedOpacity();
    return static_cast<uint8_t>(opacity_ * parentOpacity / 255);
}

Color3B Node::getDisplayedColor() const {
    if (!parent_ || !parent_->cascadeColor_) return color_;
    // The same rule as for opacity, applied to each channel; the parent's switch decides, not this
    // node's.
    Color3B p = parent_->getDisplayedColor();
    return {static_cast<uint8_t>(color_.r * p.r / 255), static_cast<uint8_t>(color_.g * p.g / 255),
            static_cast<uint8_t>(color_.b * p.b / 255)};
}

// --- Actions ------------------------------------------------------------------------------------

Action* Node::runAction(Action* action) {
    if (!action) {
        log("Node: runAction with no action");
        return nullptr;
    }
    // The last argument makes the action wait if the node has not entered yet; resume() in
    // onEnter() then starts it.
    Director::getInstance()->getActionManager()->addAction(action, this, !running_);
    return action;
}

void Node::stopAllActions() { Director::getInstance()->getActionManager()->removeAllActionsFromTarget(this); }

void Node::stopAction(Action* action) { Director::getInstance()->getActionManager()->removeAction(action); }

void Node::stopActionByTag(int tag) {
    Director::getInstance()->getActionManager()->removeActionByTag(tag, this);
}

void Node::stopAllActionsByTag(int tag) {
    Director::getInstance()->getActionManager()->removeAllActionsByTag(tag, this);
}

Action* Node::getActionByTag(int tag) const {
    return Director::getInstance()->getActionManager()->getActionByTag(tag, this);
}

size_t Node::getNumberOfRunningActions() const {
    return Director::getInstance()->getActionManager()->getNumberOfRunningActionsInTarget(this);
}

// --- Timers -------------------------------------------------------------------------------------

void Node::scheduleUpdate() {
    Director::getInstance()->getScheduler()->scheduleUpdate(
        this, [this](float dt) { update(dt); }, !running_);
}

void Node::unscheduleUpdate() { Director::getInstance()->getScheduler()->unscheduleUpdate(this); }

void Node::schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                    const std::string& key) {
    Director::getInstance()->getScheduler()->schedule(std::move(callback), this, interval, repeat, delay,
                                                      !running_, key);
}

void Node::schedule(std::function<void(float)> callback, float interval, const std::string& key) {
    schedule(std::move(callback), interval, kRepeatForever, 0, key);
}

void Node::schedule(std::function<void(float)> callback, const std::string& key) {
    // Interval 0 with endless repeats means a call on each scheduler update.
    schedule(std::move(callback), 0, kRepeatForever, 0, key);
}

void Node::scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key) {
    // The repeat count is the number of calls after the first, so 0 fires once, after the delay.
    schedule(std::move(callback), 0, 0, delay, key);
}

void Node::unschedule(const std::string& key) {
    Director::getInstance()->getScheduler()->unschedule(key, this);
}

bool Node::isScheduled(const std::string& key) const {
    return Director::getInstance()->getScheduler()->isScheduled(key, this);
}

void Node::unscheduleAllCallbacks() { Director::getInstance()->getScheduler()->unscheduleAllForTarget(this); }

// Affects this node's timers and actions, not those of its children, and leaves event listeners
// alone.
void Node::pause() {
    Director* d = Director::getInstance();
    d->getScheduler()->pauseTarget(this);
    d->getActionManager()->pauseTarget(this);
}

void Node::resume() {
    Director* d = Director::getInstance();
    d->getScheduler()->resumeTarget(this);
    d->getActionManager()->resumeTarget(this);
}

// --- Lifecycle ----------------------------------------------------------------------------------

void Node::onEnter() {
    transitionFinished_ = false;
    // Set before the children enter, so a child that one of them adds to this node enters through
    // addChild(). The test in the loop skips a child that has entered in the meantime. Because of
    // resume(), a pause() made before entering does not last.
    running_ = true;
    resume();
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this && !child->running_) child->onEnter();
}

void Node::onEnterTransitionDidFinish() {
    // Set before the walk, so a child added during it gets its finish call from addChild().
    transitionFinished_ = true;
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this && child->running_) child->onEnterTransitionDidFinish();
}

void Node::onExitTransitionDidStart() {
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this) child->onExitTransitionDidStart();
}

void Node::onExit() {
    // Cleared first, so children added during the exit are not entered and new timers or actions
    // start paused.
    running_ = false;
    transitionFinished_ = false;
    pause();
    for (auto& child : childrenSnapshot())
        if (child->parent_ == this && child->running_) child->onExit();
}

// Covers the whole subtree, running or not, and leaves the children attached. The node can be used
// again, but its timers, actions and listeners have to be set up anew.
void Node::cleanup() {
    stopAllActions();
    unscheduleAllCallbacks();
    Director::getInstance()->getEventDispatcher()->removeEventListenersForTarget(this);
    for (auto& child : childrenSnapshot()) child->cleanup();
}

// --- Drawing ------------------------------------------------------------------------------------

void Node::visit(Renderer& renderer, const AffineTransform& parentToWorld) {
    // A hidden node hides its whole subtree, while its timers and actions go on.
    if (!visible_) return;
    AffineTransform toWorld = parentToWorld * getNodeToParentTransform();
    sortAllChildren();
    size_t i = 0;
    // Relies on the sort above: children with negative z are drawn behind the node itself and the
    // rest on top. With z values -1, 0 and 2 the order is -1, the node, 0, 2. The loops walk
    // children_ directly, without a copy, so draw() and visit() must not add or remove children
    // here.
    for (; i < children_.size() && children_[i]->localZOrder_ < 0; ++i)
        children_[i]->visit(renderer, toWorld);
    draw(renderer, toWorld);
    for (; i < children_.size(); ++i) children_[i]->visit(renderer, toWorld);
}

}  // namespace engine
