#pragma once
// The scene graph element every visible thing derives from. A node owns its children (retained),
// places itself in its parent's space (position, anchor, scale, rotation), carries opacity and colour
// that may cascade to its children, and runs actions and timers while it is part of the running scene.
//
// Lifecycle virtuals: onEnter() runs when the node joins a running scene (children after the parent),
// onEnterTransitionDidFinish() once the scene's entry transition has ended (or right after onEnter
// when added to a scene that is already shown), onExit() when it leaves the running scene, cleanup()
// when it is removed for good (stops actions, timers and touch/key listeners, recursively).

#include <cstdint>
#include <functional>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"

namespace engine {

class Action;
class Renderer;
class Scene;

class Node : public Ref {
public:
    // Repeat count for schedule() that never stops.
    static constexpr unsigned kRepeatForever = 0xfffffffe;

    static Node* create();
    Node();
    ~Node() override;
    virtual bool init();

    // --- Children -------------------------------------------------------------------------------
    virtual void addChild(Node* child, int localZOrder = 0, int tag = -1);
    virtual void addChild(Node* child, int localZOrder, const std::string& name);
    Node* getChildByTag(int tag) const;
    Node* getChildByName(const std::string& name) const;
    // In insertion order until the next draw sorts them by z (stable for equal z). Copy it before
    // a loop that may add or remove children.
    const std::vector<Node*>& getChildren() const { return children_; }
    size_t getChildrenCount() const { return children_.size(); }
    Node* getParent() const { return parent_; }
    // The scene at the root of this node's tree, or null when the root is not a scene.
    Scene* getScene() const;
    void removeFromParent() { removeFromParentAndCleanup(true); }
    void removeFromParentAndCleanup(bool cleanup);
    virtual void removeChild(Node* child, bool cleanup = true);
    void removeChildByTag(int tag, bool cleanup = true);
    void removeChildByName(const std::string& name, bool cleanup = true);
    virtual void removeAllChildren() { removeAllChildrenWithCleanup(true); }
    virtual void removeAllChildrenWithCleanup(bool cleanup);
    void reorderChild(Node* child, int localZOrder) {
        if (child && child->getParent() == this) child->setLocalZOrder(localZOrder);
    }
    // Sorts the children by z, then by the order they were added or last re-ordered.
    void sortAllChildren();

    virtual void setLocalZOrder(int z);
    int getLocalZOrder() const { return localZOrder_; }
    void setTag(int tag) { tag_ = tag; }
    int getTag() const { return tag_; }
    void setName(const std::string& name) { name_ = name; }
    const std::string& getName() const { return name_; }
    void setUserData(void* data) { userData_ = data; }
    void* getUserData() const { return userData_; }
    // A short text for logs, "<Node | Tag = 3>" by default.
    virtual std::string getDescription() const;

    // --- Geometry -------------------------------------------------------------------------------
    virtual void setPosition(const Vec2& position);
    void setPosition(float x, float y) { setPosition(Vec2(x, y)); }
    const Vec2& getPosition() const { return position_; }
    float getPositionX() const { return position_.x; }
    float getPositionY() const { return position_.y; }
    void setPositionX(float x) { setPosition(Vec2(x, position_.y)); }
    void setPositionY(float y) { setPosition(Vec2(position_.x, y)); }
    // Normalised: (0,0) bottom-left, (0.5,0.5) centre of the content size.
    virtual void setAnchorPoint(const Vec2& anchor);
    const Vec2& getAnchorPoint() const { return anchorPoint_; }
    Vec2 getAnchorPointInPoints() const;
    // When set, the position places the node's bottom-left corner; scale and rotation still pivot
    // around the anchor point.
    void setIgnoreAnchorPointForPosition(bool ignore);
    bool isIgnoreAnchorPointForPosition() const { return ignoreAnchor_; }
    virtual void setContentSize(const Size& size);
    const Size& getContentSize() const { return contentSize_; }
    virtual void setScale(float scale);
    void setScale(float sx, float sy);
    virtual void setScaleX(float sx);
    virtual void setScaleY(float sy);
    // Only meaningful while scale x and y are equal.
    float getScale() const { return scaleX_; }
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }
    // Degrees, clockwise.
    virtual void setRotation(float degrees);
    float getRotation() const { return rotation_; }

    virtual void setVisible(bool visible);
    bool isVisible() const { return visible_; }

    // Maps this node's space into its parent's.
    const AffineTransform& getNodeToParentTransform() const;
    AffineTransform getParentToNodeTransform() const { return getNodeToParentTransform().inverse(); }
    AffineTransform getNodeToWorldTransform() const;
    AffineTransform getWorldToNodeTransform() const { return getNodeToWorldTransform().inverse(); }
    Vec2 convertToNodeSpace(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpace(const Vec2& nodePoint) const;
    // Like convertToNodeSpace, measured from the anchor point instead of the bottom-left corner.
    Vec2 convertToNodeSpaceAR(const Vec2& worldPoint) const;
    Vec2 convertToWorldSpaceAR(const Vec2& nodePoint) const;
    // The content rectangle in the parent's space (axis-aligned hull when rotated).
    Rect getBoundingBox() const;

    // --- Opacity and colour ---------------------------------------------------------------------
    virtual void setOpacity(uint8_t opacity);
    uint8_t getOpacity() const { return opacity_; }
    // Own opacity times the displayed opacity of a cascading parent.
    uint8_t getDisplayedOpacity() const;
    virtual void setColor(const Color3B& color);
    const Color3B& getColor() const { return color_; }
    Color3B getDisplayedColor() const;
    void setCascadeOpacityEnabled(bool enabled);
    bool isCascadeOpacityEnabled() const { return cascadeOpacity_; }
    void setCascadeColorEnabled(bool enabled);
    bool isCascadeColorEnabled() const { return cascadeColor_; }

    // --- Actions --------------------------------------------------------------------------------
    // Actions run while the node is running; one run on a node that is not yet running waits.
    Action* runAction(Action* action);
    void stopAllActions();
    void stopAction(Action* action);
    void stopActionByTag(int tag);
    void stopAllActionsByTag(int tag);
    Action* getActionByTag(int tag) const;
    size_t getNumberOfRunningActions() const;

    // --- Timers ---------------------------------------------------------------------------------
    // update(dt) is called once per frame while scheduled and running.
    void scheduleUpdate();
    void unscheduleUpdate();
    virtual void update(float dt) {}
    // Calls back after `delay`, then every `interval` seconds, repeat + 1 times in all
    // (kRepeatForever: until unscheduled). Scheduling an existing key replaces that timer.
    void schedule(std::function<void(float)> callback, float interval, unsigned repeat, float delay,
                  const std::string& key);
    // Every `interval` seconds (0: every frame) until unscheduled.
    void schedule(std::function<void(float)> callback, float interval, const std::string& key);
    // Every frame until unscheduled.
    void schedule(std::function<void(float)> callback, const std::string& key);
    void scheduleOnce(std::function<void(float)> callback, float delay, const std::string& key);
    void unschedule(const std::string& key);
    bool isScheduled(const std::string& key) const;
    void unscheduleAllCallbacks();

    // Pauses and resumes this node's actions and timers (onExit/onEnter do it for you).
    void pause();
    void resume();

    // --- Lifecycle ------------------------------------------------------------------------------
    virtual void onEnter();
    virtual void onEnterTransitionDidFinish();
    virtual void onExitTransitionDidStart();
    virtual void onExit();
    virtual void cleanup();
    bool isRunning() const { return running_; }

    // --- Drawing --------------------------------------------------------------------------------
    // Skips invisible nodes; draws children with z < 0, then itself, then the others.
    virtual void visit(Renderer& renderer, const AffineTransform& parentToWorld);
    // Draws this node only; vertices in world coordinates through nodeToWorld.
    virtual void draw(Renderer& renderer, const AffineTransform& nodeToWorld) {}

    // Order in which the node was last added or re-ordered; ties of equal z are broken by it.
    uint64_t getOrderOfArrival() const { return orderOfArrival_; }

protected:
    void markTransformDirty() { transformDirty_ = true; }

private:
    void detachChild(Node* child, bool cleanup);
    std::vector<RefPtr<Node>> childrenSnapshot() const;

    Node* parent_ = nullptr;
    std::vector<Node*> children_;  // each retained
    bool childrenSorted_ = true;
    int localZOrder_ = 0;
    uint64_t orderOfArrival_ = 0;
    int tag_ = -1;
    std::string name_;
    void* userData_ = nullptr;

    Vec2 position_;
    Vec2 anchorPoint_;
    Size contentSize_;
    float scaleX_ = 1, scaleY_ = 1;
    float rotation_ = 0;
    bool ignoreAnchor_ = false;
    bool visible_ = true;
    mutable bool transformDirty_ = true;
    mutable AffineTransform transform_;

    uint8_t opacity_ = 255;
    Color3B color_ = Color3B::WHITE;
    bool cascadeOpacity_ = false;
    bool cascadeColor_ = false;

    bool running_ = false;
    bool transitionFinished_ = false;
};

}  // namespace engine
