#include "AppDelegate.h"

#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "GameHooks.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/RunnerOptions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "online/AdFeedHooks.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"
#include "play/Autoplay.h"
#include "play/ChessBoard.h"
#include "play/SaveNotice.h"
#include "screens/GameLogo.h"

AppDelegate::DesignResolution AppDelegate::designResolutionFor(engine::Size frame) {
    if (frame.width <= 0 || frame.height <= 0) {
        engine::log("AppDelegate: frame %gx%g has no area; using 640x960", frame.width, frame.height);
        return {{640, 960}, 0};
    }
    double w = frame.width, h = frame.height;
    // A landscape window shows the portrait game whole, letterboxed: the screens are laid out for
    // portrait, and a wider design strands the side buttons outside the background.
    if (w > h) return {{640, 960}, 0};
    double a = h * 640 / w;  // design height at a design width of 640
    double b = w * 960 / h;  // design width at a design height of 960
    if (a < 960) return {{static_cast<float>(b), 960}, static_cast<int>((b - 640) / 2)};
    return {{640, static_cast<float>(a)}, 0};
}

namespace {

// The play scene the runner asked for, or null for the normal start through the loading screen.
engine::Scene* requestedPlayScene() {
    const engine::RunnerOptions& options = engine::RunnerOptions::active();
    if (!options.continueGame && !options.stage && !options.start && !options.autoplay) return nullptr;
    // Straight into play: the store still gets its first-run values before the play scene reads it.
    GameLogo::initData();
    if (options.continueGame) return ChessBoard::createScene(ChessBoard::kContinue);
    if (options.stage && *options.stage >= ChessBoard::kStartAtStage)
        return ChessBoard::createScene(*options.stage);
    if (options.start || options.stage || options.autoplay)
        return ChessBoard::createScene(ChessBoard::kNewGame);
    return nullptr;
}

}  // namespace

bool AppDelegate::applicationDidFinishLaunching() {
    engine::Director* director = engine::Director::getInstance();
    // The runner has opened the drawing surface ("My Game" on the phone) before it calls us.

    // Every launch deals other boards, whichever host started us; a seed given to the runner replays.
    const engine::RunnerOptions& options = engine::RunnerOptions::active();
    engine::Random::seed(options.seed ? *options.seed : static_cast<uint64_t>(engine::Clock::now()));

    // Also learns the host's language, so texts are in the player's language from the first screen on.
    tools::Init();

    DesignResolution design = designResolutionFor(director->getFrameSize());
    director->setDesignResolutionSize(design.size.width, design.size.height,
                                      engine::ResolutionPolicy::ShowAll);
    ipadAdaptation = design.margin;

    director->setDisplayStats(false);
    director->setAnimationInterval(1.0 / 60);

    savenotice::install();
    DataController::getInstance();
    installGameHooks();

    toolsAN::showBigPic();

    engine::Scene* first = requestedPlayScene();
    if (!first) first = GameLogo::createScene();
    director->runWithScene(first);
    if (const engine::RunnerOptions& options = engine::RunnerOptions::active(); options.autoplay)
        autoplay::install(*options.autoplay, options.seed.value_or(0));
    if (engine::RunnerOptions::active().adDemo) askForDemoAd();
    return true;
}

void AppDelegate::applicationDidEnterBackground() {
    engine::Director::getInstance()->stopAnimation();
    tools::cleanVideoCache();
    DataController::getInstance()->saveData();
}

void AppDelegate::applicationWillEnterForeground() { engine::Director::getInstance()->startAnimation(); }
