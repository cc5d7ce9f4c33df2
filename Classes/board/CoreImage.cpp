/*
 * Turns board changes into engine actions on tile pictures and computes how long the driver should
 * wait from the same constants. Falls and slides run from where the picture stands now to its
 * cell's position, so a picture must already belong to its new cell when they are called. Removals
 * run on the cell instead and report through the callbacks in steps_, which are copied while the
 * action is built; setRemovalSteps therefore has to come before cleanAction.
 */
#include "board/CoreImage.h"

#include <cmath>

#include "board/BoardGeometry.h"
#include "board/ChessFather.h"
#include "board/ChessNode.h"
#include "board/ScoreRules.h"
#include "engine/actions/Actions.h"
#include "engine/base/Random.h"

namespace {

// Pop-in.
constexpr float kPopInFromScale = 0.3f;
constexpr int kPopDelaySteps = 5;
constexpr float kPopDelayStep = 0.1f;
constexpr float kPopFadeIn = 0.05f;
constexpr float kPopGrowTime = 0.2f;
constexpr float kPopGrowScale = 1.1f;
constexpr float kPopSettleTime = 0.05f;

// Removal delays: 0.1 i - 0.001 i^2 up to the knee, then a fixed step.
constexpr int kRemoveKnee = 30;
// The quadratic's own steps shrink from 0.099 s to 0.041 s at the knee, so the fixed 0.04 s step
// continues them smoothly. Without the knee the delay would start to fall after i = 50.
constexpr float kRemoveLinear = 0.1f;
constexpr float kRemoveQuadratic = 0.001f;
constexpr float kRemoveLateStep = 0.04f;

// Fall.
constexpr float kCell = 64;
constexpr float kBoardBottom = 100;
constexpr float kHopHeight = 18;
constexpr float kHopTime = 0.1f;
constexpr float kBounceHeight = 6;
constexpr float kBounceTime = 0.05f;
constexpr float kFallBaseTime = 0.14f;
constexpr float kFallPerRow = 0.02f;

// Slide left.
constexpr float kSlidePerColumn = 0.04f;
constexpr float kOvershoot = 4;
constexpr float kOvershootTime = 0.05f;
// A separate rate, not the sum of the two slide moves: changing the slide or overshoot times does
// not change what the driver is told.
constexpr float kSlideReportPerColumn = 0.06f;

// Shuffle.
constexpr float kShuffleStagger = 0.01f;
constexpr float kShuffleMoveTime = 0.8f;
constexpr float kShuffleGrowTime = 0.75f;
constexpr float kShuffleGrowScale = 1.4f;
constexpr float kShuffleSettleTime = 0.05f;

// Floor keeps points below the board out of row 0: y = 99 gives -1, where a plain cast would give
// 0.
int rowAt(float y) { return static_cast<int>(std::floor((y - kBoardBottom) / kCell)); }
int columnAt(float x) {
    return static_cast<int>(std::floor((x - static_cast<float>(board::boardMargin())) / kCell));
}

}  // namespace

using namespace engine;

float CoreImage::removeDelay(int i) {
    if (i <= kRemoveKnee) {
        const float f = static_cast<float>(i);
        return kRemoveLinear * f - kRemoveQuadratic * f * f;
    }
    // Recurses once, for the 2.1 s reached at the knee; tile 40 goes at 2.1 + 10 * 0.04 = 2.5 s.
    return removeDelay(kRemoveKnee) + kRemoveLateStep * static_cast<float>(i - kRemoveKnee);
}

void CoreImage::InitAction(ChessFather* picture) {
    if (picture == nullptr) return;
    picture->setOpacity(0);
    picture->setScale(kPopInFromScale);
    // The remainder is at most 4, so a tile waits no longer than 0.4 s and the dealt tiles pop in
    // scattered.
    const float wait = static_cast<float>(Random::next() % kPopDelaySteps) * kPopDelayStep;
    picture->runAction(Sequence::create(DelayTime::create(wait), FadeIn::create(kPopFadeIn),
                                        ScaleTo::create(kPopGrowTime, kPopGrowScale),
                                        ScaleTo::create(kPopSettleTime, 1.0f)));
}

void CoreImage::cleanAction(ChessNode* cell, int index, int count) {
    if (cell == nullptr) return;
    // Read now because the picture is gone by the time the callbacks need the position.
    const Vec2 from = cell->getChessImage() ? cell->getChessImage()->getPosition() : cell->getPos();
    // Tile scores add up to the group score: three tiles give 5 + 15 + 25 = 45 = 5 * 3 * 3.
    const int points = board::tileScore(index);
    const bool last = index == count - 1;
    const int total = board::groupScore(count);
    // Delays grow with the index, so the last tile goes last, and its group report follows its own
    // tile report. The callbacks are tested first because calling an empty std::function throws.
    cell->runAction(Sequence::create(DelayTime::create(removeDelay(index)),
                                     CallFunc::create([cell] { cell->removeImage(true); }),
                                     CallFunc::create([from, points, tileGone = steps_.tileGone] {
                                         if (tileGone) tileGone(from, points);
                                     }),
                                     CallFunc::create([from, last, total, groupGone = steps_.groupGone] {
                                         if (last && groupGone) groupGone(from, total);
                                     })));
}

float CoreImage::moveDownAction(ChessNode* cell, int /*index*/, int /*count*/) {
    ChessFather* picture = cell ? cell->getChessImage() : nullptr;
    if (picture == nullptr) return 0;
    const Vec2 target = cell->getPos();
    // A picture at y = 420 is in row 5 and a target at y = 292 in row 3, so drop is 2: the fall
    // covers 152 units in 0.18 s and the method returns 0.33 s.
    const int drop = rowAt(picture->getPosition().y) - rowAt(target.y);
    const float fallTime = kFallBaseTime + kFallPerRow * static_cast<float>(drop);
    // Hop and bounce cancel out (18 up, 64 d + 24 down, 6 up) so the picture lands on its cell; the
    // last step moves to the target itself so no rounding is left over.
    const float fall = kCell * static_cast<float>(drop) + kHopHeight + kBounceHeight;
    // The last move uses the x read here, so a sideways move still running would end in the old
    // column.
    picture->runAction(Sequence::create(
        EaseSineOut::create(MoveBy::create(kHopTime, {0, kHopHeight})),
        EaseSineIn::create(MoveBy::create(fallTime, {0, -fall})),
        EaseOut::create(MoveTo::create(kBounceTime, {picture->getPosition().x, target.y}), 1.0f)));
    return fallTime + kHopTime + kBounceTime;
}

float CoreImage::moveLeftAction(ChessNode* cell, int /*index*/, int /*count*/) {
    ChessFather* picture = cell ? cell->getChessImage() : nullptr;
    if (picture == nullptr) return 0;
    const Vec2 target = cell->getPos();
    const int columns = columnAt(picture->getPosition().x) - columnAt(target.x);
    // Goes 4 units past the cell to the left, then eases back onto it. The time grows with the
    // distance, so all tiles slide at about the same speed.
    picture->runAction(Sequence::create(
        MoveTo::create(kSlidePerColumn * static_cast<float>(columns), {target.x - kOvershoot, target.y}),
        EaseOut::create(MoveTo::create(kOvershootTime, target), 1.0f)));
    return kSlideReportPerColumn * static_cast<float>(columns);
}

float CoreImage::rearrangeAction(ChessNode* cell, int /*index*/, int /*count*/, int k) {
    ChessFather* picture = cell ? cell->getChessImage() : nullptr;
    const float wait = kShuffleStagger * static_cast<float>(k);
    // A cell without a picture still reports its full time, so the caller's wait depends on k
    // alone.
    if (picture == nullptr) return wait + kShuffleMoveTime;
    // A pop-in or move still running would compete with the shuffle for scale and position.
    picture->stopAllActions();
    // Both branches need their own delay because Spawn starts them together. Growing and settling
    // take 0.75 + 0.05 s, so the scale is back to 1 just as the move ends.
    picture->runAction(Spawn::create(
        Sequence::create(DelayTime::create(wait), MoveTo::create(kShuffleMoveTime, cell->getPos())),
        Sequence::create(DelayTime::create(wait), ScaleTo::create(kShuffleGrowTime, kShuffleGrowScale),
                         ScaleTo::create(kShuffleSettleTime, 1.0f))));
    return wait + kShuffleMoveTime;
}
