/*
 * Runs the play scene: it builds the background, buttons, ad panels and score bar, and links
 * player input to the ChessCore driver. createScene adds the layer to a scene and then starts a
 * game; startGame settles stage and score, setCurrentStage derives the target, and initStart hands
 * both to the driver, in that order. Touches become grid cells for the driver, while toLock and
 * unLock decide whether touches and buttons count at all. Each frame, update rolls the displayed
 * score towards the real one and refreshes the coins and the banner. Optional panels and services
 * are reached through PlayHooks, whose entries may be unset and are tested before use.
 */
#include "play/ChessBoard.h"

#include <cmath>

#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "board/ChessCore.h"
#include "engine/actions/Actions.h"
#include "engine/base/CheckedFormat.h"
#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/WebView.h"
#include "platform/HostLinks.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"
#include "play/BoardPropsBar.h"
#include "play/BoardTopBar.h"
#include "play/EffectManager.h"
#include "play/PlayHooks.h"

using namespace engine;

namespace {

// Shared by the process, like the web views' own loading state.
int s_bannerLoadCount = 0;
// Zero means that the next load is the ad page's own. It returns to zero when the interstitial is
// closed or a new play scene builds its web views.
int s_interstLoadCount = 0;

constexpr const char* kClick = "music/clik.mp3";
constexpr const char* kNoCoinsText = "你的金币不足";
constexpr const char* kNoCoinsTitle = "提示";

UserDefault* store() { return UserDefault::getInstance(); }

}  // namespace

// The result is not clamped, so the receiver must cope with cells outside the grid. A point a
// fifth of a cell left of the board gives -0.2, which floors to -1; a plain cast would give 0 and
// hit the first column.
GridPoint ChessBoard::gridPointAt(const Vec2& point) {
    // floor, not truncation: a touch just below or left of the board must land outside 0..9.
    return {static_cast<int>(std::floor((point.x - ipadAdaptation) / kCellSize)),
            static_cast<int>(std::floor((point.y - kBoardBottom) / kCellSize))};
}

// The board joins the scene before startGame runs. If only the board fails to build, the caller
// still gets a scene, but an empty one with no game started.
Scene* ChessBoard::createScene(int mode) {
    Scene* scene = Scene::create();
    ChessBoard* board = ChessBoard::create();
    if (!scene || !board) return scene;
    scene->addChild(board);
    board->startGame(mode);
    return scene;
}

ChessBoard* ChessBoard::create() { return createWithInit<ChessBoard>(); }

ChessBoard* ChessBoard::getInstance() { return current(); }

bool ChessBoard::init() {
    if (!Layer::init()) return false;
    becomeCurrent();
    const Size size = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();

    if (Sprite* background = Sprite::create("play/backgroud_ipad.png")) {
        background->setAnchorPoint(Vec2(0.5f, 0));
        background->setPosition(Vec2(origin.x + size.width / 2, origin.y));
        addChild(background, -1);
    }
    toolsAN::setAdTriangle(false, 1.0f);
    buildButtons();

    // The driver and the effects are children of this layer, so the raw pointers stay good as long
    // as the layer keeps them. Both must exist before attach, which gives the driver its way back
    // to this board; effects_ may be null there if its creation failed.
    core_ = ChessCore::create();
    if (core_) addChild(core_);
    effects_ = EffectManager::create();
    if (effects_) addChild(effects_);
    if (core_) core_->attach(this, effects_);
    topBar_ = BoardTopBar::create();
    if (topBar_) addChild(topBar_);

    scheduleUpdate();
    toolsAN::showBannerAd();
    askForBannerIfOpen();
    buildAdNodes();

    DataController* data = DataController::getInstance();
    // These callbacks sit in objects that outlive the scene and capture this layer, so the
    // destructor has to take back each one. A new callback registered here needs a matching reset
    // there.
    data->setCoinDisplay(DataController::CoinDisplay::PlayScene, [this](int change) { coinsBlink(change); });
    data->setGameSaver([this] { saveData(); });
    HostLinks::get().playSceneRateReward = [this] {
        getRateCoins();
        return true;
    };
    return true;
}

ChessBoard::~ChessBoard() {
    // The driver is released after this body, with the other children; it must not reach back.
    if (core_) core_->attach(nullptr, nullptr);
    // If another play scene has become current before this one dies, the registered callbacks
    // belong to that scene. Clearing them without this test would cut the new scene off from coin
    // display, saving and the rating reward.
    if (isCurrent()) {
        releaseCurrent();
        DataController* data = DataController::getInstance();
        data->setCoinDisplay(DataController::CoinDisplay::PlayScene, nullptr);
        data->setGameSaver(nullptr);
        HostLinks::get().playSceneRateReward = nullptr;
    }
}

// Buttons are placed from the left margin ipadAdaptation and as a share of the visible height.
// They all go into menu_, because toLock and unLock switch that one menu; a button added outside
// it would stay live while the board is locked.
void ChessBoard::buildButtons() {
    const float m = ipadAdaptation;
    const float h = Director::getInstance()->getVisibleSize().height;

    menu_ = Menu::create();
    menu_->setPosition(Vec2(0, 0));
    addChild(menu_, 1, kMenuTag);

    auto* pause = MenuItemImage::create("play/pause.png", "play/pause.png", "play/pause.png",
                                        [this](Ref*) { pauseHandle(); });
    if (pause) {
        pause->setPosition(Vec2(m + 50, 0.87f * h));
        menu_->addChild(pause);
    }

    const bool chinese = Language::current() == LanguageType::Chinese;
    // Three cases: a language other than Chinese takes the "-en" picture, Chinese with the "-tw"
    // suffix takes the "-tw" one, and any other Chinese setting takes the plain one.
    const std::string community = !chinese                                  ? "pause/pausekt-en.png"
                                  : GameBase::wordPictureSuffix() == "-tw" ? "pause/pausekt-tw.png"
                                                                           : "pause/pausekt.png";
    communityButton_ =
        MenuItemImage::create(community, community, community, [this](Ref*) { ktplayHandle(); });
    if (communityButton_) {
        communityButton_->setPosition(Vec2(m + 120, 0.87f * h));
        communityButton_->setVisible(false);
        menu_->addChild(communityButton_, 1, kCommunityTag);
        // The dot is a child of the layer, not of the button, so hiding the button does not hide
        // it. updateCommunityButton therefore sets the visibility of both.
        newsDot_ = Sprite::create("menu/ktpoint.png");
        if (newsDot_) {
            newsDot_->setPosition(communityButton_->getPosition() + Vec2(20, 20));
            newsDot_->setVisible(false);
            addChild(newsDot_, 1, kNewsDotTag);
        }
    }

    struct Prop {
        const char* picture;
        Vec2 position;
        int tag;
        void (ChessBoard::*handler)();
        bool visible;
    };
    const Prop props[] = {
        {"play/magicb.png", {m + 524, 0.89f * h}, kMagicTag, &ChessBoard::_magicHander, true},
        {"play/repla.png", {m + 597, 0.89f * h}, kShuffleTag, &ChessBoard::_rearrHander, true},
        {"logic/logicscore.png", {m + 550, 0.96f * h}, kShopTag, &ChessBoard::shopHandle, false},
    };
    for (const Prop& prop : props) {
        // Copied out because prop refers to a local array that is gone by the time the button is
        // pressed; the closure must hold its own member pointer.
        auto handler = prop.handler;
        auto* item = MenuItemImage::create(prop.picture, prop.picture, prop.picture,
                                           [this, handler](Ref*) { (this->*handler)(); });
        if (!item) continue;
        item->setAnchorPoint(Vec2(0.5f, 0.5f));
        item->setPosition(prop.position);
        item->setVisible(prop.visible);
        menu_->addChild(item, 1, prop.tag);
    }
}

// Creates every ad node hidden, so that showing an ad later only needs content and visibility. The
// interstitial's picture, web view and close button are children of the cover and vanish with it;
// the banner parts hang on the layer and are switched one by one.
void ChessBoard::buildAdNodes() {
    const Size size = Director::getInstance()->getVisibleSize();
    constexpr int kAdZ = 200;

    bannerPicture_ = Sprite::create();
    bannerPicture_->setPosition(Vec2(0.5f * size.width, 50));
    bannerPicture_->setVisible(false);
    addChild(bannerPicture_, kAdZ, kBannerPictureTag);

    bannerBacking_ = LayerColor::create(Color4B(0, 0, 0, 255), 640, 100);
    bannerBacking_->setPosition(Vec2(0.5f * size.width - 320, 0));
    bannerBacking_->setVisible(false);
    addChild(bannerBacking_, kAdZ);

    // Fresh web views: a count left over from an earlier play scene would take the new banner's first
    // load for a click on it.
    s_bannerLoadCount = 0;
    s_interstLoadCount = 0;
    _webView = WebView::create();
    _webView->setAnchorPoint(Vec2(0.5f, 0.5f));
    _webView->setPosition(Vec2(0.5f * size.width, 50));
    _webView->setContentSize(Size(640, 100));
    _webView->setScalesPageToFit(true);
    _webView->setOnShouldStartLoading(
        [this](WebView* sender, const std::string& url) { return onBannerShouldStartLoading(sender, url); });
    _webView->setVisible(false);
    addChild(_webView, kAdZ);
    log("_webView init over");

    interstCover_ = LayerColor::create(Color4B(0, 0, 0, 150), size.width, size.height);
    interstCover_->setVisible(false);
    addChild(interstCover_, kAdZ + 1);

    const Vec2 centre(0.5f * size.width, 0.5f * size.height);
    interstPicture_ = Sprite::create();
    interstPicture_->setPosition(centre);
    interstPicture_->setVisible(false);
    interstCover_->addChild(interstPicture_, 21);

    _webViewInterst = WebView::create();
    _webViewInterst->setAnchorPoint(Vec2(0.5f, 0.5f));
    _webViewInterst->setPosition(centre);
    _webViewInterst->setContentSize(Size(640, 640));
    _webViewInterst->setScalesPageToFit(true);
    _webViewInterst->setOnShouldStartLoading([this](WebView* sender, const std::string& url) {
        return onInterstitialShouldStartLoading(sender, url);
    });
    _webViewInterst->setVisible(false);
    interstCover_->addChild(_webViewInterst, kAdZ + 1);

    if (Button* close = Button::create("Default/btn_ad_close.png")) {
        close->setPosition(centre + Vec2(350, 300));
        close->setTouchEnabled(true);
        close->addTouchEventListener(
            [this](Ref* sender, Widget::TouchEventType type) { _CloseInterst(sender, type); });
        // The high order keeps the close button above the picture at 21 and the web view at 201,
        // so neither can cover the way out.
        interstCover_->addChild(close, 30000);
    }
}

// Asks only when the hook exists and the "openad" parameter is exactly 1; a missing hook counts as
// closed.
void ChessBoard::askForBannerIfOpen() {
    const auto& paramInt = PlayHooks::get().paramInt;
    if (paramInt && paramInt("openad") == 1) toolsAN::askForBanner(1, 0);
}

// Listeners are made anew on each entry and removed in onExit, so they exist only while the layer
// is on stage.
void ChessBoard::onEnter() {
    Layer::onEnter();
    touchListener_ = EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](Touch* touch, Event*) {
        return onTouchBegan(touch->getLocation());
    };
    touchListener_->onTouchEnded = [this](Touch*, Event*) { onTouchEnded(); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                          this);
    // Back closes the topmost panel; on the bare board it pauses, as the pause button would.
    keyListener_ = EventListenerKeyboard::create();
    keyListener_->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::Back) return;
        // Panels get the key first. Once one has used it, propagation stops, so that a single
        // press does not also act on another listener.
        if (const auto& back = PlayHooks::get().backKey; back && back()) {
            if (event) event->stopPropagation();
            return;
        }
        // A locked board has its menu disabled, so Back cannot open the pause panel in the middle
        // of a move.
        if (menu_ && menu_->isEnabled()) pauseHandle();
    };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keyListener_, this);
    askForBannerIfOpen();
}

void ChessBoard::onExit() {
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        touchListener_ = nullptr;
    }
    if (keyListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(keyListener_);
        keyListener_ = nullptr;
    }
    toolsAN::askHideBanner();
    Layer::onExit();
}

// A touch that starts on the interstitial's picture is remembered for onTouchEnded and never
// reaches the board. While the board is locked, a touch is dropped, not kept for later. The answer
// is true in every case, so the end of the touch is reported here too.
bool ChessBoard::onTouchBegan(const Vec2& point) {
    if (interstitialShowing_) {
        touchBeganOnInterstitial_ = interstPicture_ && interstPicture_->getBoundingBox().containsPoint(point);
        if (touchBeganOnInterstitial_) return true;
    }
    if (boardTouchEnabled_ && core_) core_->touchPoint(gridPointAt(point));
    return true;
}

void ChessBoard::onTouchEnded() {
    logDebug("onTouchEnded is go");
    // A click needs all three: the interstitial is still up, the touch began on its picture, and
    // the entry is not the empty one marked by -1. Testing interstitialShowing_ again keeps an old
    // touch flag from counting after the panel has closed.
    if (interstitialShowing_ && touchBeganOnInterstitial_ && m_tAdInterstInfo.at != -1) {
        if (const auto& click = PlayHooks::get().interstitialClick) click();
    }
}

// ---- Per-frame update ---------------------------------------------------------------------------------

void ChessBoard::update(float) {
    updateBannerRefresh();
    if (topBar_) topBar_->setCoins(DataController::getInstance()->getCoinsNum());
    // The score step can end the frame early through stop, which skips the community button; the
    // banner and the coins come first and are refreshed regardless.
    bool stop = false;
    updateScoreCounting(stop);
    if (stop) return;
    updateCommunityButton();
}

// Counts frames, not seconds. With a limit of N, the block below runs on call N + 1, and the
// counter restarts even when no banner is in use.
void ChessBoard::updateBannerRefresh() {
    ++bannerRefreshCounter_;
    if (bannerRefreshCounter_ <= play::kBannerRefreshFrames) return;
    logDebug("Time count is %d", bannerRefreshCounter_);
    bannerRefreshCounter_ = 0;
    if (bannerInUse_) {
        if (const auto& refresh = PlayHooks::get().updateBanner) refresh();
        // The refreshed page has to load once itself; without the reset, that load would be taken
        // for a click.
        s_bannerLoadCount = 0;
    }
}

void ChessBoard::updateScoreCounting(bool& stop) {
    // The pending bonus is held back from the label. With a score of 500, a bonus of 100 and a
    // label at 300, the gap is 100, so the label stops at 400 until the bonus is released. The sum
    // is done in long long and saturated, so extreme scores cannot wrap round.
    const int gap = engine::saturate(static_cast<long long>(currentScore_) - pendingBonus_ -
                                     static_cast<long long>(labelScore_));
    if (gap > 0) {
        // Once the label has caught up, the branch below sets the lock. While it stays set, a new
        // gap is not counted and the label stands still.
        if (scoreLocked_) {
            stop = true;
            return;
        }
        setLabelScore(engine::addSaturated(labelScore_, play::countingStep(gap)));
    } else {
        scoreLocked_ = true;
    }
}

void ChessBoard::updateCommunityButton() {
    if (!communityButton_) return;
    // Both the stored switch and g_ktplay must be on for the button, and the dot also needs unread
    // news. The stored flags default to false, so a fresh store shows neither.
    const bool visible = store()->getBoolForKey(keys::kKtIsEnabled, false) && g_ktplay;
    communityButton_->setVisible(visible);
    if (newsDot_) newsDot_->setVisible(visible && store()->getBoolForKey(keys::kKtNews, false));
}

// ---- Stages -------------------------------------------------------------------------------------------

void ChessBoard::startGame(int mode) {
    // Locked first, so no touch or button reaches the board while stage, score and tiles are being
    // set. Nothing in this method unlocks it again.
    toLock();
    int stage = 1;
    int score = 0;
    bool fresh = true;
    // Continuing reads back what saveData wrote and passes fresh as false to the driver.
    // lastScore_ is restored too, because a paid replay returns to that score.
    if (mode == kContinue) {
        stage = store()->getIntegerForKey(keys::kGuan, 0);
        score = store()->getIntegerForKey(keys::kScore, 0);
        lastScore_ = store()->getIntegerForKey(keys::kLastScore, 0);
        fresh = false;
        // A store without a saved stage still needs a playable stage.
        if (stage < 1) stage = 1;
    } else {
        // A start at a later stage is a new game too: it counts, and starts without an old new-best mark.
        if (mode >= kStartAtStage) {
            // The mode doubles as the stage number: a mode of 12 in this range plays stage 12 and
            // begins with the score stored under that stage's key, or 0 if there is none.
            stage = mode;
            score = store()->getIntegerForKey(formatChecked(keys::kStageHighestFormat, {mode}), 0);
        }
        // Saturated, so the counter stays at its largest value instead of turning negative.
        store()->setIntegerForKey(keys::kTotalPlayNum,
                                  engine::addSaturated(store()->getIntegerForKey(keys::kTotalPlayNum, 0), 1));
        store()->setBoolForKey(keys::kIsHighScore, false);
    }
    // Has to come before the stage is set, since the target is worked out from it.
    if (const int held = play::clampStage(stage); held != stage) {
        log("ChessBoard: stage %d has no target that fits; playing stage %d", stage, held);
        stage = held;
    }
    setCurrentStage(stage);
    setCurrentStage();
    setCurrentScore(score);
    // The label starts level with the score; otherwise a continued game would count up from the
    // label's old value.
    setLabelScore(score);
    if (core_) core_->initStart(currentStage_, currentTarget_, fresh);
}

// Does not advance the stage itself: it works out the target for whatever currentStage_ holds and
// deals that stage as a fresh one. currentStage_ must be right before the call.
void ChessBoard::succGameHandle() {
    if (effects_) effects_->stageClear();
    setCurrentStage();
    if (core_) core_->initStart(currentStage_, currentTarget_, true);
    tools::UmengUpdatePer("tb", currentStage_, currentScore_);
    tools::uMengFinishLevel(currentStage_);
}

void ChessBoard::failGameHandle() {
    store()->setIntegerForKey(keys::kNewScore, currentScore_);
    // The panel is usually not open at a failed stage; closing it then would log a false double close.
    if (BoardPropsBar::getInstance()) BoardPropsBar::close();
    // A failed game is not to be offered for continuing; saveExit sets the same flag to true.
    DataController::getInstance()->setContiEnable(false);
    if (const auto& open = PlayHooks::get().openFail) open(this, kDialogZ);
    tools::UmengUpdatePer("te", currentStage_, currentScore_);
    tools::uMengFailLevel(currentStage_);
}

// Writes the three keys that startGame reads back for kContinue, so the two must change together.
// The batch lasts until the method returns, which puts the driver's own writes inside it as well.
void ChessBoard::saveData() {
    // Board, stage and scores belong to one moment: they commit together or not at all.
    UserDefault::Batch batch(store());
    if (core_) core_->saveData();
    store()->setIntegerForKey(keys::kGuan, currentStage_);
    store()->setIntegerForKey(keys::kScore, currentScore_);
    store()->setIntegerForKey(keys::kLastScore, lastScore_);
}

void ChessBoard::saveExit() {
    tools::UmengUpdatePer("t4", currentStage_, currentStage_);
    if (core_) core_->exitGameStep();
    toolsAN::hideBannerAd();
    DataController::getInstance()->setContiEnable(true);
    // The menu scene is created only after the delay. If the hook is unset or gives no scene, the
    // play scene simply stays.
    runAction(Sequence::create(DelayTime::create(play::timing::kExitDelay), CallFunc::create([] {
                                   const auto& menu = PlayHooks::get().createMenuScene;
                                   Scene* next = menu ? menu() : nullptr;
                                   if (!next) return;
                                   Director::getInstance()->replaceScene(
                                       TransitionFade::create(play::timing::kExitFade, next));
                               })));
}

void ChessBoard::lostGame() {
    if (const auto& open = PlayHooks::get().openResult) open(this, kResultZ);
}

int ChessBoard::getReplayCoins() { return replayPricing_.offer(currentStage_); }

// Charges the price held in replayPricing_ rather than asking for a new offer. Too few coins end
// the call silently with nothing changed; exactly the price is enough. With 7 coins and a price of
// 5, 2 remain.
void ChessBoard::replayHander() {
    DataController* data = DataController::getInstance();
    const int price = replayPricing_.price;
    if (data->getCoinsNum() < price) return;
    data->setCoinsNum(data->getCoinsNum() - price);
    // Score and label both drop back to lastScore_, so the points of the abandoned try are lost,
    // and the same stage is dealt again with the same target.
    setCurrentScore(lastScore_);
    setLabelScore(lastScore_);
    if (core_) {
        core_->exitGameStep();
        core_->initStart(currentStage_, currentTarget_, true);
    }
}

void ChessBoard::getRateCoins() {
    runAction(Sequence::create(DelayTime::create(play::kRateRewardDelay), CallFunc::create([] {
                                   DataController* data = DataController::getInstance();
                                   data->addCoins(play::kRateReward);
                                   log("AndroidrateWithTip end");
                                   // The text names 10 coins outright, so a change to
                                   // play::kRateReward needs a change here too.
                                   tools::Alert("恭喜你获得10金币");
                               })));
}

// ---- Score and lock -----------------------------------------------------------------------------------

void ChessBoard::setCurrentScore(int score) {
    // The watch score moves by the difference, so this must run before currentScore_ is
    // overwritten. Going from 300 to 450 adds 150; a replay that falls back to 300 takes 150 off
    // again. The difference is taken in long long, where it cannot overflow.
    DataController* data = DataController::getInstance();
    data->setWatchScore(
        engine::addSaturated(data->getWatchScore(), static_cast<long long>(score) - currentScore_));
    currentScore_ = score;
    data->setBestScore(score);
}

// Changes only what is displayed. The real score stays in currentScore_, and update closes any gap
// between the two.
void ChessBoard::setLabelScore(int score) {
    labelScore_ = score;
    if (topBar_) topBar_->setShowScore(score);
}

// Call it after currentStage_ changes and before initStart, which is handed currentTarget_;
// otherwise the driver would play for the previous stage's target.
void ChessBoard::setCurrentStage() {
    currentTarget_ = getTargetScore(currentStage_);
    if (topBar_) {
        topBar_->setStage(currentStage_);
        topBar_->setTargetScore(currentTarget_);
    }
}

// Two switches are needed, because board touches test the flag while the buttons and the Back key
// depend on the menu.
void ChessBoard::toLock() {
    boardTouchEnabled_ = false;
    if (menu_) menu_->setEnabled(false);
}

// Locks are not counted: one call opens the board however many times toLock ran before it.
void ChessBoard::unLock() {
    boardTouchEnabled_ = true;
    if (menu_) menu_->setEnabled(true);
}

void ChessBoard::startTutorial(int stage) {
    const PlayHooks& hooks = PlayHooks::get();
    // The lesson is told its stage before it is given the layer to work on; keep this order.
    if (hooks.tutorialInitWithLayer) hooks.tutorialInitWithLayer(stage);
    if (hooks.tutorialSetLayer) hooks.tutorialSetLayer(this);
}

void ChessBoard::createTutorialController(int stage) {
    if (const auto& open = PlayHooks::get().tutorialCreateController) open(stage);
}

void ChessBoard::coinsBlink(int change) {
    const float h = Director::getInstance()->getVisibleSize().height;
    DataController::getInstance()->coinsAnimate(change, Vec2(ipadAdaptation + 580, 0.93f * h), this);
}

// ---- Buttons ------------------------------------------------------------------------------------------

void ChessBoard::pauseHandle() {
    // Every button handler begins with this test, because showing the interstitial does not by
    // itself disable the menu. Here it also covers the Back key, which calls this method directly.
    if (interstitialShowing_) return;
    APSound::getInstance()->playEffect(kClick);
    if (const auto& open = PlayHooks::get().openPause) open(this, kDialogZ);
    tools::UmengUpdateNum("button", "游戏暂停按钮");
}

void ChessBoard::ktplayHandle() {
    if (interstitialShowing_) return;
    APSound::getInstance()->playEffect(kClick);
    toolsAN::askMoreGames();
    tools::UmengUpdateNum("button", "游戏ktplay按钮");
}

void ChessBoard::_magicHander() {
    if (interstitialShowing_) return;
    APSound::getInstance()->playEffect(kClick);
    BoardPropsBar::show(this);
}

void ChessBoard::_rearrHander() {
    if (interstitialShowing_) return;
    APSound::getInstance()->playEffect(kClick);
    DataController* data = DataController::getInstance();
    // The check comes before the charge, and the charge before the shuffle, so a player who cannot
    // pay sees the message and keeps both coins and board. A balance equal to the price is
    // accepted.
    if (data->getCoinsNum() < play::kShufflePrice) {
        MessageBox::show(kNoCoinsText, kNoCoinsTitle);
        return;
    }
    data->setCoinsNum(data->getCoinsNum() - play::kShufflePrice);
    tools::uMengBuyProps("重新排列", 1, 1);
    tools::uMengUseProps("重新排列", 1, 1);
    if (core_) core_->reArrange();
}

void ChessBoard::shopHandle() {
    if (interstitialShowing_) return;
    APSound::getInstance()->playEffect(kClick);
    if (const auto& open = PlayHooks::get().openShop) open();
}

// ---- Ad panels ----------------------------------------------------------------------------------------

int ChessBoard::bannerLoadCount() { return s_bannerLoadCount; }
int ChessBoard::interstitialLoadCount() { return s_interstLoadCount; }

bool ChessBoard::onBannerShouldStartLoading(WebView*, const std::string&) {
    // The first load finds 0, raises the count to 1 and goes ahead. The next finds 1, is treated
    // as a click and is refused, so the banner keeps its own page.
    if (s_bannerLoadCount == 0) {
        log("setOnShouldStartLoading is go true");
        ++s_bannerLoadCount;
        return true;
    }
    // A later load is the player following a link in the banner: count it as a click instead.
    if (!m_tAdBannerInfo.empty()) {
        const int at = m_tAdBannerInfo.front().at;
        log("webview is go,nAt==%d", at);
        // Passed as Ended because _BannerClick ignores every other touch type.
        if (at != -1) _BannerClick(_webView, Widget::TouchEventType::Ended);
    }
    log("setOnShouldStartLoading is go false");
    return false;
}

bool ChessBoard::onInterstitialShouldStartLoading(WebView*, const std::string&) {
    // Only loads after the first can count as a click, and only while the stored entry is not the
    // empty one.
    if (s_interstLoadCount == 0) {
        log("_webViewInterst setOnShouldStartLoading is go true");
        ++s_interstLoadCount;
        return true;
    }
    if (m_tAdInterstInfo.at != -1) {
        if (const auto& click = PlayHooks::get().interstitialClick) click();
    }
    log("_webViewInterst setOnShouldStartLoading is go false");
    return true;
}

void ChessBoard::_BannerClick(Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::Ended) return;
    log("_BannerClick is go");
    // While an interstitial is up, the banner lies beneath it, so its clicks are ignored. Only the
    // first stored entry decides whether there is an ad to click.
    if (interstitialShowing_ || m_tAdBannerInfo.empty()) return;
    const int at = m_tAdBannerInfo.front().at;
    log("_BannerClick is go,nAt==%d", at);
    if (at == -1) return;
    if (const auto& click = PlayHooks::get().bannerClick) click();
}

void ChessBoard::_CloseInterst(Ref*, Widget::TouchEventType type) {
    if (type != Widget::TouchEventType::Ended) return;
    // The picture and the web view are hidden as well as the cover; left visible, the old one
    // would reappear when the cover is next shown for a different kind of ad.
    if (interstCover_) interstCover_->setVisible(false);
    if (interstPicture_) interstPicture_->setVisible(false);
    if (_webViewInterst) _webViewInterst->setVisible(false);
    // Clearing the flag brings the button handlers and banner clicks back to life, and the zeroed
    // count lets the next interstitial load its own page without being taken for a click.
    interstitialShowing_ = false;
    s_interstLoadCount = 0;
}
