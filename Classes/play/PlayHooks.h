#pragma once
// Where the play scene reaches screens and services that live outside it: the pause, fail and result
// screens, the shop, the main menu, the tutorial, the ad feed and the online parameters. They are
// functions because those screens include the play scene; installGameHooks() (GameHooks.h) fills
// them at launch. An empty one means "not there", and the play scene then does nothing for that step
// (a failed stage shows no dialog, for instance).

#include <functional>
#include <string>

namespace engine {
class Node;
class Scene;
}  // namespace engine

struct PlayHooks {
    // Dialogs opened on the play scene's layer; the hook adds its dialog to `board` with the given z.
    std::function<void(engine::Node* board, int z)> openPause;
    std::function<void(engine::Node* board, int z)> openFail;
    std::function<void(engine::Node* board, int z)> openResult;
    // The coin shop, from the play scene's button and the props panel's hidden button.
    std::function<void()> openShop;
    // The main menu scene that saveExit fades to.
    std::function<engine::Scene*()> createMenuScene;

    // Tutorial: initWithLayer(stage) loads a stage's lesson when its board is dealt, setLayer(board)
    // names the layer that shows it; create(stage) starts a lesson step, createController(stage) opens
    // its controller.
    std::function<void(int stage)> tutorialInitWithLayer;
    std::function<void(engine::Node* board)> tutorialSetLayer;
    std::function<void(int stage)> tutorialCreate;
    std::function<void(int stage)> tutorialCreateController;

    // Ad feed: refresh the banner, report a click on the banner or on the interstitial.
    std::function<void()> updateBanner;
    std::function<void()> bannerClick;
    std::function<void()> interstitialClick;

    // The back key in play: closes the topmost open panel and answers whether there was one; with
    // none the play scene opens its pause dialog.
    std::function<bool()> backKey;

    // Online parameter as a whole number; 0 until the server has answered.
    std::function<int(const std::string& name)> paramInt;

    static PlayHooks& get();
    // Drops every hook (tests).
    static void reset();
};

// Set by the community service when it is present; nothing in the game sets it.
extern bool g_ktplay;
