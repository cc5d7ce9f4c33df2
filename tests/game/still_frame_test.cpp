// The window loop skips drawing while the draw generation stands still. That is only sound if every
// change to the picture moves it: on the real screens, a frame drawn while the generation stood still
// must be pixel for pixel the frame before it.

#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "APLib/Layout.h"
#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "engine/base/DrawGeneration.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "game/support/ScreenTest.h"
#include "play/ChessBoard.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"

namespace {

using engine::DrawGeneration;
using screens::testing::ScreenTest;

class StillFrameTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameLogo::initData();
        renderer_ = engine::SdlRenderer::createHeadless(640, 960);
        ASSERT_TRUE(renderer_);
    }

    // Steps `seconds` of frames, drawing each; fails on a frame that changed without the generation
    // moving. Returns how many frames stood still.
    int runAndCompare(double seconds, const std::string& what) {
        int still = 0;
        for (int i = 0; i < framesFor(seconds); ++i) {
            step();
            const uint64_t generation = DrawGeneration::current();
            engine::Image frame = draw();
            if (generation == shownGeneration_ && !shown_.pixels.empty()) {
                ++still;
                if (frame.pixels != shown_.pixels) {
                    ADD_FAILURE() << what << ": frame " << i
                                  << " changed while the draw generation stood still";
                    return still;
                }
            }
            shown_ = std::move(frame);
            shownGeneration_ = generation;
        }
        return still;
    }

    engine::Image draw() {
        renderer_->setDesignToFrame(director()->getDesignToFrameTransform());
        renderer_->beginFrame(engine::Color4B(0, 0, 0, 255));
        director()->drawScene(*renderer_);
        renderer_->endFrame();
        return renderer_->readPixels();
    }

    std::unique_ptr<engine::SdlRenderer> renderer_;
    engine::Image shown_;
    uint64_t shownGeneration_ = 0;
};

TEST_F(StillFrameTest, MenuRedrawsOnlyWhatMovesAndStandsStillBetweenStars) {
    runScene(GameMenu::scene());
    const int still = runAndCompare(8, "menu");
    // The status refresh runs every 0.2 s without changing anything; between shooting stars the
    // menu must be still, or the window would redraw it for nothing.
    EXPECT_GT(still, framesFor(1));
}

TEST_F(StillFrameTest, PlaySceneDealRemovalAndRestingBoard) {
    startPlay(ChessBoard::kNewGame, false);
    runAndCompare(10, "deal");
    ASSERT_TRUE(ChessBoard::getInstance() && ChessBoard::getInstance()->isBoardTouchEnabled());
    // Tap the first group of two on the dealt board and watch the removal, fall and shift.
    ChessCore* core = ChessCore::getInstance();
    bool tapped = false;
    for (int y = 0; y < 10 && !tapped; ++y) {
        for (int x = 0; x < 9 && !tapped; ++x) {
            const int c = core->getObject(x, y)->getnColor();
            if (c > 0 && c == core->getObject(x + 1, y)->getnColor()) {
                tap({ipadAdaptation + (x + 0.5f) * 64, (y + 0.5f) * 64 + 100});
                tapped = true;
            }
        }
    }
    ASSERT_TRUE(tapped);
    runAndCompare(0.5, "removal");
    for (int i = 0; i < 20 && !ChessBoard::getInstance()->isBoardTouchEnabled(); ++i)
        runAndCompare(0.25, "removal");
    ASSERT_TRUE(ChessBoard::getInstance()->isBoardTouchEnabled());
    // Once the score has counted up, the turn driver's 0.05 s update and the per-frame score
    // counting change nothing on a resting board until the idle hint begins 5 s after the move.
    EXPECT_GT(runAndCompare(4, "resting board"), framesFor(2));
    runAndCompare(4, "hint");
}

}  // namespace
