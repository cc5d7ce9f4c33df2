#pragma once
// The numbers a turn scores by: points for a removal and for each of its tiles, and the
// end-of-stage bonus with its count-down. The play scene's other tables (targets, prices, timings)
// live in play/PlayTables.h, which also offers these under play::.

namespace board {

// Points for removing n tiles at once, and for the tile with index i of that group.
constexpr int groupScore(int n) { return 5 * n * n; }
constexpr int tileScore(int i) { return 10 * i + 5; }

inline constexpr int kFullBonus = 2000;
inline constexpr int kBonusPerLeftoverSquared = 20;
// With this many tiles left or more there is no bonus; the count-down stops here too.
inline constexpr int kNoBonusLeftovers = 10;
// Seconds between two leftover tiles of the count-down.
inline constexpr float kLeftoverStepDelay = 0.2f;

// The count-down figure after k leftover tiles have gone.
constexpr int bonusFigure(int k) { return kFullBonus - kBonusPerLeftoverSquared * k * k; }
// The removal size the turn driver reports to the praise for "target reached".
inline constexpr int kTargetReachedSize = -1;

// The bonus for r tiles left on the board.
constexpr int stageBonus(int leftovers) { return leftovers < kNoBonusLeftovers ? bonusFigure(leftovers) : 0; }

// The last stage whose target fits in an int (checked beside the target table). Stage numbers from
// the store, the command line or a stage pass are held to 1..kMaxStage; there is no stage beyond it.
inline constexpr int kMaxStage = 466859;
constexpr int clampStage(long long stage) {
    return stage < 1 ? 1 : stage > kMaxStage ? kMaxStage : static_cast<int>(stage);
}

}  // namespace board
