#pragma once
// The home screen: title, coin balance, best score and world rank, new game (or the continue prompt
// when a saved game exists), stage select, sound, the daily reward, shooting stars and fireworks, and
// the back key that asks the host for its exit dialog. Built by init() in the order the player sees it;
// onEnter() runs the daily check and the fireworks each time the menu scene is entered. One menu exists
// at a time, reachable through getInstance() while it exists.

#include <string>

#include "APLib/LiveInstance.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
class Menu;
class MenuItem;
class Ref;
class Scene;
}  // namespace engine

class GameMenu : public engine::Layer, public LiveInstance<GameMenu> {
  public:
    // Tags others find the menu's children by.
    static constexpr int kButtonMenuTag = 0;
    static constexpr int kCommunityTag = 1;
    static constexpr int kNewsBadgeTag = 2;
    static constexpr int kCoinLabelTag = 3;
    static constexpr int kGiftPackEntryTag = 101;
    static constexpr int kGiftPackDialogTag = 102;
    // z-orders of what the menu opens on itself.
    static constexpr int kPromptZ = 2;
    static constexpr int kDailyZ = 3;
    static constexpr int kGiftPackZ = 4;
    static constexpr int kStageSelectZ = 100;
    static constexpr int kExchangeZ = 100;

    static constexpr float kShootingStarInterval = 2.0f;
    static constexpr float kStatusInterval = 0.2f;
    static constexpr float kFadeDuration = 0.2f;

    static engine::Scene* scene();
    static GameMenu* create();
    static GameMenu* getInstance();

    bool init() override;
    ~GameMenu() override;
    void onEnter() override;
    void onKeyReleased(engine::KeyCode key, engine::Event* event) override;

    // The coin pop-up for a change of the balance.
    void coinsBlink(int change);
    // Drops the gift-pack entry and an open gift-pack dialog once the pack has been bought.
    void removeBut();
    // Set again by the host when its exit dialog closed without leaving.
    void setBackArmed(bool armed) { backArmed_ = armed; }
    bool isBackArmed() const { return backArmed_; }

    // Handlers of the buttons.
    void _startHandle(engine::Ref* sender);
    void _selectHandle(engine::Ref* sender);
    void _moreHandle(engine::Ref* sender);
    void _soundHandle(engine::Ref* sender);
    void _leaderboardHandle(engine::Ref* sender);
    void _shopHandle(engine::Ref* sender);

    // Timed steps, public so tests can run them at a chosen moment.
    void _logicShow();
    void refreshStatus();
    void shootingStars();

  private:
    void buildScreen();
    void buildHiddenEntries(engine::Menu* menu);
    void startFireworks();
    void openContinuePrompt(const std::string& rightText);
    // A menubutton picture with a caption of the given size at its centre.
    engine::MenuItem* captionedButton(const std::string& normal, const std::string& disabled,
                                      const std::string& textKey, void (GameMenu::*handler)(engine::Ref*));

    bool backArmed_ = false;
    engine::Menu* buttonMenu_ = nullptr;
    engine::Label* coinLabel_ = nullptr;
};
