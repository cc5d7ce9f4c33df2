#pragma once
// Wrappers that run an action along an easing curve: the inner action sees eased progress, and
// still ends on its end value in the frame its time runs out.

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class ActionEase : public ActionInterval {
public:
    using Curve = std::function<float(float)>;

    static ActionEase* create(ActionInterval* action, Curve curve);
    bool init(ActionInterval* action, Curve curve);

    void startWithTarget(Node* target) override;
    void stop() override;
    void update(float progress) override;
    ActionEase* clone() const override { return create(inner_->clone(), curve_); }
    ActionInterval* getInnerAction() const { return inner_.get(); }

protected:
    RefPtr<ActionInterval> inner_;
    Curve curve_;
};

class EaseSineIn : public ActionEase {
public:
    static ActionEase* create(ActionInterval* action);
};
class EaseSineOut : public ActionEase {
public:
    static ActionEase* create(ActionInterval* action);
};
class EaseSineInOut : public ActionEase {
public:
    static ActionEase* create(ActionInterval* action);
};
class EaseIn : public ActionEase {
public:
    static ActionEase* create(ActionInterval* action, float rate);
};
class EaseOut : public ActionEase {
public:
    static ActionEase* create(ActionInterval* action, float rate);
};
class EaseInOut : public ActionEase {
public:
    static ActionEase* create(ActionInterval* action, float rate);
};
class EaseBackIn : public ActionEase {
public:
    static ActionEase* create(ActionInterval* action);
};
class EaseBackOut : public ActionEase {
public:
    static ActionEase* create(ActionInterval* action);
};

}  // namespace engine
