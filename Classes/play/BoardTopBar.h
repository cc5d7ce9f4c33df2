#pragma once
// The score bar above the board: stage number, target score, displayed score and coins. It shows
// only what the play scene hands it and keeps no values of its own.

#include "APLib/LiveInstance.h"
#include "engine/scene/Layer.h"

namespace engine {
class Label;
}

class BoardTopBar : public engine::Layer, public LiveInstance<BoardTopBar> {
  public:
    static constexpr int kScoreTag = 1;
    static constexpr int kTargetTag = 3;
    static constexpr int kStageTag = 4;
    static constexpr int kCoinsTag = 7;

    static BoardTopBar* create();
    static BoardTopBar* getInstance();
    bool init() override;
    ~BoardTopBar() override;

    void setShowScore(int score);
    void setTargetScore(int target);
    void setStage(int stage);
    // Called every frame by the play scene with the current coin count.
    void setCoins(int coins);

  private:
    void setNumber(int tag, int value);
};
