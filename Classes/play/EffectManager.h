#pragma once
// The play scene's effects layer, above the board: tile bursts, the flying score of each removed
// tile, the big score of a removal, the praise pictures (queued so they never overlap), the coin
// star of a removal of twelve or more, the stage banner and the end-of-stage texts with the bonus
// figure. It only draws; the scores themselves live in ChessBoard. One per play scene, reachable
// through getInstance() while it exists.

#include <deque>
#include <functional>

#include "APLib/LiveInstance.h"
#include "board/TurnHost.h"
#include "engine/scene/Layer.h"

class EffectManager : public engine::Layer, public TurnEffects, public LiveInstance<EffectManager> {
  public:
    // Tags of the end-of-stage texts on this layer.
    static constexpr int kRemainTag = 12;
    static constexpr int kBonusCaptionTag = 13;
    static constexpr int kBonusFigureTag = 14;

    static EffectManager* create();
    static EffectManager* getInstance();
    bool init() override;
    ~EffectManager() override;

    // The burst of a removed tile, tinted by its colour index.
    void particleRemove(const engine::Vec2& position, int color) override;
    // The stage-clear moment: a burst in each tile colour across the top of the board, all at once,
    // so the next stage starts exactly when it would without it.
    void stageClear();
    // The score of one tile flying up to the score bar; opens the score counting when it lands.
    void scoreAnimate(const engine::Vec2& position, int points) override;
    // The score of the whole removal, rising from its last tile.
    void bigScoreJump(const engine::Vec2& position, int points) override;
    // Queues the praise for a removal of `removed` tiles, or for the target when it is -1.
    void fontParticle(int removed) override;
    // Shows the next queued praise, or ends the queue.
    void showBigFontPart();
    // The "+1" star that grants a coin for a removal of twelve or more.
    void showStarAddPart();
    // The stage and target banner; `callback` runs when it has left (2.2 s).
    void startLabelPart(std::function<void()> callback, int stage, int target) override;
    void endGameLabel(int leftovers) override;
    void updateLabel(int bonus) override;
    // The bonus figure blinks and flies to the score, then `callback` runs.
    void endLabelPart(std::function<void()> callback) override;
    // Removes every child and ends the praise queue of the stage that is over.
    void cleanLayer() override;
    void removeSelf(engine::Node* node);

    const std::deque<int>& praiseQueue() const { return praiseQueue_; }
    bool isPraiseShowing() const { return praiseShowing_; }

  private:
    void grantStarCoins(int count);

    std::deque<int> praiseQueue_;
    int pendingStarCoins_ = 0;  // stars on their way whose coin is not granted yet
    bool praiseShowing_ = false;
};
