#pragma once
// The loading screen: prepares the store (first-run values and conversions of older data), asks the
// host for its device information, shows the title for 0.2 s and hands over to the main menu without a
// transition. Shown once per run, right after launch.

#include "APLib/LiveInstance.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Layer.h"

namespace engine {
class Scene;
}  // namespace engine

class GameLogo : public engine::Layer, public LiveInstance<GameLogo> {
  public:
    // How long the title shows before the menu takes over.
    static constexpr float kHandOverDelay = 0.2f;

    static engine::Scene* createScene();
    static GameLogo* create();
    static GameLogo* getInstance();
    // The first-run initialisation of the store.
    static void initData();

    bool init() override;
    ~GameLogo() override;
    void replaceToMenu();

  private:
};
