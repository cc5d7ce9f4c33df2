#pragma once
// What the turn driver (ChessCore) asks of the scene it plays in, and the effects its steps trigger.
// The play scene and its effects layer implement these and hand themselves to the driver when the
// scene is built; a driver without them still runs its rules and timings, and only skips the
// scoring, the stage result and the effects.

#include <functional>

#include "engine/base/Types.h"

class TurnHost {
  public:
    // The board takes no taps while locked.
    virtual void toLock() = 0;
    virtual void unLock() = 0;

    virtual int getCurrentScore() const = 0;
    virtual void setCurrentScore(int score) = 0;
    // The score the score bar shows; it catches up with the current score.
    virtual int getLabelScore() const = 0;
    virtual void setLabelScore(int score) = 0;
    // The end-of-stage bonus already in the current score but not yet shown.
    virtual int getPendingBonus() const = 0;
    virtual void setPendingBonus(int bonus) = 0;
    virtual int getCurrentStage() const = 0;
    virtual void setCurrentStage(int stage) = 0;
    // The current score has reached the stage's target.
    virtual bool checkComplete() const = 0;
    // Remembers the current score as the one the next stage starts from.
    virtual void updateLastScore() = 0;

    virtual void succGameHandle() = 0;
    virtual void failGameHandle() = 0;

    // Loads the stage's lesson and shows it on this scene.
    virtual void startTutorial(int stage) = 0;
    virtual void createTutorialController(int stage) = 0;

  protected:
    ~TurnHost() = default;
};

class TurnEffects {
  public:
    // The burst of a removed tile, tinted by its colour index.
    virtual void particleRemove(const engine::Vec2& position, int color) = 0;
    // The score of one tile flying to the score bar.
    virtual void scoreAnimate(const engine::Vec2& position, int points) = 0;
    // The score of the whole removal, rising from its last tile.
    virtual void bigScoreJump(const engine::Vec2& position, int points) = 0;
    // Praise for a removal of `removed` tiles, or for the target when it is -1.
    virtual void fontParticle(int removed) = 0;
    // The stage and target banner; `callback` runs when it has left.
    virtual void startLabelPart(std::function<void()> callback, int stage, int target) = 0;
    virtual void endGameLabel(int leftovers) = 0;
    virtual void updateLabel(int bonus) = 0;
    // The bonus figure flies to the score, then `callback` runs.
    virtual void endLabelPart(std::function<void()> callback) = 0;
    virtual void cleanLayer() = 0;

  protected:
    ~TurnEffects() = default;
};
