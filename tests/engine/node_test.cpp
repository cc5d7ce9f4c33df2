/*
 * Checks the scene graph through small node trees: draw order, child lookup, lifecycle calls,
 * transforms, cascading colour, timers and the draw generation. Probe nodes write what happens to
 * them into a journal owned by the fixture, and count how many of them exist, so tests can compare
 * whole call sequences and object lifetimes. The fixture starts a running scene before each test
 * body, so a node added to it enters at once. Nothing moves by itself: a test calls step() or
 * draws() to run frames, and step() also drains the release pool.
 */
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/DrawGeneration.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// Records its lifecycle calls and draws into a shared journal.
struct Probe : Node {
    // Shared by all probes and null outside a test, in which case note() records nothing.
    static inline std::vector<std::string>* journal = nullptr;
    // Probes constructed minus probes destroyed. SetUp puts it back to zero, so each test can
    // compare it with plain numbers.
    static inline int alive = 0;
    std::string label;

    Probe() { ++alive; }
    ~Probe() override { --alive; }
    static Probe* create(const std::string& label) {
        // The label is set only after createWithInit returns, so a call noted during construction
        // or init would carry an empty label.
        auto* p = createWithInit<Probe>();
        p->label = label;
        return p;
    }
    void note(const std::string& what) {
        if (journal) journal->push_back(label + ":" + what);
    }
    // Noted before the base call, which recurses into the children.
    void onEnter() override {
        note("enter");
        Node::onEnter();
    }
    // Runs after the whole added subtree has entered, so "ready" entries follow the last "enter"
    // of that subtree.
    void onEnterTransitionDidFinish() override {
        note("ready");
        Node::onEnterTransitionDidFinish();
    }
    void onExit() override {
        note("exit");
        Node::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Node::cleanup();
    }
    // Notes only this node. Children get their own draw calls from the traversal, which is what
    // makes the order between a parent and its children visible in the journal.
    void draw(Renderer&, const AffineTransform&) override { note("draw"); }
};

class NodeTest : public engine::testing::HeadlessTest {
  protected:
    // The base fixture goes first, because runScene() needs the engine it prepares. The journal is
    // hooked up before the scene runs.
    void SetUp() override {
        HeadlessTest::SetUp();
        Probe::journal = &journal;
        Probe::alive = 0;
        scene = runScene();
    }
    // The base fixture is torn down while the journal is still attached, so probes that leave
    // during it have somewhere to write. The pointer is then cleared, since the journal dies with
    // this fixture.
    void TearDown() override {
        HeadlessTest::TearDown();
        Probe::journal = nullptr;
    }
    // Empties the journal first, so enter and ready notes from building the tree don't mix with
    // the draw notes of this one frame.
    std::vector<std::string> draws() {
        journal.clear();
        drawFrame();
        return journal;
    }

    std::vector<std::string> journal;
    Scene* scene = nullptr;
};

// Children with a negative z are drawn before their parent and the others after it. Here b and e
// (-1) come first, then p itself, then a and c (0), then d (1). The hidden node also has z 0, yet
// neither it nor its child shows up.
TEST_F(NodeTest, DrawsByZThenInsertionOrderAndSkipsInvisibleSubtrees) {
    auto* parent = Probe::create("p");
    scene->addChild(parent);
    parent->addChild(Probe::create("a"), 0);
    parent->addChild(Probe::create("b"), -1);
    parent->addChild(Probe::create("c"), 0);
    parent->addChild(Probe::create("d"), 1);
    parent->addChild(Probe::create("e"), -1);
    auto* hidden = Probe::create("h");
    hidden->addChild(Probe::create("h-child"));
    hidden->setVisible(false);
    parent->addChild(hidden, 0);
    EXPECT_EQ(draws(),
              (std::vector<std::string>{"b:draw", "e:draw", "p:draw", "a:draw", "c:draw", "d:draw"}));

    // Re-ordering to an equal z puts the node after its new equals.
    parent->getChildren()[0]->setLocalZOrder(1);  // after sorting, children[0] is "b"
    EXPECT_EQ(draws(),
              (std::vector<std::string>{"e:draw", "p:draw", "a:draw", "c:draw", "d:draw", "b:draw"}));
}

TEST_F(NodeTest, FindsAndRemovesChildrenByTagAndName) {
    auto* a = Node::create();
    auto* b = Node::create();
    // The type of the third argument picks the overload: a number is stored as the tag, a string
    // as the name.
    scene->addChild(a, 0, 11);
    scene->addChild(b, 3, "bee");
    EXPECT_EQ(scene->getChildByTag(11), a);
    EXPECT_EQ(scene->getChildByName("bee"), b);
    EXPECT_EQ(b->getLocalZOrder(), 3);
    EXPECT_EQ(scene->getChildByTag(12), nullptr);
    scene->removeChildByTag(11);
    EXPECT_EQ(scene->getChildByTag(11), nullptr);
    // No frame has been stepped since a was created, so the release pool still holds it and it can
    // be read after its removal.
    EXPECT_EQ(a->getParent(), nullptr);
    scene->removeChildByTag(11);  // nothing left: a log line, no crash
    EXPECT_TRUE(logged("Node: removeChildByTag: no child with tag 11"));
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

// A created node belongs to the release pool until the frame ends. Both probes therefore exist
// before step(). Afterwards only the one the scene holds is left, and removing it destroys it
// immediately because no other owner remains.
TEST_F(NodeTest, ParentKeepsChildrenAliveAndReleasePoolFreesTheRest) {
    auto* kept = Probe::create("kept");
    Probe::create("dropped");
    scene->addChild(kept);
    EXPECT_EQ(Probe::alive, 2);
    step();
    EXPECT_EQ(Probe::alive, 1);
    kept->removeFromParent();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTest, LifecycleRunsParentsFirstOnEnterAndCleansUpOnRemoval) {
    auto* parent = Probe::create("p");
    // The parent is not in a running scene yet, so this adds nothing to the journal. Both nodes
    // enter when the parent is added to the scene.
    parent->addChild(Probe::create("c"));
    scene->addChild(parent);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:enter", "c:enter", "p:ready", "c:ready"}));
    EXPECT_TRUE(parent->isRunning());

    journal.clear();
    // A reference of the test's own keeps the parent valid through both removals, whatever the
    // release pool does.
    RefPtr<Node> keep(parent);
    // Without cleanup the subtree only exits: no cleanup notes appear, and the child stays
    // attached to its parent, ready to enter again.
    parent->removeFromParentAndCleanup(false);
    EXPECT_EQ(journal, (std::vector<std::string>{"p:exit", "c:exit"}));
    EXPECT_FALSE(parent->getChildren()[0]->isRunning());

    journal.clear();
    scene->addChild(parent);
    // The default removal also cleans up. The whole subtree exits before the first cleanup, so the
    // order is p, c for exit and then p, c for cleanup.
    parent->removeFromParent();
    EXPECT_EQ(journal, (std::vector<std::string>{"p:enter", "c:enter", "p:ready", "c:ready", "p:exit",
                                                 "c:exit", "p:cleanup", "c:cleanup"}));
}

// The rows below fill these fields by position, so changing the field order means changing every
// row.
struct TransformCase {
    const char* name;
    Vec2 position, anchor;
    Size size;
    float scaleX, scaleY, rotation;
    // When true, the node's local origin lands on its position, while the anchor remains the pivot
    // for scaling and rotation.
    bool ignoreAnchor;
    Vec2 local, parentPoint;  // local point and where it lands in the parent
};

// A point is taken relative to the anchor, scaled, rotated and moved to the position. In "scale
// about anchor" the anchor is at (50, 25), so (60, 25) is 10 to its right, doubled to 20, giving
// (30, 20). In "rotate ignored anchor" the pivot sits at (110, 110), and half a turn takes the
// corner at (100, 100) to (120, 120).
TEST_F(NodeTest, NodeToParentTransformPlacesAnchorScalesAndRotatesClockwise) {
    const TransformCase cases[] = {
        {"plain", {10, 20}, {0, 0}, {100, 50}, 1, 1, 0, false, {5, 5}, {15, 25}},
        {"centre anchor", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, false, {50, 25}, {10, 20}},
        {"ignored anchor", {10, 20}, {0.5f, 0.5f}, {100, 50}, 1, 1, 0, true, {0, 0}, {10, 20}},
        {"scale about anchor", {10, 20}, {0.5f, 0.5f}, {100, 50}, 2, 3, 0, false, {60, 25}, {30, 20}},
        {"scale x only", {0, 0}, {0, 0}, {10, 10}, -1, 1, 0, false, {4, 4}, {-4, 4}},
        {"rotate 90 clockwise", {0, 0}, {0, 0}, {10, 10}, 1, 1, 90, false, {1, 0}, {0, -1}},
        {"rotate about anchor", {100, 100}, {0.5f, 0.5f}, {20, 20}, 1, 1, 90, false, {20, 10}, {100, 90}},
        {"rotate ignored anchor", {100, 100}, {0.5f, 0.5f}, {20, 20}, 1, 1, 180, true, {0, 0}, {120, 120}},
    };
    for (const auto& c : cases) {
        // Adds the row's name to a failure message, as the loop shares the same two checks between
        // rows.
        SCOPED_TRACE(c.name);
        RefPtr<Node> n = Node::create();
        n->setContentSize(c.size);
        n->setAnchorPoint(c.anchor);
        n->setPosition(c.position);
        n->setScaleX(c.scaleX);
        n->setScaleY(c.scaleY);
        n->setRotation(c.rotation);
        n->setIgnoreAnchorPointForPosition(c.ignoreAnchor);
        Vec2 p = n->getNodeToParentTransform().apply(c.local);
        // Compared with a tolerance because the sine and cosine of 90 or 180 degrees are not exact
        // in floating point.
        EXPECT_NEAR(p.x, c.parentPoint.x, 1e-4);
        EXPECT_NEAR(p.y, c.parentPoint.y, 1e-4);
    }
}

TEST_F(NodeTest, ConvertsBetweenWorldAndNestedNodeSpaces) {
    auto* outer = Node::create();
    outer->setPosition(100, 200);
    outer->setScale(2);
    auto* inner = Node::create();
    inner->setContentSize({40, 20});
    inner->setAnchorPoint({0.5f, 0.5f});
    inner->setPosition(10, 0);
    inner->setRotation(90);
    outer->addChild(inner);
    scene->addChild(outer);

    // inner's anchor sits at outer (10, 0) = world (120, 200); its +x runs towards world -y.
    Vec2 anchorWorld = inner->convertToWorldSpace({20, 10});
    EXPECT_NEAR(anchorWorld.x, 120, 1e-4);
    EXPECT_NEAR(anchorWorld.y, 200, 1e-4);
    // Ten units right of the anchor in inner space. The outer scale doubles them to 20 and the
    // quarter turn points them down, so y goes from 200 to 180.
    Vec2 right = inner->convertToWorldSpace({30, 10});
    EXPECT_NEAR(right.x, 120, 1e-4);
    EXPECT_NEAR(right.y, 180, 1e-4);
    // A round trip through an arbitrary point shows that the two conversions are inverses, with a
    // looser tolerance for two passes of rounding.
    Vec2 back = inner->convertToNodeSpace({123, 177});
    Vec2 again = inner->convertToWorldSpace(back);
    EXPECT_NEAR(again.x, 123, 1e-3);
    EXPECT_NEAR(again.y, 177, 1e-3);
    // This variant measures from the anchor instead of the local origin, so the anchor's own world
    // position maps to zero.
    Vec2 ar = inner->convertToNodeSpaceAR({120, 200});
    EXPECT_NEAR(ar.x, 0, 1e-4);
    EXPECT_NEAR(ar.y, 0, 1e-4);

    // Rotated by 90 degrees, the 40x20 box stands 20 wide and 40 tall around its anchor.
    Rect box = inner->getBoundingBox();
    // The box is in the parent's space, so the outer scale of 2 is not in it: x is 10 plus or
    // minus 10, and y is 0 plus or minus 20.
    EXPECT_NEAR(box.getMinX(), 0, 1e-4);
    EXPECT_NEAR(box.getMaxX(), 20, 1e-4);
    EXPECT_NEAR(box.getMinY(), -20, 1e-4);
    EXPECT_NEAR(box.getMaxY(), 20, 1e-4);
}

TEST_F(NodeTest, OpacityAndColourCascadeOnlyFromCascadingParents) {
    auto* parent = Node::create();
    auto* child = Node::create();
    auto* grandchild = Node::create();
    parent->addChild(child);
    child->addChild(grandchild);
    parent->setOpacity(128);
    parent->setColor({255, 0, 128});
    child->setOpacity(128);
    // Until the parent cascades, the child shows its own values, whatever was set on the parent.
    EXPECT_EQ(child->getDisplayedOpacity(), 128);
    EXPECT_EQ(child->getDisplayedColor(), Color3B::WHITE);

    // Switching cascading on must refresh children that are already attached. The child then shows
    // 128 * 128 / 255, cut to 64.
    parent->setCascadeOpacityEnabled(true);
    parent->setCascadeColorEnabled(true);
    EXPECT_EQ(child->getDisplayedOpacity(), 64);
    EXPECT_EQ(child->getDisplayedColor(), (Color3B{255, 0, 128}));
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 255);  // child itself does not cascade
    child->setCascadeOpacityEnabled(true);
    // The grandchild's own opacity is 255, so it takes over the child's displayed 64 and not the
    // child's own 128.
    EXPECT_EQ(grandchild->getDisplayedOpacity(), 64);
    // Cascading changes only the displayed value, and the opacity set on the node stays as it was.
    EXPECT_EQ(child->getOpacity(), 128);
}

// At 60 frames a second 0.05 s is 3 frames, 0.1 s is 6, 0.2 s is 12 and 2 s is 120. The expected
// frame numbers follow from these, and timers due in the same frame fire in the order they were
// scheduled.
TEST_F(NodeTest, TimersFireOnExactFramesAndStopWhenUnscheduled) {
    struct Ticker : Node {
        int updates = 0;
        float lastDt = 0;
        void update(float dt) override {
            ++updates;
            lastDt = dt;
        }
    };
    auto* node = createWithInit<Ticker>();
    scene->addChild(node);
    std::vector<std::string> fired;
    auto at = [&](const std::string& key) {
        // The key is captured by copy, because the parameter may refer to a temporary string that
        // is gone once at() returns. The frame counter goes up after the callbacks, hence the + 1.
        return [&fired, this, key](float) {
            fired.push_back(key + "@" + std::to_string(director()->getTotalFrames() + 1));
        };
    };
    const uint64_t base = director()->getTotalFrames();
    // The expected strings hold absolute frame numbers, so the test makes sense only from frame
    // zero.
    ASSERT_EQ(base, 0u);
    node->scheduleUpdate();
    node->schedule(at("every 0.05"), 0.05f, "every 0.05");
    // Two repeats after the first call make three in total. The first waits for the 0.1 s delay,
    // so they come at frames 6, 9 and 12.
    node->schedule(at("thrice"), 0.05f, 2, 0.1f, "thrice");
    node->scheduleOnce(at("once"), 0.2f, "once");
    node->schedule(at("2s"), 2.0f, "2s");
    step(9);
    EXPECT_EQ(fired, (std::vector<std::string>{"every 0.05@3", "every 0.05@6", "thrice@6", "every 0.05@9",
                                               "thrice@9"}));
    fired.clear();
    node->unschedule("every 0.05");
    // Brings the total to 241 frames, one past the second firing of the 2 s timer.
    step(241 - 9);
    EXPECT_EQ(fired, (std::vector<std::string>{"thrice@12", "once@12", "2s@120", "2s@240"}));
    EXPECT_EQ(node->updates, 241);
    EXPECT_FLOAT_EQ(node->lastDt, 1.0f / 60);
    EXPECT_FALSE(node->isScheduled("once"));
    EXPECT_TRUE(node->isScheduled("2s"));
    // Stops the per-frame update as well as the keyed timers. The next 130 frames pass frame 360,
    // where the 2 s timer would have fired again.
    node->unscheduleAllCallbacks();
    step(130);
    EXPECT_EQ(node->updates, 241);
    EXPECT_EQ(fired.size(), 4u);
}

TEST_F(NodeTest, TimersWaitWhileTheNodeIsNotRunning) {
    RefPtr<Node> node = Node::create();
    int calls = 0;
    node->schedule([&](float) { ++calls; }, 0.1f, "t");
    step(60);
    EXPECT_EQ(calls, 0);
    scene->addChild(node);
    // The 60 frames spent outside the scene don't count towards the interval: after entering, the
    // timer needs its full 6 frames and fires once.
    step(6);
    EXPECT_EQ(calls, 1);
    // Cleanup is skipped, so this checks that leaving the running scene is enough to stop the
    // calls.
    node->removeFromParentAndCleanup(false);
    step(60);
    EXPECT_EQ(calls, 1);
}

TEST_F(NodeTest, CallbacksMayRemoveNodesWhoseCallbacksAreStillPending) {
    // Three nodes tick in one frame; the first removes itself and the second, which must not tick.
    std::vector<std::string> ticks;
    auto* a = Probe::create("a");
    auto* b = Probe::create("b");
    auto* c = Probe::create("c");
    for (Probe* p : {a, b, c}) scene->addChild(p);
    step();  // drain the release pool: the scene is the only owner now
    // With no interval given, the callback runs every frame. It removes its own node last, since
    // the scene is that node's only owner and nothing captured is read afterwards.
    a->schedule(
        [&, a, b](float) {
            ticks.push_back("a");
            b->removeFromParent();
            a->removeFromParent();
        },
        "t");
    b->schedule([&](float) { ticks.push_back("b"); }, "t");
    c->schedule([&](float) { ticks.push_back("c"); }, "t");
    step();
    // Node c still ticks in the frame that lost a and b, so the removals don't make the scheduler
    // skip the callbacks behind them.
    EXPECT_EQ(ticks, (std::vector<std::string>{"a", "c"}));
    EXPECT_EQ(Probe::alive, 1);
    step();
    EXPECT_EQ(ticks, (std::vector<std::string>{"a", "c", "c"}));
}

TEST_F(NodeTest, RemovingSiblingsDuringLifecycleCallbacksIsSafe) {
    // A child that removes its next sibling when it leaves and adds one when it enters.
    struct Meddler : Node {
        Node* victim = nullptr;
        void onExit() override {
            Node::onExit();
            // The victim is a plain pointer that stays valid because the release pool holds the
            // node until step(). The parent check covers a victim that has already been removed.
            if (victim && victim->getParent()) victim->removeFromParent();
        }
        void onEnter() override {
            Node::onEnter();
            // Grows the parent's child list while the parent is still passing the enter call on to
            // its children.
            getParent()->addChild(Node::create());
        }
    };
    auto* holder = Node::create();
    auto* meddler = createWithInit<Meddler>();
    auto* victim = Probe::create("v");
    meddler->victim = victim;
    holder->addChild(meddler);
    holder->addChild(victim);
    scene->addChild(holder);
    // The meddler, the victim and the node the meddler added on entering.
    EXPECT_EQ(holder->getChildrenCount(), 3u);
    // The meddler's exit takes the victim out of the list in the middle of this call, which must
    // still end with an empty list.
    holder->removeAllChildren();
    EXPECT_EQ(holder->getChildrenCount(), 0u);
    step();
    EXPECT_EQ(Probe::alive, 0);
}

TEST_F(NodeTest, AddingANodeThatHasAParentIsRefused) {
    auto* a = Node::create();
    auto* b = Node::create();
    auto* child = Node::create();
    a->addChild(child);
    // The second parent turns the child away with a log line, and the first parent keeps it.
    b->addChild(child);
    EXPECT_EQ(child->getParent(), a);
    EXPECT_EQ(b->getChildrenCount(), 0u);
    EXPECT_TRUE(logged("Node: child already has a parent; not added"));
}

}  // namespace

namespace {

// A change to anything drawn moves the draw generation; setting what is already there does not, so
// a screen that refreshes its state with the same values stays still.
TEST_F(NodeTest, DrawGenerationMovesOnlyWhenWhatIsDrawnChanges) {
    // The local name hides the fixture's member, so the rest of the test works on the scene
    // started here.
    Scene* scene = runScene();
    Sprite* sprite = Sprite::create();
    scene->addChild(sprite);
    Node* other = Node::create();
    struct Case {
        const char* name;
        std::function<void()> change;
    };
    // All rows share one sprite and run in order, each on the state the earlier ones left. After
    // "visibility" the sprite is hidden, and later changes still count. Each row must set a value
    // the sprite doesn't have yet, or the first check fails.
    const Case cases[] = {
        {"position", [&] { sprite->setPosition(3, 4); }},
        {"anchor",
         [&] {
             sprite->setAnchorPoint({0.25f, 0.75f});
         }},
        {"anchor ignored", [&] { sprite->setIgnoreAnchorPointForPosition(true); }},
        {"content size",
         [&] {
             sprite->setContentSize({5, 6});
         }},
        {"scale", [&] { sprite->setScale(2); }},
        {"rotation", [&] { sprite->setRotation(30); }},
        {"visibility", [&] { sprite->setVisible(false); }},
        {"opacity", [&] { sprite->setOpacity(9); }},
        {"colour", [&] { sprite->setColor(Color3B(1, 2, 3)); }},
        {"cascading opacity", [&] { sprite->setCascadeOpacityEnabled(true); }},
        {"z-order", [&] { sprite->setLocalZOrder(4); }},
        {"flip", [&] { sprite->setFlippedX(true); }},
        {"blend", [&] { sprite->setBlendFunc(BlendFunc::Additive); }},
        {"texture rect", [&] { sprite->setTextureRect(Rect(0, 0, 2, 2)); }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        uint64_t before = DrawGeneration::current();
        c.change();
        EXPECT_GT(DrawGeneration::current(), before);
        before = DrawGeneration::current();
        c.change();
        EXPECT_EQ(DrawGeneration::current(), before) << "the same value again";
    }
    uint64_t before = DrawGeneration::current();
    scene->addChild(other);
    EXPECT_GT(DrawGeneration::current(), before);
    before = DrawGeneration::current();
    other->removeFromParent();
    EXPECT_GT(DrawGeneration::current(), before);
    // An action moves the node through its setters.
    sprite->runAction(MoveBy::create(1, {60, 0}));
    // Read after runAction, so the increase must come from the stepped frame and not from starting
    // the action.
    before = DrawGeneration::current();
    step();
    EXPECT_GT(DrawGeneration::current(), before);
}

}  // namespace
