#pragma once
// Where the menu and the dialogs reach the stage select, the daily reward and the cross-promotion
// view. installGameHooks() (GameHooks.h) fills them; an empty one means "not there", and the opener
// then skips that step (the menu opens no daily dialog, for instance).

#include <functional>

namespace engine {
class Node;
}  // namespace engine

struct ScreenHooks {
    // Adds a stage select to `parent` with the given z and fills its list from `bestStage`.
    std::function<void(engine::Node* parent, int z, int bestStage)> openStageSelect;
    // Adds the daily-reward dialog to `parent` with the given z, for the day that starts at `dayStart`.
    std::function<void(engine::Node* parent, int z, double dayStart, int day)> openDaily;
    // Adds the cross-promotion view to `parent` at (x, y) with the given z.
    std::function<void(engine::Node* parent, float x, float y, int z)> addRecommendGame;

    static ScreenHooks& get();
    // Drops every hook (tests).
    static void reset();
};
