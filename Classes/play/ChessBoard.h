#pragma once
// The play scene's main layer. It holds the stage, the score and the target, shows the buttons
// around the board, turns touches on the board into grid points for the turn driver, locks and
// unlocks the board, counts the displayed score up to the real one, starts stages and reacts to their
// end, prices the props and the replay, saves the game, and hosts the ad panels the ad feed fills.
// update() runs every frame while the layer is in the running scene; onEnter() registers the touch
// listener. One exists at a time, reachable through getInstance() while it exists.

#include <string>
#include <vector>

#include "APLib/LiveInstance.h"
#include "board/GridPoint.h"
#include "board/TurnHost.h"
#include "engine/scene/Layer.h"
#include "engine/ui/Widget.h"
#include "play/AdInfo.h"
#include "play/PlayTables.h"

namespace engine {
class EventListenerKeyboard;
class EventListenerTouchOneByOne;
class LayerColor;
class Menu;
class MenuItem;
class Scene;
class Sprite;
class WebView;
}  // namespace engine

class ChessCore;
class EffectManager;
class BoardTopBar;

class ChessBoard : public engine::Layer, public TurnHost, public LiveInstance<ChessBoard> {
  public:
    // Start modes of startGame; any n >= kStartAtStage starts at stage n.
    static constexpr int kContinue = 0;
    static constexpr int kNewGame = 1;
    static constexpr int kStartAtStage = 2;

    // Tags and z-orders others find the scene's nodes by.
    static constexpr int kMenuTag = 5;
    static constexpr int kMagicTag = 1;
    static constexpr int kShuffleTag = 2;
    static constexpr int kShopTag = 3;
    static constexpr int kCommunityTag = 5;
    static constexpr int kNewsDotTag = 250;
    static constexpr int kBannerPictureTag = 9999;
    static constexpr int kDialogZ = 5;
    static constexpr int kResultZ = 10;
    static constexpr int kPropsBarZ = 11;

    // Board geometry: 64-point cells, the board's bottom edge 100 points up, centred by the margin.
    static constexpr float kCellSize = 64;
    static constexpr float kBoardBottom = 100;
    // The grid point under a design point; points off the board give coordinates outside 0..9.
    static GridPoint gridPointAt(const engine::Vec2& point);

    static engine::Scene* createScene(int mode);
    static ChessBoard* create();
    static ChessBoard* getInstance();
    bool init() override;
    ~ChessBoard() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    // Stages.
    void startGame(int mode);
    void succGameHandle() override;
    void failGameHandle() override;
    void saveData();
    void saveExit();
    void lostGame();
    void replayHander();
    int getReplayCoins();
    void getRateCoins();

    // Score and lock, used by the turn driver and the dialogs.
    void setCurrentScore(int score) override;
    int getCurrentScore() const override { return currentScore_; }
    void setLabelScore(int score) override;
    int getLabelScore() const override { return labelScore_; }
    // The end-of-stage bonus already in the current score but not yet shown.
    void setPendingBonus(int bonus) override { pendingBonus_ = bonus; }
    int getPendingBonus() const override { return pendingBonus_; }
    void setBonusScore(int bonus) { setPendingBonus(bonus); }
    int getBonusScore() const { return getPendingBonus(); }
    void setCurrentStage(int stage) override { currentStage_ = stage; }
    void setCurrentStage();
    int getCurrentStage() const override { return currentStage_; }
    int getCurrentTarget() const { return currentTarget_; }
    int getTargetScore(int stage) const { return play::targetScore(stage); }
    int getLastScore() const { return lastScore_; }
    bool checkComplete() const override { return currentScore_ >= currentTarget_; }
    void updateLastScore() override { lastScore_ = currentScore_; }
    void openScoreLock() { scoreLocked_ = false; }
    bool isScoreLocked() const { return scoreLocked_; }
    void toLock() override;
    void unLock() override;
    // The lesson of a stage, through the tutorial hooks.
    void startTutorial(int stage) override;
    void createTutorialController(int stage) override;
    bool isBoardTouchEnabled() const { return boardTouchEnabled_; }
    void coinsBlink(int change);

    // Buttons.
    void pauseHandle();
    void ktplayHandle();
    void _magicHander();
    void _rearrHander();
    void shopHandle();

    // Ad panels, filled by the ad feed.
    bool onBannerShouldStartLoading(engine::WebView* sender, const std::string& url);
    bool onInterstitialShouldStartLoading(engine::WebView* sender, const std::string& url);
    void _BannerClick(engine::Ref* sender, engine::Widget::TouchEventType type);
    void _CloseInterst(engine::Ref* sender, engine::Widget::TouchEventType type);
    void setBannerInUse(bool inUse) { bannerInUse_ = inUse; }
    bool isBannerInUse() const { return bannerInUse_; }
    void setInterstitialShowing(bool showing) { interstitialShowing_ = showing; }
    bool isInterstitialShowing() const { return interstitialShowing_; }
    std::vector<tAdInfo> m_tAdBannerInfo;
    tAdInfo m_tAdInterstInfo;
    // Which banner entry is shown and the display-report group counter; kept here for the ad feed.
    int m_nBannerIndex = 0;
    int m_nReportGroup = 0;
    engine::Sprite* getBannerPicture() const { return bannerPicture_; }
    engine::LayerColor* getBannerBacking() const { return bannerBacking_; }
    engine::WebView* getBannerWebView() const { return _webView; }
    engine::LayerColor* getInterstitialCover() const { return interstCover_; }
    engine::Sprite* getInterstitialPicture() const { return interstPicture_; }
    engine::WebView* getInterstitialWebView() const { return _webViewInterst; }
    // Loads of the banner and interstitial web views since their last reset (shared by the process).
    static int bannerLoadCount();
    static int interstitialLoadCount();

    int getBannerRefreshCounter() const { return bannerRefreshCounter_; }
    engine::Menu* getButtonMenu() const { return menu_; }

  private:
    bool onTouchBegan(const engine::Vec2& point);
    void onTouchEnded();
    void buildButtons();
    void buildAdNodes();
    void askForBannerIfOpen();
    void updateBannerRefresh();
    void updateScoreCounting(bool& stop);
    void updateCommunityButton();

    int currentStage_ = 1;
    int currentTarget_ = 0;
    int currentScore_ = 0;
    int labelScore_ = 0;
    int lastScore_ = 0;
    int pendingBonus_ = 0;
    bool scoreLocked_ = false;
    bool boardTouchEnabled_ = false;
    play::ReplayPricing replayPricing_;
    int bannerRefreshCounter_ = 0;
    bool bannerInUse_ = false;
    bool interstitialShowing_ = false;
    bool touchBeganOnInterstitial_ = false;

    // Children of this layer (or of the cover), kept for direct access.
    ChessCore* core_ = nullptr;
    EffectManager* effects_ = nullptr;
    BoardTopBar* topBar_ = nullptr;
    engine::Menu* menu_ = nullptr;
    engine::MenuItem* communityButton_ = nullptr;
    engine::Sprite* newsDot_ = nullptr;
    engine::Sprite* bannerPicture_ = nullptr;
    engine::LayerColor* bannerBacking_ = nullptr;
    engine::WebView* _webView = nullptr;
    engine::LayerColor* interstCover_ = nullptr;
    engine::Sprite* interstPicture_ = nullptr;
    engine::WebView* _webViewInterst = nullptr;
    engine::EventListenerTouchOneByOne* touchListener_ = nullptr;
    engine::EventListenerKeyboard* keyListener_ = nullptr;
};
