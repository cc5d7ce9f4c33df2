#pragma once
// The cross-promotion icon: a transparent full-screen layer that a screen adds to itself. It asks the
// client for a recommended game, polls every 0.1 s until both of its pictures are on disk, then shows
// the game's icon pulsing at the position the screen chose (only while the online switch "recommend"
// reads 1). Pictures that have not arrived after 10 s make it move on to the next game. Tapping the
// icon opens the popup (RecommendLayer); closing the popup moves to the next game.

#include "engine/base/Types.h"
#include "engine/scene/Layer.h"
#include "online/MoreGameInfo.h"

class RecommendGame : public engine::Layer {
  public:
    static constexpr int kIconTag = 75;
    static constexpr int kIconZ = 1;
    static constexpr int kPopupZ = 5;
    static constexpr float kTickInterval = 0.1f;
    static constexpr int kTicksPerGame = 100;  // 10 s
    static constexpr float kIconScale = 0.75f;
    static constexpr float kIconPulseScale = 0.85f;
    static constexpr float kIconGrowTime = 1.5f;
    static constexpr float kIconShrinkTime = 1.0f;

    static RecommendGame* create(const engine::Vec2& iconPosition);
    // Connects the screens' cross-promotion slot (main menu, fail dialog) to this view.
    static void installScreenHook();

    // Takes the next game from the client and starts polling for its pictures.
    void showGame();
    // The game being shown, or none (also when the client it came from is gone).
    const tagMOREGAMEINFO* getCurrentGame() const;
    int getTickCount() const { return ticks_; }

  private:
    bool init(const engine::Vec2& iconPosition);
    void tick();
    void showIconButton();
    void iconHandler();

    const tagMOREGAMEINFO* current_ = nullptr;  // an entry of the client's game map, which keeps entries
    unsigned clientGeneration_ = 0;             // the client instance current_ belongs to
    int ticks_ = 0;
    engine::Vec2 iconPosition_;
};
