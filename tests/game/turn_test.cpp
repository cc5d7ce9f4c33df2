// Whole turns on the headless director with a fixed step: taps, removal and settling, the lock, the
// idle hint, the end of a stage and the saved board.

#include <gtest/gtest.h>

#include <algorithm>
#include <functional>
#include <string>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "board/BoardSave.h"
#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "board/CoreImage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/storage/UserDefault.h"
#include "game/support/TurnFixture.h"
#include "play/ChessBoard.h"
#include "play/EffectManager.h"

using game::testing::Rows;

namespace {

class Turn : public game::testing::TurnTest {
protected:
    void SetUp() override {
        TurnTest::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey(keys::kSoundSwitch, true);
        buildPlay();
        board->setCurrentTarget(1000000);
    }

    // A board without groups, with some cells replaced: each entry is "x,y=c" ('.' for empty).
    Rows noGroupsWith(std::initializer_list<const char*> changes) {
        Rows base = noGroups();
        for (size_t i = 0; i < 10; ++i) rows_[i] = base[i];
        for (const char* change : changes) {
            int x = 0, y = 0;
            char c = 0;
            std::sscanf(change, "%d,%d=%c", &x, &y, &c);
            rows_[static_cast<size_t>(9 - y)][static_cast<size_t>(x)] = c;
        }
        Rows out;
        for (size_t i = 0; i < 10; ++i) out[i] = rows_[i].c_str();
        return out;
    }

    // Lays the board and unlocks it the way the end of a settling does.
    void play(const Rows& rows) {
        lay(rows);
        core->unLock();
    }

    // Steps frames until the condition holds; the game time it took, or -1 after `limit` seconds.
    double timeUntil(const std::function<bool()>& condition, double limit = 10) {
        const int frames = framesFor(limit);
        for (int f = 1; f <= frames; ++f) {
            step();
            if (condition()) return f * static_cast<double>(kStep);
        }
        return -1;
    }

    std::string lockReason() const { return core->getLockLabel()->getString(); }

    std::array<std::string, 10> rows_;
};

// Each action lands on the first frame at or after its time.
void expectAtFrameOf(double actual, double expected) {
    EXPECT_GE(actual, expected - 1e-4);
    EXPECT_LT(actual, expected + 1.0 / 60 + 1e-4);
}

TEST_F(Turn, PairIsRemovedTileByTileWithFlyingScoresAndABigScore) {
    play(noGroupsWith({"0,1=1"}));
    ASSERT_TRUE(board->isBoardTouchEnabled());
    // Cells stay; the falling tiles refill them as soon as the pair is gone, so watch the pictures.
    engine::RefPtr<ChessFather> first = cell(0, 0)->getChessImage();
    engine::RefPtr<ChessFather> second = cell(0, 1)->getChessImage();

    core->touchPoint({0, 0});
    EXPECT_EQ(board->getCurrentScore(), 20) << "the score changes at once";
    EXPECT_FALSE(board->isBoardTouchEnabled());
    EXPECT_EQ(lockReason(), "1消除锁死");
    ASSERT_EQ(core->getImageList().size(), 2u);
    EXPECT_EQ(core->getImageList()[0], cell(0, 0));

    step();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(second->getParent(), nullptr);
    EXPECT_EQ(effectTexts(), std::vector<std::string>{"5"});
    const double secondGone = kStep + timeUntil([&] { return second->getParent() == nullptr; });
    expectAtFrameOf(secondGone, 0.099);
    EXPECT_EQ(effectTexts(), (std::vector<std::string>{"5", "15", "20"}));
}

TEST_F(Turn, LargeGroupsSlowDownTowardsAFixedStep) {
    struct Case {
        int index;
        double delay;
    };
    const Case cases[] = {{0, 0}, {1, 0.099}, {9, 0.819}, {30, 2.1}, {31, 2.14}, {99, 4.86}};
    for (const Case& c : cases) EXPECT_NEAR(CoreImage::removeDelay(c.index), c.delay, 1e-5) << c.index;

    Rows full;
    full.fill("1111111111");
    play(full);
    core->touchPoint({0, 0});
    EXPECT_EQ(board->getCurrentScore(), 50000);
    const std::vector<ChessNode*> order = core->getImageList();
    ASSERT_EQ(order.size(), 100u);
    double elapsed = 0;
    for (const Case& c : {cases[3], cases[4], cases[5]}) {
        engine::RefPtr<ChessFather> target = order[static_cast<size_t>(c.index)]->getChessImage();
        elapsed += timeUntil([&] { return target->getParent() == nullptr; });
        expectAtFrameOf(elapsed, c.delay);
    }
    EXPECT_EQ(effectTexts().back(), "50000");
}

// After the last tile goes the tiles fall, emptied columns close, and the board unlocks once the
// longest animation of each step is over.
TEST_F(Turn, RemovalSettlesThenUnlocks) {
    struct Case {
        const char* name;
        Rows rows;
        double unlockAt;  // last removal at 0.099 s, then fall and shift
        const char* reason;
        std::array<const char*, 2> bottomAfter;  // rows 1 and 0 after settling
    };
    const Case cases[] = {
        {"fall of two rows", {"..........", "..........", "..........", "..........", "..........",
                              "..........", "..........", "2.........", "1.........", "12........"},
         0.099 + 0.33, "下落解锁", {"..........", "22........"}},
        {"column closing by one", {"..........", "..........", "..........", "..........", "..........",
                                   "..........", "..........", "..........", "12........", "123......."},
         0.099 + 0.06, "左移解锁", {"2.........", "23........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.rows);
        core->touchPoint({0, 0});
        const double unlocked = timeUntil([&] { return board->isBoardTouchEnabled(); }, 2);
        // Each chained delay starts on the frame the step before ended, so a frame may be lost per step.
        EXPECT_GE(unlocked, c.unlockAt - 1e-4);
        EXPECT_LT(unlocked, c.unlockAt + 3 * kStep);
        EXPECT_EQ(lockReason(), c.reason);
        EXPECT_EQ(shape()[8], c.bottomAfter[0]);
        EXPECT_EQ(shape()[9], c.bottomAfter[1]);
        advance(0.1);  // the overshoot of the slide settles
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 2; ++y) {
                if (ChessFather* picture = cell(x, y)->getChessImage()) {
                    EXPECT_EQ(picture->getPosition(), cell(x, y)->getPos()) << x << "," << y;
                }
            }
        }
    }
}

}  // namespace
