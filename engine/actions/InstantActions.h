#pragma once
// One-frame actions on the target: Show, Hide, ToggleVisibility, RemoveSelf (removes the target from
// its parent with cleanup, which also stops the action chain it is part of).

#include "engine/actions/Action.h"

namespace engine {

class Show : public ActionInstant {
public:
    static Show* create();
    bool init() { return true; }
    void update(float progress) override;
    Show* clone() const override { return create(); }
};

class Hide : public ActionInstant {
public:
    static Hide* create();
    bool init() { return true; }
    void update(float progress) override;
    Hide* clone() const override { return create(); }
};

class ToggleVisibility : public ActionInstant {
public:
    static ToggleVisibility* create();
    bool init() { return true; }
    void update(float progress) override;
    ToggleVisibility* clone() const override { return create(); }
};

class RemoveSelf : public ActionInstant {
public:
    static RemoveSelf* create(bool cleanup = true);
    bool init(bool cleanup) {
        cleanup_ = cleanup;
        return true;
    }
    void update(float progress) override;
    RemoveSelf* clone() const override { return create(cleanup_); }

private:
    bool cleanup_ = true;
};

}  // namespace engine
