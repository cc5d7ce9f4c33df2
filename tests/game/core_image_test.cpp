// Tile animations under a fixed step: where the pictures are and when, and the durations the turn
// driver waits for.

#include <gtest/gtest.h>

#include <algorithm>

#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "board/CoreImage.h"
#include "engine/actions/Actions.h"
#include "game/support/TurnFixture.h"
#include "play/ChessBoard.h"

namespace {

class CoreImageTest : public game::testing::TurnTest {
  protected:
    // The all-dot layout leaves the whole ten by ten board empty, so the only tiles are those a
    // test creates.
    void SetUp() override {
        TurnTest::SetUp();
        buildPlay();
        lay({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
             "..........", "..........", ".........."});
    }

    // Moves the tile at `from` into the empty cell `to` the way the rules do.
    ChessNode* moveTile(GridPoint from, GridPoint to, int color) {
        // The swap hands the tile over to `to` while its picture is still drawn at `from`. That
        // gap is what the animations under test have to close.
        cell(from.x, from.y)->createChess(color, from);
        cell(to.x, to.y)->swapChessInfo(cell(from.x, from.y));
        return cell(to.x, to.y);
    }

    CoreImage image;
};

TEST_F(CoreImageTest, FallHopsDropsAndBouncesOntoItsCell) {
    ChessNode* target = moveTile({4, 3}, {4, 0}, 2);
    ChessFather* picture = target->getChessImage();
    const engine::Vec2 start = picture->getPosition();
    // Three rows give 0.29 + 3 × 0.02 = 0.35 s, or 21 steps of 1/60 s, the step at which the
    // picture must be exactly on its cell.
    EXPECT_NEAR(image.moveDownAction(target, 0, 1), 0.35f, 1e-6) << "0.29 s + 0.02 s per row";
    step(3);
    EXPECT_GT(picture->getPosition().y, start.y) << "the hop goes up first";
    step(17);  // 0.333 s
    EXPECT_LT(picture->getPosition().y, target->getPos().y) << "the bounce comes up from below";
    step(1);  // 0.35 s
    EXPECT_EQ(picture->getPosition(), target->getPos());
}

TEST_F(CoreImageTest, SlideOvershootsLeftThenSettles) {
    ChessNode* target = moveTile({3, 5}, {1, 5}, 4);
    ChessFather* picture = target->getChessImage();
    // Two columns return 0.12 s, slightly less than the 0.13 s the slide and overshoot take, so
    // the picture settles just after the reported time.
    EXPECT_NEAR(image.moveLeftAction(target, 0, 1), 0.12f, 1e-6) << "0.06 s per column";
    float leftmost = picture->getPosition().x;
    for (int f = 0; f < 8; ++f) {  // 0.133 s: slide of 0.08 s, overshoot of 0.05 s
        step();
        leftmost = std::min(leftmost, picture->getPosition().x);
    }
    // The overshoot is 4 points; the tolerance is there because positions are sampled once per
    // step and may miss the extreme.
    EXPECT_NEAR(leftmost, target->getPos().x - 4, 0.3f);
    EXPECT_EQ(picture->getPosition(), target->getPos());
}

TEST_F(CoreImageTest, ShuffleMovesStartOneHundredthApart) {
    ChessNode* target = moveTile({9, 9}, {0, 0}, 1);
    ChessFather* picture = target->getChessImage();
    picture->setScale(0.5f);
    picture->runAction(engine::ScaleTo::create(5, 2));  // a running pulse is stopped
    // Index 99 is the 100th tile: 100 × 0.01 s of waiting plus 0.8 s of moving gives 1.8 s.
    EXPECT_NEAR(image.rearrangeAction(target, 99, 100, 100), 1.8f, 1e-6);
    const engine::Vec2 start = picture->getPosition();
    advance(1.0);
    EXPECT_EQ(picture->getPosition(), start) << "the 100th tile waits 1.0 s";
    step();
    EXPECT_NE(picture->getPosition(), start);
    advance(0.8);
    EXPECT_EQ(picture->getPosition(), target->getPos());
    // Had the pulse kept running, the scale would now be about 1.045, so this also proves it was
    // stopped.
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
}

TEST_F(CoreImageTest, PopInWaitsAWholeTenthAndEndsAtFullSize) {
    cell(2, 2)->createChess(3, {2, 2});
    ChessFather* picture = cell(2, 2)->getChessImage();
    image.InitAction(picture);
    // No step has run yet, so the call itself must set the starting opacity and scale.
    EXPECT_EQ(picture->getOpacity(), 0);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 0.3f);
    advance(0.7);
    EXPECT_EQ(picture->getOpacity(), 255);
    EXPECT_FLOAT_EQ(picture->getScaleX(), 1.0f);
}

}  // namespace
