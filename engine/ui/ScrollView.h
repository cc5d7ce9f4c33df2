#pragma once
// A vertically scrolling window onto an inner container taller than itself. Dragging moves the
// container with the finger; a flick keeps it gliding and slowing down; with bounce on, the content
// can be pulled past either end (with resistance) and springs back once released. Content is cut at
// the view's edges; children of the inner container wholly outside the view are hidden (the list owns
// their visibility), and touches outside the view do not reach widgets inside it. The motion runs in
// update(), driven by the director's time step.

#include <vector>

#include "engine/ui/Widget.h"

namespace engine {

class ScrollView : public Widget {
  public:
    static ScrollView* create();
    bool init() override;

    void setBounceEnabled(bool enabled) { bounce_ = enabled; }
    bool isBounceEnabled() const { return bounce_; }
    // Grows to at least the view's size; keeps the top of the content in place.
    void setInnerContainerSize(const Size& size);
    const Size& getInnerContainerSize() const;
    Node* getInnerContainer() const { return inner_; }
    // y of the inner container's bottom edge in the view: from (view height − content height) with
    // the top shown, up to 0 with the bottom shown.
    float getInnerContainerPositionY() const;
    float getMinOffsetY() const;
    float getMaxOffsetY() const { return 0; }
    void jumpToTop();
    void jumpToBottom();
    // Whether the view is moving on its own (gliding or springing back).
    bool isAutoScrolling() const;
    bool isDragging() const { return dragging_; }

    void setContentSize(const Size& size) override;
    // Children added to a scroll view go into its inner container.
    void addChild(Node* child, int localZOrder = 0, int tag = -1) override;
    void addChild(Node* child, int localZOrder, const std::string& name) override;
    void update(float dt) override;
    // Draws the content cut to the view (when clipping is on, the default).
    void visit(Renderer& renderer, const AffineTransform& parentToWorld) override;
    void setClippingEnabled(bool enabled) { clipping_ = enabled; }
    bool isClippingEnabled() const { return clipping_; }
    void onEnter() override;
    void onExit() override;

    bool isInView(const Vec2& worldPoint) const;
    // A widget inside the view passes on a touch that turned into a drag.
    void takeHandedTouch(Touch* touch);
    void continueHandedTouch(Touch* touch);
    void endHandedTouch(Touch* touch);

  protected:
    bool onTouchBegan(Touch* touch) override;
    void onTouchMoved(Touch* touch) override;
    void onTouchEnded(Touch* touch) override;
    void onTouchCancelled(Touch* touch) override;
    // Called after the container moved.
    virtual void onScrolled() {}

  private:
    void startDrag(Touch* touch);
    void dragTo(Touch* touch);
    void release();
    void setOffsetY(float y);
    void updateChildrenVisibility();

    Node* inner_ = nullptr;  // child
    bool bounce_ = true;
    bool clipping_ = true;
    bool dragging_ = false;
    float velocity_ = 0;  // points per second, while gliding
    float clock_ = 0;     // seconds of update time, to measure the finger's speed
    struct Sample {
        float time, y;
    };
    std::vector<Sample> samples_;
};

}  // namespace engine
