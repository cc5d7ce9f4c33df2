/*
 * Holds a std::function in an instant action, whose single step reaches the callback through
 * update().
 */
#pragma once
// Calls a function at once (CallFuncN passes the node it runs on).

#include <functional>

#include "engine/actions/Action.h"

namespace engine {

class CallFunc : public ActionInstant {
public:
    static CallFunc* create(std::function<void()> callback);
    bool init(std::function<void()> callback);
    void update(float progress) override;
    // The clone copies the callable, so values it captured are copied too, while captured pointers
    // and references still lead to the same objects.
    CallFunc* clone() const override { return create(callback_); }

private:
    std::function<void()> callback_;
};

class CallFuncN : public ActionInstant {
public:
    static CallFuncN* create(std::function<void(Node*)> callback);
    bool init(std::function<void(Node*)> callback);
    void update(float progress) override;
    CallFuncN* clone() const override { return create(callback_); }

private:
    std::function<void(Node*)> callback_;
};

}  // namespace engine
