#pragma once
// The numbers of the play scene in one place: stage targets, replay prices, prop prices, the
// score-counting steps, praise thresholds, and the timings of the score and stage effects. A change
// to the game's balance is an edit here or, for the points of a turn and the end-of-stage bonus, in
// board/ScoreRules.h, and nowhere else.

#include <array>

#include "board/ScoreRules.h"

namespace play {

// ---- Stages --------------------------------------------------------------------------------------

// Target scores of stages 1..30; later stages follow targetScore().
inline constexpr std::array<int, 30> kStageTargets = {
    1000,  2500,  4000,  5500,  7500,  9000,  11000, 13500, 16500, 20500, 24000, 26500, 29000, 31500, 35500,
    39000, 41500, 44000, 46500, 50500, 54000, 56500, 59000, 61500, 65500, 69000, 71500, 74000, 76500, 80500,
};
// Beyond the table each stage adds a fixed step, and every fifth stage an extra half thousand;
// from stage 51 the step grows.
inline constexpr int kTargetStepTo50 = 4000;
inline constexpr int kTargetStepFrom51 = 4500;
inline constexpr int kTargetGainUpTo50 = 82000;  // what stages 31..50 add on top of stage 30
inline constexpr int kTargetEveryFifthExtra = 500;

// The formula's target of stage s >= 1, wide enough for any int stage.
constexpr long long wideTargetScore(long long stage) {
    if (stage < 1) stage = 1;
    const long long last = kStageTargets.back();
    if (stage <= static_cast<long long>(kStageTargets.size())) return kStageTargets[stage - 1];
    if (stage <= 50) {
        const long long n = stage - 30;
        return last + kTargetStepTo50 * n + kTargetEveryFifthExtra * (n / 5);
    }
    const long long n = stage - 50;
    return last + kTargetGainUpTo50 + kTargetStepFrom51 * n + kTargetEveryFifthExtra * (n / 5);
}

static_assert(wideTargetScore(board::kMaxStage) <= 2147483647LL &&
              wideTargetScore(board::kMaxStage + 1LL) > 2147483647LL);
using board::clampStage;
using board::kMaxStage;

// Target of stage s; stages below 1 count as stage 1, stages past kMaxStage as kMaxStage.
constexpr int targetScore(int stage) { return static_cast<int>(wideTargetScore(clampStage(stage))); }

// ---- Score and end of stage ----------------------------------------------------------------------

// The turn's own numbers live beside the turn driver; the play scene reads them under these names.
using board::bonusFigure;
using board::groupScore;
using board::kBonusPerLeftoverSquared;
using board::kFullBonus;
using board::kLeftoverStepDelay;
using board::kNoBonusLeftovers;
using board::stageBonus;
using board::tileScore;

// How far the displayed score climbs in one frame when it is `gap` points behind.
struct CountStep {
    int above;
    int step;
};
inline constexpr std::array<CountStep, 4> kCountSteps = {{{6000, 500}, {2200, 200}, {300, 50}, {80, 5}}};
constexpr int countingStep(int gap) {
    for (const CountStep& s : kCountSteps) {
        if (gap > s.above) return s.step;
    }
    return 1;
}

// ---- Prices -----------------------------------------------------------------------------------------

inline constexpr int kShufflePrice = 1;
inline constexpr int kRecolourPrice = 1;
inline constexpr int kRateReward = 10;
inline constexpr float kRateRewardDelay = 1.0f;
inline constexpr int kFirstReplayPrice = 5;
inline constexpr int kReplayPriceRise = 1;

// The replay price offered each time the fail dialog opens: the first failure of a stage costs the
// base price, each further failure of the same stage one coin more.
struct ReplayPricing {
    int price = kFirstReplayPrice;
    int stage = 0;  // the stage the price was last handed out for

    int offer(int currentStage) {
        if (stage == currentStage) {
            price += kReplayPriceRise;
        } else {
            stage = currentStage;
            price = kFirstReplayPrice;
        }
        return price;
    }
};

// ---- Praise -----------------------------------------------------------------------------------------

inline constexpr int kPraiseNone = 0;
inline constexpr int kPraiseGood = 1;     // 8 or 9 tiles
inline constexpr int kPraiseGreat = 2;    // 10 or 11 tiles
inline constexpr int kPraiseSuper = 3;    // 12 or more tiles; also earns the coin star
inline constexpr int kPraiseTarget = 10;  // the stage's target reached
using board::kTargetReachedSize;
inline constexpr int kCoinStarGroup = 12;

constexpr int praiseKindFor(int removed) {
    if (removed == kTargetReachedSize) return kPraiseTarget;
    if (removed >= kCoinStarGroup) return kPraiseSuper;
    if (removed >= 10) return kPraiseGreat;
    if (removed >= 8) return kPraiseGood;
    return kPraiseNone;
}

// ---- Effect timings (seconds) -------------------------------------------------------------------------

namespace timing {
// Flying tile score: base durations plus a share per row between the tile and the board's top.
inline constexpr float kFlyMove = 0.6f;
inline constexpr float kFlyScale = 0.4f;
inline constexpr float kFlyPerRow = 0.05f;
inline constexpr float kFlyFade = 0.01f;
inline constexpr float kFlyEaseRate = 2.0f;
inline constexpr float kBoardTopForRows = 740.0f;

// Big score of a whole removal.
inline constexpr float kBigFadeIn = 0.05f;
inline constexpr float kBigRise = 0.12f;
inline constexpr float kBigRiseBy = 100.0f;
inline constexpr float kBigGrow = 0.07f;
inline constexpr float kBigDrift = 1.2f;
inline constexpr float kBigDriftBy = 40.0f;
inline constexpr float kBigFadeOut = 0.4f;

// Praise pictures.
inline constexpr float kPraiseShrink = 0.2f;
inline constexpr float kPraiseBlink = 0.7f;
inline constexpr int kPraiseBlinks = 3;
inline constexpr float kPraiseHold = 0.5f;
inline constexpr float kPraiseFade = 0.3f;
inline constexpr float kTargetMarkMove = 0.7f;
inline constexpr float kTargetMarkScale = 0.65f;
// The size the target mark keeps in its corner: at 0.3 its words were 12 points high.
inline constexpr float kTargetMarkEndScale = 0.5f;

// Coin star.
inline constexpr float kStarWait = 0.1f;
inline constexpr float kStarShrink = 0.8f;
inline constexpr float kStarFade = 0.01f;

// Stage banner: the stage text leaves before the target text; the callback runs when the target
// text has left (0.5 + 1.3 + 0.4 = 2.2 s).
inline constexpr float kBannerIn = 0.5f;
inline constexpr float kBannerStageHold = 1.0f;
inline constexpr float kBannerTargetHold = 1.3f;
inline constexpr float kBannerOut = 0.4f;

// End-of-stage bonus flight.
inline constexpr float kBonusBlink = 0.2f;
inline constexpr int kBonusBlinks = 2;
inline constexpr float kBonusFly = 0.6f;
inline constexpr float kBonusFade = 0.01f;

// Props panel slides.
inline constexpr float kPanelIn = 0.3f;
inline constexpr float kPanelOut = 0.5f;
inline constexpr float kPanelSlide = 200.0f;
inline constexpr float kShopPulse = 0.2f;

// Leaving to the main menu.
inline constexpr float kExitDelay = 0.6f;
inline constexpr float kExitFade = 0.2f;
}  // namespace timing

// Frames between two banner refreshes (the refresh happens when the counter exceeds this).
inline constexpr int kBannerRefreshFrames = 1000;

}  // namespace play
