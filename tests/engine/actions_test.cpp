/*
 * Checks action timing by advancing a headless scene one 60 Hz frame at a time and looking at the
 * node or at recorded callback frames. Tests start actions on a node, call step() to let time
 * pass, and compare with the frame that endFrame() computes from the duration. End values are
 * mostly compared exactly, since an action must land on its target and not merely near it. Later
 * tests cover lifetime: nodes removed, paused or freed while their actions run, and actions
 * started or stopped from within a callback.
 */
#include "engine/actions/Actions.h"

#include <gtest/gtest.h>

#include <cmath>
#include <functional>
#include <string>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// Frame (1-based, counted from when the action was run) in which an action of `seconds` must end;
// durations a few microseconds past a frame boundary (float rounding) end on that boundary.
int endFrame(double seconds) { return static_cast<int>(std::ceil(seconds * 60 - 6e-4)); }

// A node that counts its living instances, so a test can tell that a node was really destroyed and
// not just detached. The counter is static and outlives a test, so each test using it sets it to
// zero first.
struct Counted : Node {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    static Counted* create() { return createWithInit<Counted>(); }
};

class ActionsTest : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override {
        // The base fixture has to be set up before a scene can be run.
        HeadlessTest::SetUp();
        scene = runScene();
        node = Node::create();
        scene->addChild(node);
    }
    // The total is not yet advanced while actions run, so a callback records frame() + 1 - start:
    // one called during the first step after start gets 1.
    uint64_t frame() const { return director()->getTotalFrames(); }

    // Plain pointers: the scene keeps the node alive as its child, so a test that removes the node
    // and still looks at it must hold a RefPtr of its own.
    Scene* scene = nullptr;
    Node* node = nullptr;
};

// One row of the timing table. The action is built by a function so that it is created only when
// its turn comes, on a node already reset to the start values.
struct TimingCase {
    const char* name;
    float seconds;
    std::function<FiniteTimeAction*(float)> make;
    std::function<bool(Node*)> atEnd;  // true once the node holds the end value exactly
};

TEST_F(ActionsTest, EveryActionEndsExactlyOnItsEndValueInTheFrameItsTimeRunsOut) {
    const std::vector<TimingCase> cases = {
        {"MoveTo", 0.2f,
         [](float d) {
             return MoveTo::create(d, {33.3f, -7.1f});
         },
         [](Node* n) { return n->getPosition() == Vec2(33.3f, -7.1f); }},
        {"MoveBy", 0.099f,
         [](float d) {
             // 0.099 s is 5.94 frames, so the move ends in the 6th. The target is relative to the
             // start position 10, 20 set in the loop.
             return MoveBy::create(d, {64, -24});
         },
         [](Node* n) { return n->getPosition() == Vec2(10 + 64, 20 - 24); }},
        {"ScaleTo", 0.06f, [](float d) { return ScaleTo::create(d, 0.6f); },
         [](Node* n) { return n->getScaleX() == 0.6f && n->getScaleY() == 0.6f; }},
        {"ScaleToXY", 0.09f, [](float d) { return ScaleTo::create(d, 1.5f, 0.25f); },
         [](Node* n) { return n->getScaleX() == 1.5f && n->getScaleY() == 0.25f; }},
        {"ScaleBy", 0.65f, [](float d) { return ScaleBy::create(d, 0.3f); },
         [](Node* n) { return n->getScaleX() == 2 * 0.3f; }},
        {"FadeOut", 0.5f, [](float d) { return FadeOut::create(d); },
         [](Node* n) { return n->getOpacity() == 0; }},
        {"FadeTo", 0.01f, [](float d) { return FadeTo::create(d, 7); },
         [](Node* n) { return n->getOpacity() == 7; }},
        {"RotateBy", 0.7f, [](float d) { return RotateBy::create(d, 90); },
         [](Node* n) { return n->getRotation() == 45 + 90; }},
        {"RotateTo", 0.3f, [](float d) { return RotateTo::create(d, -30); },
         [](Node* n) { return n->getRotation() == -30; }},
        {"EaseInOut", 0.6f,
         [](float d) {
             return EaseInOut::create(MoveTo::create(d, {320, 820}), 2);
         },
         [](Node* n) { return n->getPosition() == Vec2(320, 820); }},
        {"EaseBackOut", 0.3f,
         [](float d) {
             // This easing overshoots its target and comes back, so ending exactly on it is not a
             // matter of course.
             return EaseBackOut::create(MoveTo::create(d, {0, 0}));
         },
         [](Node* n) { return n->getPosition() == Vec2(0, 0); }},
        {"Sequence", 0.2f,
         [](float d) {
             // Two halves of 0.1 s, 6 frames each, together end in frame 12.
             return Sequence::create(MoveBy::create(d / 2, {1, 0}), MoveBy::create(d / 2, {0, 1}));
         },
         [](Node* n) { return n->getPosition() == Vec2(11, 21); }},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Keeps an action left over from a failed case from disturbing the next one.
        node->stopAllActions();
        // The atEnd checks of the relative actions count on these start values: ScaleBy expects 2
        // * 0.3, and RotateBy 45 + 90 = 135.
        node->setPosition(10, 20);
        node->setScale(2);
        node->setOpacity(200);
        node->setRotation(45);
        node->runAction(c.make(c.seconds));
        // For MoveTo, 0.2 s gives frame 12, so 11 steps must leave it unfinished and one more must
        // finish it. 0.6f is slightly more than 0.6 and would round up to frame 37 without the
        // tolerance in endFrame(). FadeTo's 0.01 s gives frame 1, so its early check happens
        // before any step.
        const int last = endFrame(c.seconds);
        step(last - 1);
        EXPECT_FALSE(c.atEnd(node)) << "ended early";
        EXPECT_EQ(node->getNumberOfRunningActions(), 1u);
        step();
        EXPECT_TRUE(c.atEnd(node));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, CallbacksOfTileRemovalDelaysLandOnExactFrames) {
    // d(i) = 0.1 i - 0.001 i^2: the per-tile delays of a removal, started together.
    std::vector<std::pair<int, uint64_t>> fired;
    const uint64_t start = frame();
    for (int i = 0; i <= 30; ++i) {
        float delay = 0.1f * i - 0.001f * i * i;
        auto* tile = Node::create();
        scene->addChild(tile);
        tile->runAction(Sequence::create(DelayTime::create(delay), CallFunc::create([&, i] {
                                             // The tile index is captured by value, as the
                                             // callback fires long after the loop has moved on;
                                             // fired and start outlive the stepping below and can
                                             // be references.
                                             fired.emplace_back(i, frame() + 1 - start);
                                         })));
    }
    // The longest delay is that of i = 30: 3.0 - 0.9 = 2.1 s, or 126 frames. One spare frame
    // follows, so a late callback is still recorded and shows up as a wrong frame.
    step(endFrame(2.1) + 1);
    ASSERT_EQ(fired.size(), 31u);
    for (auto [i, at] : fired) {
        double delay = 0.1 * i - 0.001 * i * i;
        // A zero delay still waits for the first frame.
        EXPECT_EQ(at, static_cast<uint64_t>(std::max(1, endFrame(delay)))) << "tile " << i;
    }
    // 0.099 s is 5.94 frames and 0.819 s is 49.14, each rounded up to the next whole frame.
    EXPECT_EQ(fired[1].second, 6u);   // a pair: 0.099 s
    EXPECT_EQ(fired[9].second, 50u);  // ten tiles: 0.819 s
}

TEST_F(ActionsTest, SequenceCarriesLeftoverTimeIntoTheNextStep) {
    std::vector<uint64_t> calls;
    const uint64_t start = frame();
    auto mark = [&] { calls.push_back(frame() + 1 - start); };
    node->setPosition(0, 0);
    // The closing nullptr is accepted as an end marker and adds no step.
    node->runAction(Sequence::create(MoveBy::create(0.1f, {60, 0}), MoveBy::create(0.1f, {0, 60}),
                                     DelayTime::create(0.099f), CallFunc::create(mark),
                                     DelayTime::create(0.05f), CallFunc::create(mark), CallFunc::create(mark),
                                     nullptr));
    step(7);  // 0.1167 s: the first move is over and the second has had 1/60 s
    // After 7 frames the second move has run for 1/60 s of its 0.1 s, a sixth of the way: 60 / 6 =
    // 10.
    EXPECT_EQ(node->getPosition().x, 60);
    EXPECT_NEAR(node->getPosition().y, 10, 1e-3);
    step(5);
    EXPECT_EQ(node->getPosition(), Vec2(60, 60));
    step(30);
    // 0.299 s is 17.94 frames and 0.349 s is 20.94. The last two callbacks share frame 21 because
    // a callback takes no time of its own.
    EXPECT_EQ(calls, (std::vector<uint64_t>{18, 21, 21}));  // 0.299 s and 0.349 s
}

TEST_F(ActionsTest, SpawnLastsAsItsLongestPart) {
    bool after = false;
    node->setPosition(0, 0);
    auto* spawn = Spawn::create(MoveTo::create(0.2f, {100, 0}), FadeOut::create(0.5f));
    EXPECT_FLOAT_EQ(spawn->getDuration(), 0.5f);
    // The callback sits behind the spawn in a sequence, so it marks the moment the whole spawn
    // counts as finished.
    node->runAction(Sequence::create(spawn, CallFunc::create([&] { after = true; })));
    step(12);
    EXPECT_EQ(node->getPosition(), Vec2(100, 0));  // the short part is done on time
    EXPECT_GT(node->getOpacity(), 0);
    // Brings the total to 29 frames, one short of the 30 that 0.5 s takes; the next step must
    // finish the fade and call back in the same frame.
    step(17);
    EXPECT_FALSE(after);
    step();
    EXPECT_EQ(node->getOpacity(), 0);
    EXPECT_TRUE(after);
}

TEST_F(ActionsTest, BlinkHidesTheFirstHalfOfEachSliceAndRestoresVisibility) {
    for (bool initiallyVisible : {true, false}) {
        SCOPED_TRACE(initiallyVisible);
        node->setVisible(initiallyVisible);
        node->runAction(Blink::create(0.3f, 3));  // slices of 6 frames
        std::string seen;
        for (int f = 1; f <= 18; ++f) {
            step();
            seen += node->isVisible() ? 'v' : '.';
        }
        // Frames 1 and 2 are hidden, and frame 3 is exactly half of a 6-frame slice and already
        // visible; frame 6 opens the next slice, hidden again. Only 17 frames are compared,
        // because in frame 18 the blink ends and shows whatever visibility the node had at first.
        EXPECT_EQ(seen.substr(0, 17), "..vvv...vvv...vvv");
        EXPECT_EQ(node->isVisible(), initiallyVisible);
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
    // Stopped half-way, the node gets its visibility back.
    node->setVisible(true);
    // Each slice lasts 0.5 s here, 30 frames with the first 15 hidden, so the stop after 3 frames
    // falls in a hidden part.
    node->runAction(Blink::create(1, 2));
    step(3);
    EXPECT_FALSE(node->isVisible());
    node->stopAllActions();
    EXPECT_TRUE(node->isVisible());
}

TEST_F(ActionsTest, RepeatAndRepeatForeverFireOnExactFrames) {
    std::vector<uint64_t> repeatCalls, foreverCalls;
    const uint64_t start = frame();
    node->runAction(Repeat::create(Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] {
                                                        repeatCalls.push_back(frame() + 1 - start);
                                                    })),
                                   3));
    auto* forever = RepeatForever::create(Sequence::create(
        DelayTime::create(0.05f), CallFunc::create([&] { foreverCalls.push_back(frame() + 1 - start); })));
    // The tag is what the test later uses to find and stop this one action among those on the
    // node.
    forever->setTag(7);
    node->runAction(forever);
    step(24);
    EXPECT_EQ(repeatCalls, (std::vector<uint64_t>{6, 12, 18}));
    // 0.05 s is 3 frames, so 24 frames hold exactly 8 rounds, and no round may slip a frame
    // through accumulated rounding.
    EXPECT_EQ(foreverCalls, (std::vector<uint64_t>{3, 6, 9, 12, 15, 18, 21, 24}));
    EXPECT_EQ(node->getActionByTag(7), forever);
    node->stopActionByTag(7);
    // Without the stop, three more calls would fall into these 10 frames.
    step(10);
    EXPECT_EQ(foreverCalls.size(), 8u);
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
}

TEST_F(ActionsTest, ActionsOfARemovedNodeStop) {
    int calls = 0;
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(1, {60, 0}));
    node->runAction(Sequence::create(DelayTime::create(0.5f), CallFunc::create([&] { ++calls; })));
    step(6);
    // The scene's reference goes away with the removal; this one keeps the node alive so that its
    // position can still be read.
    RefPtr<Node> keep(node);
    node->removeFromParent();
    EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    Vec2 at = node->getPosition();
    // Long enough for both the callback at 0.5 s and the end of the 1 s move, had either survived
    // the removal.
    step(60);
    EXPECT_EQ(calls, 0);
    EXPECT_EQ(node->getPosition(), at);
}

TEST_F(ActionsTest, ActionsOfANodeRemovedWithoutCleanupPauseAndResume) {
    node->setPosition(0, 0);
    node->runAction(MoveBy::create(0.5f, {30, 0}));
    step(15);
    RefPtr<Node> keep(node);
    // Passing false keeps the actions with the node, stopped in time, instead of dropping them.
    // Half of the 30 frames have run, so x has to stay at 15 until the node is added again.
    node->removeFromParentAndCleanup(false);
    step(60);
    EXPECT_FLOAT_EQ(node->getPosition().x, 15);
    scene->addChild(node);
    step(15);
    EXPECT_EQ(node->getPosition().x, 30);
}

TEST_F(ActionsTest, ActionRunOnANodeNotYetInTheSceneWaitsForIt) {
    // With no parent to own it, the node needs this reference to live through the steps below.
    RefPtr<Node> later = Node::create();
    later->runAction(MoveTo::create(0.1f, {6, 0}));
    step(30);
    EXPECT_EQ(later->getPosition(), Vec2(0, 0));
    scene->addChild(later);
    // The move takes its full 6 frames from the moment the node is added; the 30 frames before
    // that count for nothing.
    step(6);
    EXPECT_EQ(later->getPosition(), Vec2(6, 0));
}

TEST_F(ActionsTest, RemoveSelfEndsTheChainAndFreesTheNode) {
    Counted::alive = 0;
    int after = 0, sibling = 0;
    auto* doomed = Counted::create();
    scene->addChild(doomed);
    // Both actions on this node come due in frame 6, and this one was started first, so the node
    // is freed while the second is still waiting for its turn in that frame.
    doomed->runAction(
        Sequence::create(DelayTime::create(0.1f), RemoveSelf::create(), CallFunc::create([&] { ++after; })));
    // A second action on the same node in the same frame must not touch the freed node.
    doomed->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0.1f), CallFunc::create([&] { ++sibling; }))));
    step(6);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(after, 0);
    EXPECT_EQ(sibling, 0);
    // Only the fixture's own node is left under the scene.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
    // A few more frames make sure that nothing of the freed node is still being run.
    step(10);
}

TEST_F(ActionsTest, CallbackMayRemoveOtherNodesAndStopItsOwnChain) {
    Counted::alive = 0;
    auto* victim = Counted::create();
    scene->addChild(victim);
    int victimCalls = 0, ownCalls = 0;
    // Started before the victim's action and due in the same frame 3, so the victim is destroyed
    // just ahead of its own callback. The callback also stops the sequence it is being called
    // from, whose next step must then not run.
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         victim->removeFromParent();
                                         node->stopAllActions();
                                     }),
                                     CallFunc::create([&] { ++ownCalls; })));
    victim->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] { ++victimCalls; })));
    step(10);
    EXPECT_EQ(Counted::alive, 0);
    EXPECT_EQ(victimCalls, 0);
    EXPECT_EQ(ownCalls, 0);
}

TEST_F(ActionsTest, ActionsRunFromACallbackStartInTheNextFrameOnEveryNode) {
    // Whether the new action's node comes before or after the caller's, it gets no time this frame.
    auto* before = Node::create();
    auto* after = Node::create();
    scene->addChild(before);
    scene->addChild(after);
    // A move by nothing that lasts 10 s: it changes no position and only holds a place in the
    // order in which nodes are run.
    before->runAction(MoveBy::create(10, {0, 0}));  // gives `before` its place ahead of `node`
    node->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         before->runAction(MoveBy::create(0.05f, {3, 0}));
                                         after->runAction(MoveBy::create(0.05f, {3, 0}));
                                     })));
    after->runAction(MoveBy::create(10, {0, 0}));  // and `after` its place behind
    // The callback fires in this third frame. A new move given time at once would already show x =
    // 1, a third of its way.
    step(3);
    EXPECT_EQ(before->getPosition().x, 0);
    EXPECT_EQ(after->getPosition().x, 0);
    // Frames 4 to 6 are the full 0.05 s of both new moves.
    step(3);
    EXPECT_EQ(before->getPosition().x, 3);
    EXPECT_EQ(after->getPosition().x, 3);
}

TEST_F(ActionsTest, TileFallWithEasingEndsExactlyOnTheTarget) {
    // Hop up 18, fall by 64 d + 24, bounce up 6: the tile ends exactly d rows lower.
    for (int d = 1; d <= 9; ++d) {
        SCOPED_TRACE(d);
        // Longer falls take longer: one row 0.16 s, nine rows 0.32 s.
        float fall = 0.14f + 0.02f * d;
        node->setPosition(352, 100 + 64 * 9 + 32);
        // The three moves add up to 18 - (64d + 24) + 6 = -64d. For d = 1 the tile goes from 708
        // to 726, then 638, and settles at 644, which is 100 + 64 * 8 + 32.
        node->runAction(Sequence::create(EaseSineOut::create(MoveBy::create(0.1f, {0, 18})),
                                         EaseSineIn::create(MoveBy::create(fall, {0, -(64.0f * d + 24)})),
                                         EaseOut::create(MoveBy::create(0.05f, {0, 6}), 1)));
        step(endFrame(0.1 + fall + 0.05));
        EXPECT_EQ(node->getPosition(), Vec2(352, 100 + 64 * (9 - d) + 32));
        EXPECT_EQ(node->getNumberOfRunningActions(), 0u);
    }
}

TEST_F(ActionsTest, CloneRunsIndependently) {
    auto* move = MoveBy::create(0.1f, {10, 0});
    auto* other = Node::create();
    scene->addChild(other);
    node->setPosition(0, 0);
    node->runAction(move);
    // The copy is taken after the original has been started, and must still cover its whole
    // distance on its own node.
    other->runAction(move->clone());
    step(6);
    EXPECT_EQ(node->getPosition(), Vec2(10, 0));
    EXPECT_EQ(other->getPosition(), Vec2(10, 0));
}

}  // namespace
