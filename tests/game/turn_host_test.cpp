// The turn driver on its own, with a recording scene and effects layer in place of the play scene:
// what a turn asks of its host, in which order, and that a driver whose scene has gone keeps running.

#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "board/ScoreRules.h"
#include "board/TurnHost.h"
#include "engine/scene/Scene.h"
#include "game/support/GameTest.h"

namespace {

// Stands in for the play scene. Scores, stage and target are plain fields that a test sets before
// a turn and reads after it, and checkComplete is a bare comparison that changes nothing. The
// tutorial calls share one list, so their order can be checked.
struct FakeHost : TurnHost {
    int score = 0, label = 0, pending = 0, stage = 7, target = 1000, last = 0;
    int locks = 0, unlocks = 0, passed = 0, failed = 0;
    std::vector<std::string> calls;

    void toLock() override { ++locks; }
    void unLock() override { ++unlocks; }
    int getCurrentScore() const override { return score; }
    void setCurrentScore(int s) override { score = s; }
    int getLabelScore() const override { return label; }
    void setLabelScore(int s) override { label = s; }
    int getPendingBonus() const override { return pending; }
    void setPendingBonus(int b) override { pending = b; }
    int getCurrentStage() const override { return stage; }
    void setCurrentStage(int s) override { stage = s; }
    bool checkComplete() const override { return score >= target; }
    void updateLastScore() override { last = score; }
    void succGameHandle() override { ++passed; }
    void failGameHandle() override { ++failed; }
    void startTutorial(int s) override { calls.push_back("lesson " + std::to_string(s)); }
    void createTutorialController(int s) override { calls.push_back("controller " + std::to_string(s)); }
};

// Records what the driver asks to be shown. The two completion callbacks are stored, not run, so
// the driver waits at the banner or at the bonus flight until the test calls bannerDone or
// flightDone.
struct FakeEffects : TurnEffects {
    std::vector<int> tileScores, praise, labels;
    // Starting at -1 tells a call that did not come from one that reported 0.
    int bursts = 0, groupScore = -1, leftovers = -1, cleaned = 0;
    std::function<void()> bannerDone, flightDone;

    void particleRemove(const engine::Vec2&, int) override { ++bursts; }
    void scoreAnimate(const engine::Vec2&, int points) override { tileScores.push_back(points); }
    void bigScoreJump(const engine::Vec2&, int points) override { groupScore = points; }
    void fontParticle(int removed) override { praise.push_back(removed); }
    void startLabelPart(std::function<void()> done, int, int) override { bannerDone = std::move(done); }
    void endGameLabel(int left) override { leftovers = left; }
    void updateLabel(int bonus) override { labels.push_back(bonus); }
    void endLabelPart(std::function<void()> done) override { flightDone = std::move(done); }
    void cleanLayer() override { ++cleaned; }
};

class TurnHostTest : public game::testing::GameTest {
  protected:
    void SetUp() override {
        GameTest::SetUp();
        scene_ = runScene();
        core = ChessCore::create();
        scene_->addChild(core);
        core->attach(&host, &effects);
    }

    // Rows top (y = 9) first; '.' empty, '1'..'5' tiles.
    void lay(const std::vector<std::string>& rows) {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                ChessNode* c = core->getObject(x, y);
                // Pictures list the top row first, so y = 0 reads rows[9] and y = 9 reads rows[0].
                const char ch = rows[static_cast<size_t>(9 - y)][static_cast<size_t>(x)];
                // The old picture and colour go first, so '.' leaves an empty cell even when an
                // earlier board was laid here.
                c->removeImage(false);
                c->setnColor(0);
                if (ch != '.') c->createChess(ch - '0', {x, y});
            }
        }
    }

    FakeHost host;
    FakeEffects effects;
    ChessCore* core = nullptr;
    engine::Scene* scene_ = nullptr;
};

// The nine rows y = 9 to y = 1; withBottom adds y = 0 to make ten.
const std::vector<std::string> kEmptyAbove = {
    "..........", "..........", "..........", "..........", "..........",
    "..........", "..........", "..........", "..........",
};

std::vector<std::string> withBottom(const std::string& bottom) {
    std::vector<std::string> rows = kEmptyAbove;
    rows.push_back(bottom);
    return rows;
}

TEST_F(TurnHostTest, ARemovalScoresThroughTheHostAndSettlesBackToUnlocked) {
    // Three 1s and a pair of 2s: after the 1s go, the 2s slide left and still form a move.
    lay(withBottom("11122....."));
    // Far above the three tiles' score, so the praise list holds the group's size and no target
    // praise.
    host.target = 100000;
    core->touchPoint({0, 0});
    EXPECT_EQ(host.locks, 1);
    EXPECT_EQ(host.score, board::groupScore(3));
    advance(3.0);
    EXPECT_EQ(effects.bursts, 3);
    EXPECT_EQ(effects.tileScores,
              (std::vector<int>{board::tileScore(0), board::tileScore(1), board::tileScore(2)}));
    EXPECT_EQ(effects.groupScore, board::groupScore(3));
    EXPECT_EQ(effects.praise, std::vector<int>{3});  // the settling reports the group's size
    EXPECT_EQ(host.unlocks, 1);
    EXPECT_EQ(host.passed + host.failed, 0);
    // The pair of 2s started at x = 3 and has closed up to the left edge.
    EXPECT_EQ(core->getObject(0, 0)->getnColor(), 2);
}

TEST_F(TurnHostTest, StageEndAddsTheBonusAndReportsTheResult) {
    struct Case {
        int score;
        bool passes;
    };
    // The same two leftovers decide both cases: with a bonus of 2000 - 20 * 2 * 2 = 1920, a score
    // of 990 ends at 2910 and passes the target of 2000, while 0 ends at 1920 and fails.
    for (const Case c : {Case{990, true}, Case{0, false}}) {
        SCOPED_TRACE(c.passes ? "passed" : "failed");
        // Assigning over the members keeps their addresses, so the driver stays attached to the
        // same two objects.
        host = FakeHost{};
        effects = FakeEffects{};
        host.score = c.score;
        host.target = 2000;  // reached only with the bonus on top of 990
        // Two lone tiles: no move left, two leftovers.
        lay(withBottom("12........"));
        core->initStart(7, host.target, false);  // the banner never ends, so the laid board stays
        core->unLock();
        const int bonus = board::bonusFigure(2);
        EXPECT_EQ(host.score, c.score + bonus);
        EXPECT_EQ(host.pending, bonus);
        EXPECT_EQ(effects.leftovers, 2);
        advance(2.0);
        ASSERT_TRUE(effects.flightDone);
        EXPECT_EQ(host.passed + host.failed, 0);  // not before the bonus has flown
        effects.flightDone();
        // The label started at 0 and gains just the pending bonus at the hand-over, so it ends at
        // the bonus and not at the full score.
        EXPECT_EQ(host.label, bonus);
        EXPECT_EQ(host.pending, 0);
        EXPECT_EQ(effects.cleaned, 1);
        EXPECT_EQ(host.passed, c.passes ? 1 : 0);
        EXPECT_EQ(host.failed, c.passes ? 0 : 1);
        // Stage and last score move on with a pass; a failed stage leaves both as they were.
        EXPECT_EQ(host.stage, c.passes ? 8 : 7);
        EXPECT_EQ(host.last, c.passes ? c.score + bonus : 0);
        EXPECT_EQ(effects.praise,
                  c.passes ? std::vector<int>{board::kTargetReachedSize} : std::vector<int>{});
    }
}

TEST_F(TurnHostTest, TheDealOpensTheStageLessonExceptOnStageThree) {
    for (int stage : {1, 3}) {
        host.calls.clear();
        host.stage = stage;
        core->initStart(stage, host.target, true);
        ASSERT_TRUE(effects.bannerDone);
        // Plays the part of the banner's end, which lets the deal and the lesson calls follow.
        effects.bannerDone();
        advance(1.0);
        std::vector<std::string> expected = {"lesson " + std::to_string(stage)};
        // Stage 3 gets its lesson call here but no controller; that one waits for a later move
        // check.
        if (stage != 3) expected.push_back("controller " + std::to_string(stage));
        EXPECT_EQ(host.calls, expected) << stage;
    }
}

TEST_F(TurnHostTest, ADriverWithoutItsSceneStillFinishesTheTurn) {
    lay(withBottom("11122....."));
    core->touchPoint({0, 0});
    // No frame has run since the tap, so not even the first tile has burst; that is why the burst
    // count below stays at 0.
    core->attach(nullptr, nullptr);  // the scene goes mid-removal
    advance(3.0);
    EXPECT_EQ(effects.bursts, 0);
    EXPECT_EQ(host.unlocks, 0);
    // The board ends as it does with a host attached: the 2s have slid to x = 0 and x = 1, and x =
    // 2 is empty.
    EXPECT_EQ(core->getObject(0, 0)->getnColor(), 2);
    EXPECT_EQ(core->getObject(2, 0)->getnColor(), 0);
}

}  // namespace
