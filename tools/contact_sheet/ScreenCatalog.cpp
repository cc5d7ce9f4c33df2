/*
 * Launches the game on an empty temporary profile and drives it to one named screen. open() clears
 * the previous run, sets up storage, random seed, host and app delegate, and then calls reach(),
 * which writes the stored values a screen depends on, opens it and ticks until it has settled. The
 * result is root_, a raw pointer into the live scene that is good only until the next open() or
 * tearDown(). Much of the state sits in process-wide singletons, so the order of set-up and
 * clean-up matters.
 */
#include "ScreenCatalog.h"

#include <cstdlib>
#include <filesystem>
#include <functional>
#include <map>

#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "AppDelegate.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "HostAlert.h"
#include "QuitConfirm.h"
#include "desktop/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/base/Random.h"
#include "engine/platform/Language.h"
#include "engine/platform/RunnerOptions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MessageBox.h"
#include "platform/HostChannel.h"
#include "platform/HostLinks.h"
#include "platform/toolsAN.h"
#include "play/BoardPropsBar.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "screens/GameExchange.h"
#include "screens/GameFail.h"
#include "screens/GameLogic.h"
#include "screens/GameMenu.h"
#include "screens/GameMenuN.h"
#include "screens/GamePause.h"
#include "screens/GameRecharge.h"
#include "screens/GameSelectDes.h"
#include "screens/GameSelectLevel.h"
#include "screens/GameShare.h"
#include "screens/GameShopBoy.h"
#include "screens/ScreenHooks.h"
#include "screens/ToolsTip.h"
#include "tutorial/TutorialManager.h"

using engine::Director;
using engine::Node;
using engine::UserDefault;

namespace catalog {

namespace {

// Waits are counted in frames of this length, so step(60) is one second of game time however long
// it really takes.
constexpr float kStep = 1.0f / 60;

template <class T>
T* findBelow(Node* root) {
    // Accepting null lets callers pass a getInstance() result or an earlier search straight in.
    if (!root) return nullptr;
    if (auto* found = dynamic_cast<T*>(root)) return found;
    for (Node* child : root->getChildren()) {
        if (T* found = findBelow<T>(child)) return found;
    }
    return nullptr;
}

Node* runningScene() { return Director::getInstance()->getRunningScene(); }

}  // namespace

const std::vector<std::string>& languages() {
    static const std::vector<std::string> codes{"en", "zh", "zh-Hant-CN", "ja", "ko", "th",
                                                "fr", "es", "it",         "vi", "hi"};
    return codes;
}

const std::vector<engine::Size>& frameSizes() {
    static const std::vector<engine::Size> sizes{{640, 1136}, {480, 800}, {1280, 720}};
    return sizes;
}

const std::vector<std::string>& screenNames() {
    // Every name listed here has a branch in reach(); the lessons share one, picked by prefix.
    static const std::vector<std::string> names{"menu",     "daily",    "continue", "stage",  "recolour",
                                                "pause",    "fail",     "result",   "select", "select-help",
                                                "shop",     "gift",     "exchange", "alert",  "quit",
                                                "lesson-1", "lesson-2", "lesson-3"};
    return names;
}

// Members are destroyed in reverse order, so the app goes before the host it was launched with.
struct Shot::State {
    std::filesystem::path dir;
    std::shared_ptr<DesktopHost> host;
    std::unique_ptr<AppDelegate> app;
};

Shot::Shot() = default;
Shot::~Shot() { tearDown(); }

void Shot::tearDown() {
    // Without a state nothing was opened, so a repeated call leaves the singletons alone.
    if (!state_) return;
    // The director goes first, so code that runs while the scene is dismantled still finds the
    // managers reset below.
    Director::reset();
    DataController::destroyInstance();
    TutorialManager::destroyInstance();
    PlayHooks::reset();
    ScreenHooks::reset();
    HostLinks::reset();
    HostChannel::install(nullptr);
    engine::SpriteFrameCache::reset();
    APSound::end();
    engine::MessageBox::setShowInGame(false);
    engine::MessageBox::clearShown();
    UserDefault::reset();
    g_bIsSelect = false;
    // The stored settings were reset above, before their folder goes. The error_code overload
    // reports failure without throwing, which matters because the destructor runs this too.
    std::error_code ignored;
    std::filesystem::remove_all(state_->dir, ignored);
    state_.reset();
    root_ = nullptr;
}

void Shot::step(int frames) {
    for (int i = 0; i < frames; ++i) Director::getInstance()->tick(kStep);
}

bool Shot::open(const std::string& language, engine::Size frame, const std::string& screen) {
    tearDown();
    error_.clear();
    // The final 0 keeps a driver already chosen in the environment.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    state_ = std::make_unique<State>();
    // mkdtemp() writes the generated name over the X's, so this has to be a writable array.
    char pattern[] = "/tmp/tilefall-shot-XXXXXX";
    if (!mkdtemp(pattern)) {
        error_ = "cannot make a writable folder";
        return false;
    }
    state_->dir = pattern;
    auto* files = engine::FileUtils::getInstance();
    // Storage is redirected before the app delegate exists, so the launch already reads and writes
    // inside the temporary folder.
    files->setWritablePath(state_->dir.string() + "/");
    UserDefault::openAt((state_->dir / UserDefault::kFileName).string());
    engine::RunnerOptions::setActive(engine::RunnerOptions{});
    // A fixed seed makes whatever is drawn from engine::Random repeat from run to run.
    engine::Random::seed(7);
    GameBase::resetMissingKeyLog();
    state_->host = std::make_shared<DesktopHost>(language);
    HostChannel::install(state_->host);

    Director::getInstance()->setFrameSize(frame);
    state_->app = std::make_unique<AppDelegate>();
    if (!state_->app->applicationDidFinishLaunching()) {
        error_ = "the game did not launch";
        return false;
    }
    // The loading screen's first-run values, then the screen itself.
    step(30);
    if (!reach(screen)) {
        // A more precise message from reach(), such as the one for an unknown name, is kept.
        if (error_.empty()) error_ = "screen '" + screen + "' was not reached";
        return false;
    }
    return root_ != nullptr;
}

bool Shot::reach(const std::string& screen) {
    Director* director = Director::getInstance();
    UserDefault* store = UserDefault::getInstance();
    // Stamps the daily claim with the current time. The branches that open the menu call this
    // first, except "daily", where the dialog it holds back is the one wanted.
    auto claimedToday = [&] { store->setDoubleForKey(keys::kDateTime, double(engine::Clock::now())); };
    // Waits up to 600 frames, ten seconds of game time, for the board to accept touches, fetching
    // it afresh each frame because the scenes are being swapped. Running out of frames is not
    // reported: the caller gets whatever board exists, or null.
    auto playScene = [&](int mode) -> ChessBoard* {
        director->replaceScene(ChessBoard::createScene(mode));
        for (int i = 0; i < 600; ++i) {
            step();
            ChessBoard* board = ChessBoard::getInstance();
            if (board && board->isBoardTouchEnabled()) break;
        }
        // The last tiles of the deal still grow once the board takes touches.
        step(60);
        return ChessBoard::getInstance();
    };
    auto menuScene = [&]() -> GameMenu* {
        director->replaceScene(GameMenu::scene());
        step(90);
        return GameMenu::getInstance();
    };
    // 3 is the number of the last lesson, so none is left to cover the board.
    auto doneWithLessons = [&] { store->setIntegerForKey(keys::kTutorialStage, 3); };

    if (screen == "menu") {
        claimedToday();
        store->setIntegerForKey(keys::kHighScore, 12345);
        root_ = menuScene();
    } else if (screen == "daily") {
        menuScene();
        step(60);
        root_ = findBelow<GameLogic>(GameMenu::getInstance());
    } else if (screen == "continue") {
        claimedToday();
        // These values must be in place before the menu opens. With them, the start handler called
        // below, without a sender, brings up the GameMenuN that is searched for.
        store->setBoolForKey(keys::kExsit, true);
        store->setIntegerForKey(keys::kGuan, 4);
        DataController::getInstance()->setContiEnable(true);
        GameMenu* menu = menuScene();
        if (!menu) return false;
        menu->_startHandle(nullptr);
        step(60);
        root_ = findBelow<GameMenuN>(GameMenu::getInstance());
    } else if (screen == "stage" || screen == "pause" || screen == "fail" || screen == "result" ||
               screen == "shop" || screen == "recolour") {
        // These screens all start from the same mode 4 board; lessons and coins are set before it
        // is created.
        doneWithLessons();
        DataController::getInstance()->setCoinsNum(21);
        ChessBoard* board = playScene(4);
        if (!board) return false;
        if (screen == "stage") {
            root_ = board;
        } else if (screen == "recolour") {
            board->_magicHander();
            step(60);
            root_ = BoardPropsBar::getInstance();
        } else if (screen == "pause") {
            PlayHooks::get().openPause(board, ChessBoard::kDialogZ);
            step(60);
            root_ = findBelow<GamePause>(board);
        } else if (screen == "fail") {
            board->failGameHandle();
            step(60);
            root_ = GameFail::getInstance();
        } else if (screen == "result") {
            // Stored before the result opens, so the dialog sees this high score and not one left
            // by the board.
            store->setIntegerForKey(keys::kHighScore, 12345);
            PlayHooks::get().openResult(board, ChessBoard::kDialogZ);
            // 480 frames, where the other dialogs get 60, pass before GameShare is looked up.
            step(60 * 8);
            root_ = findBelow<GameShare>(board);
        } else {
            GameShopBoy::show();
            step(60);
            // show() is given no parent, so the search starts at the running scene and not at the
            // board.
            root_ = findBelow<GameShopBoy>(runningScene());
        }
    } else if (screen == "select" || screen == "select-help") {
        claimedToday();
        // A best stage of 0 is what brings up the GameSelectDes panel over the selector; 12 shows
        // the selector without asking for it.
        int best = screen == "select" ? 12 : 0;
        store->setIntegerForKey(keys::kBestStage, best);
        GameMenu* menu = menuScene();
        if (!menu) return false;
        ScreenHooks::get().openStageSelect(menu, GameMenu::kStageSelectZ, best);
        step(60);
        auto* select = findBelow<GameSelectLevel>(menu);
        // The two pointer types have no common type of their own, so one is cast to Node*. A null
        // selector simply gives a null root_.
        root_ = screen == "select" ? static_cast<Node*>(select) : findBelow<GameSelectDes>(select);
    } else if (screen == "gift" || screen == "exchange") {
        claimedToday();
        GameMenu* menu = menuScene();
        if (!menu) return false;
        if (screen == "gift") {
            // If create() fails nothing is added, the search below finds nothing and reach()
            // returns false.
            if (GameRecharge* gift = GameRecharge::create())
                menu->addChild(gift, GameMenu::kGiftPackZ, GameMenu::kGiftPackDialogTag);
            step(60);
            root_ = findBelow<GameRecharge>(menu);
        } else {
            if (GameExchange* dialog = GameExchange::create()) menu->addChild(dialog, GameMenu::kExchangeZ);
            step(60);
            root_ = findBelow<GameExchange>(menu);
        }
    } else if (screen == "alert") {
        doneWithLessons();
        ChessBoard* board = playScene(4);
        if (!board) return false;
        // What the window shows when the pause dialog switches to two-tap mode.
        desktop::showHostAlert(GameBase::getCString("click2"));
        step(60);
        // The alert is raised without naming a parent, so the whole running scene is searched.
        root_ = findBelow<ToolsTip>(runningScene());
    } else if (screen == "quit") {
        claimedToday();
        GameMenu* menu = menuScene();
        if (!menu) return false;
        // The callback does nothing, since no answer is ever given here.
        QuitConfirm* confirm = QuitConfirm::create([](bool) {});
        if (!confirm) return false;
        // Attached to the scene and not to the menu, with an order high enough to lie above it.
        runningScene()->addChild(confirm, 10000);
        step(60);
        root_ = confirm;
    } else if (screen.rfind("lesson-", 0) == 0) {
        // Skips the seven characters of "lesson-", so "lesson-2" gives 2. Text that is not a
        // number gives 0 and is refused on the next line.
        int stage = std::atoi(screen.c_str() + 7);
        if (stage < 1 || stage > 3) return false;
        // The store holds the lessons already done: lesson 2 needs 1 here. Lesson 1 is played on a
        // new game, the others on the mode with their own number.
        store->setIntegerForKey(keys::kTutorialStage, stage - 1);
        ChessBoard* board = playScene(stage == 1 ? ChessBoard::kNewGame : stage);
        // The shuffle lesson waits for the turn driver's request after the first move; ask as it would.
        if (board && !board->getChildByTag(TutorialManager::kOverlayTag))
            TutorialManager::getInstance()->createController(stage);
        step(60);
        // Fetched again because the frames just ticked may have changed the board.
        board = ChessBoard::getInstance();
        root_ = board ? board->getChildByTag(TutorialManager::kOverlayTag) : nullptr;
    } else {
        // open() passes this message on instead of its general one.
        error_ = "no screen named '" + screen + "'";
        return false;
    }
    return root_ != nullptr;
}

}  // namespace catalog
