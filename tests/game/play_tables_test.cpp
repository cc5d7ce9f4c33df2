// The stage, bonus, price and counting rules of the play scene.
#include <gtest/gtest.h>

#include "play/PlayTables.h"

namespace {

TEST(PlayTables, StageTargetsFollowTableThenFormula) {
    struct Case {
        int stage, target;
    } cases[] = {{1, 1000},    {2, 2500},    {30, 80500},  {31, 84500},  {35, 101000},
                 {36, 105000}, {50, 162500}, {51, 167000}, {55, 185500}, {0, 1000}};
    for (const Case& c : cases) EXPECT_EQ(play::targetScore(c.stage), c.target) << "stage " << c.stage;
}

// Every stage a player can be given has an exact target that fits in an int; past the last such
// stage (from the store, the command line or a pass) the stage is held there.
TEST(PlayTables, StagesAreHeldWhereTheTargetStillFits) {
    EXPECT_EQ(play::targetScore(play::kMaxStage), play::wideTargetScore(play::kMaxStage));
    EXPECT_GT(play::targetScore(play::kMaxStage), play::targetScore(play::kMaxStage - 1));
    for (int stage : {play::kMaxStage + 1, 500000, 2147483647}) {
        EXPECT_EQ(play::clampStage(stage), play::kMaxStage) << stage;
        EXPECT_EQ(play::targetScore(stage), play::targetScore(play::kMaxStage)) << stage;
    }
    EXPECT_EQ(play::clampStage(-5), 1);
}

TEST(PlayTables, TargetsGrowWithEveryStage) {
    for (int s = 1; s < 200; ++s) EXPECT_LT(play::targetScore(s), play::targetScore(s + 1)) << s;
}

TEST(PlayTables, BonusShrinksWithLeftoversAndStopsAtTen) {
    struct Case {
        int left, bonus;
    } cases[] = {{0, 2000}, {1, 1980}, {9, 380}, {10, 0}, {13, 0}, {100, 0}};
    for (const Case& c : cases) EXPECT_EQ(play::stageBonus(c.left), c.bonus) << c.left << " left";
}

TEST(PlayTables, ReplayPriceRisesPerFailureOfTheSameStage) {
    play::ReplayPricing pricing;
    EXPECT_EQ(pricing.offer(4), 5);
    EXPECT_EQ(pricing.offer(4), 6);
    EXPECT_EQ(pricing.offer(4), 7);
    EXPECT_EQ(pricing.offer(5), 5);
    EXPECT_EQ(pricing.offer(5), 6);
}

TEST(PlayTables, PraiseKindsBySize) {
    struct Case {
        int removed, kind;
    } cases[] = {{-1, 10}, {2, 0}, {7, 0}, {8, 1}, {9, 1}, {10, 2}, {11, 2}, {12, 3}, {100, 3}};
    for (const Case& c : cases) EXPECT_EQ(play::praiseKindFor(c.removed), c.kind) << c.removed;
}

}  // namespace
