#pragma once
// The timed animations of single tiles: pop-in when dealt, the delayed removal of each tile of a
// group with its flying score, the fall with a hop and a bounce, the slide left with an overshoot,
// and the move of a shuffled tile. Stateless; the turn driver owns one and waits for the returned
// durations instead of counting completions.

#include <functional>
#include <utility>

#include "engine/base/Types.h"

class ChessFather;
class ChessNode;

class CoreImage {
  public:
    // What a removal reports as its tiles go: each tile's flying score, and after the last tile the
    // whole group's score (the driver then settles the board). Copied into each removal's actions,
    // so they must not point at a driver that may be gone by then.
    struct RemovalSteps {
        std::function<void(const engine::Vec2& from, int points)> tileGone;
        std::function<void(const engine::Vec2& from, int total)> groupGone;
    };
    void setRemovalSteps(RemovalSteps steps) { steps_ = std::move(steps); }

    // Delay before tile i of a removal goes: the steps shrink from 0.1 s towards 0.04 s, then stay.
    static float removeDelay(int i);

    void InitAction(ChessFather* picture);
    // Runs on the cell, so it outlives the picture it removes. The last tile starts the settling.
    void cleanAction(ChessNode* cell, int index, int count);
    float moveDownAction(ChessNode* cell, int index, int count);
    float moveLeftAction(ChessNode* cell, int index, int count);
    // k is the tile's place in the shuffle list counted from 1; each tile starts 0.01 s after the
    // one before.
    float rearrangeAction(ChessNode* cell, int index, int count, int k);

  private:
    RemovalSteps steps_;
};
