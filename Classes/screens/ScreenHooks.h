#pragma once
// Where the menu and the dialogs reach screens that come later: the stage select, the daily reward,
// the gift pack, the exchange dialog, the cross-promotion view and the tutorial overlay. Each owner
// installs its function once it exists; an empty one means "not there", and the opener then skips that
// step (the menu opens no daily dialog, for instance).
//
// installPlayHooks() connects the play scene's open ends to this folder's dialogs; the application
// calls it at launch and tests call it in their set-up.

#include <functional>

namespace engine {
class Node;
}  // namespace engine

struct ScreenHooks {
    // Adds a stage select to `parent` with the given z and fills its list from `bestStage`.
    std::function<void(engine::Node* parent, int z, int bestStage)> openStageSelect;
    // Adds the daily-reward dialog to `parent` with the given z, for the day that starts at `dayStart`.
    std::function<void(engine::Node* parent, int z, double dayStart, int day)> openDaily;
    // Adds the gift-pack dialog to `parent` with the given z and tag.
    std::function<void(engine::Node* parent, int z, int tag)> openGiftPack;
    // Adds the exchange dialog to `parent` with the given z.
    std::function<void(engine::Node* parent, int z)> openExchange;
    // Adds the cross-promotion view to `parent` at (x, y) with the given z.
    std::function<void(engine::Node* parent, float x, float y, int z)> addRecommendGame;

    static ScreenHooks& get();
    // Drops every hook (tests).
    static void reset();
};

namespace screens {
// The play scene's pause, fail and result dialogs and the menu it returns to.
void installPlayHooks();
}  // namespace screens
