#pragma once
// Base classes of the timed actions a node runs. The action manager calls step(dt) once per frame
// while the target runs; a finite action maps its elapsed time to a progress 0..1 and calls
// update(progress), and is done in the frame its time runs out, after update(1) has put the target on
// its end value. Composites (Sequence, Spawn, Repeat, easing) drive their parts through update().

#include "engine/base/Ref.h"

namespace engine {

class Node;

class Action : public Ref {
public:
    static constexpr int kInvalidTag = -1;

    // Binds the action to its target and resets its progress; called by runAction and by composites
    // each time a part (re)starts.
    virtual void startWithTarget(Node* target);
    // Called when the action finishes or is removed; the target is forgotten.
    virtual void stop();
    virtual void step(float dt) = 0;
    virtual bool isDone() const = 0;
    // progress in 0..1 (easing may overshoot it).
    virtual void update(float progress) {}
    // A fresh, not yet started copy.
    virtual Action* clone() const = 0;

    Node* getTarget() const { return target_; }
    // The node it was last started on, kept after stop().
    Node* getOriginalTarget() const { return originalTarget_; }
    int getTag() const { return tag_; }
    void setTag(int tag) { tag_ = tag; }

protected:
    Node* target_ = nullptr;
    Node* originalTarget_ = nullptr;
    int tag_ = kInvalidTag;
};

// An action with a known duration (0 for instant ones).
class FiniteTimeAction : public Action {
public:
    float getDuration() const { return duration_; }
    FiniteTimeAction* clone() const override = 0;

protected:
    void setDuration(float d) { duration_ = d; }
    float duration_ = 0;
};

// An action that spreads update() over its duration. Elapsed time is kept in double and compared with
// a small tolerance, so under a fixed step an action lasting k frames ends exactly in frame k.
class ActionInterval : public FiniteTimeAction {
public:
    // How close elapsed time must come to the duration to count as the end.
    static constexpr double kTimeEpsilon = 1e-5;

    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    double getElapsed() const { return elapsed_; }
    ActionInterval* clone() const override = 0;

protected:
    bool initWithDuration(float duration);

private:
    double elapsed_ = 0;
    bool done_ = false;
};

// An action that happens at once, in the first frame it runs.
class ActionInstant : public FiniteTimeAction {
public:
    void startWithTarget(Node* target) override;
    void step(float dt) override;
    bool isDone() const override { return done_; }
    ActionInstant* clone() const override = 0;

private:
    bool done_ = false;
};

}  // namespace engine
