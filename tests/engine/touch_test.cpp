/*
 * Sends touches, keys, text and custom events through the dispatcher and checks who hears them, in
 * what order and with what data. Most tests attach listeners to nodes of the running scene and let
 * them append to a journal. Comparing the whole journal makes an extra call fail just as a missing
 * one does. Several handlers remove nodes or replace the scene while a touch is still being
 * delivered, so the dispatcher has to cope with its listeners vanishing under it.
 */
#include "engine/events/Touch.h"

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

class TouchTest : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = runScene();
    }
    EventDispatcher* dispatcher() { return director()->getEventDispatcher(); }

    // A listener on `node` that journals every call as "<name>:<phase>" and claims when told to.
    EventListenerTouchOneByOne* listen(Node* node, const std::string& name, bool claim, bool swallow) {
        auto* l = EventListenerTouchOneByOne::create();
        l->setSwallowTouches(swallow);
        // name and claim are copied because the handler runs long after listen has returned; the
        // journal is reached through the fixture.
        l->onTouchBegan = [this, name, claim](Touch*, Event*) {
            journal.push_back(name + ":began");
            return claim;
        };
        l->onTouchMoved = [this, name](Touch*, Event*) { journal.push_back(name + ":moved"); };
        l->onTouchEnded = [this, name](Touch*, Event*) { journal.push_back(name + ":ended"); };
        l->onTouchCancelled = [this, name](Touch*, Event*) { journal.push_back(name + ":cancelled"); };
        // Without a node the listener comes back unregistered, and the caller adds it with a fixed
        // priority.
        if (node) {
            dispatcher()->addEventListenerWithSceneGraphPriority(l, node);
        }
        return l;
    }
    Node* child(Node* parent, int z) {
        auto* n = Node::create();
        parent->addChild(n, z);
        return n;
    }

    // Holds no reference. After a scene change it may only be compared, not followed, until it is
    // assigned again.
    Scene* scene = nullptr;
    std::vector<std::string> journal;
};

using Journal = std::vector<std::string>;

TEST_F(TouchTest, ClaimantAloneReceivesMovesAndEnd) {
    listen(child(scene, 0), "low", true, false);
    listen(child(scene, 1), "high", true, false);
    touchDown({10, 10});
    touchMove({20, 20});
    touchUp({20, 20});
    // Not swallowing: both see the beginning and both claim.
    EXPECT_EQ(journal,
              (Journal{"high:began", "low:began", "high:moved", "low:moved", "high:ended", "low:ended"}));
}

TEST_F(TouchTest, SwallowingClaimStopsLowerListeners) {
    listen(child(scene, 0), "low", true, true);
    listen(child(scene, 1), "high", true, true);
    tap({10, 10});
    // high's claim swallows the touch at its beginning, so low never becomes a claimant and misses
    // the end as well.
    EXPECT_EQ(journal, (Journal{"high:began", "high:ended"}));
}

TEST_F(TouchTest, UnclaimedTouchFallsThroughAndLaterPhasesSkipTheDecliner) {
    listen(child(scene, 0), "low", true, true);
    // Swallowing is switched on here but has no effect without a claim, so low still gets the
    // touch.
    listen(child(scene, 1), "high", false, true);
    touchDown({10, 10});
    touchMove({11, 11});
    touchCancel({11, 11});
    EXPECT_EQ(journal, (Journal{"high:began", "low:began", "low:moved", "low:cancelled"}));
}

TEST_F(TouchTest, OrderIsFrontMostFirstByZAndTreePositionThenFixedPriorities) {
    // Drawing order: back(-1), a, a.behind(-2 under a), ... front-most is last drawn.
    Node* a = child(scene, 0);
    Node* aBehind = child(a, -2);
    Node* aFront = child(a, 5);
    Node* b = child(scene, 1);
    Node* back = child(scene, -1);
    Node* aSecond = child(a, 5);  // equal z, added later: drawn after aFront
    listen(a, "a", false, false);
    listen(aBehind, "aBehind", false, false);
    listen(aFront, "aFront", false, false);
    listen(b, "b", false, false);
    listen(back, "back", false, false);
    listen(aSecond, "aSecond", false, false);
    // Registered in the order -1, 1, -5, so the expected order can only come from sorting by
    // priority.
    dispatcher()->addEventListenerWithFixedPriority(listen(nullptr, "fixed-1", false, false), -1);
    dispatcher()->addEventListenerWithFixedPriority(listen(nullptr, "fixed+1", false, false), 1);
    dispatcher()->addEventListenerWithFixedPriority(listen(nullptr, "fixed-5", false, false), -5);
    touchDown({1, 1});
    // Negative fixed priorities come first, lowest value leading, and positive ones come after the
    // whole scene graph. In between, nodes go front to back: b at z 1, then a's two z 5 children
    // with the later one first, then a itself, then aBehind, which is drawn before its parent, and
    // last back at z -1.
    EXPECT_EQ(journal, (Journal{"fixed-5:began", "fixed-1:began", "b:began", "aSecond:began", "aFront:began",
                                "a:began", "aBehind:began", "back:began", "fixed+1:began"}));

    // Re-ordering takes effect at the next touch.
    journal.clear();
    b->setLocalZOrder(-5);
    // A second finger id is used because finger 0 is still down.
    touchDown({1, 1}, 1);
    // At z -5, b is now drawn even before back at -1. The nodes that followed it each move up one
    // place, and b lands at index 7, just ahead of fixed+1.
    EXPECT_EQ(journal[2], "aSecond:began");
    EXPECT_EQ(journal[7], "b:began");
}

TEST_F(TouchTest, ListenersActOnlyWhileTheirNodeRunsAndGoWithCleanup) {
    // The reference keeps the node alive while it has no parent, both here and after its removal
    // below.
    RefPtr<Node> detached = Node::create();
    listen(detached.get(), "detached", true, true);
    Node* attached = child(scene, 0);
    listen(attached, "attached", true, true);
    // Counts detached's listener too: it is registered although its node is not running.
    const size_t before = dispatcher()->getListenerCount();
    tap({5, 5});
    EXPECT_EQ(journal, (Journal{"attached:began", "attached:ended"}));

    journal.clear();
    scene->addChild(detached);  // now running, on top
    tap({5, 5});
    // Both nodes have the same z, so the one added later is in front, and its swallowing claim
    // keeps attached silent.
    EXPECT_EQ(journal, (Journal{"detached:began", "detached:ended"}));

    detached->removeFromParentAndCleanup(false);  // kept but not running: silent, still registered
    EXPECT_EQ(dispatcher()->getListenerCount(), before);
    attached->removeFromParent();  // cleaned up: its listener is gone
    EXPECT_EQ(dispatcher()->getListenerCount(), before - 1);
    journal.clear();
    tap({5, 5});
    EXPECT_TRUE(journal.empty());
}

TEST_F(TouchTest, ClaimDoesNotOutliveItsTouchWhenTheNodeStopsRunningMidTouch) {
    Node* panel = child(scene, 0);
    auto* l = listen(panel, "panel", true, true);
    bool claimNext = true;
    // Replaces the handler made by listen so that the answer can change between touches; claimNext
    // is captured by reference for that. The ended handler from listen stays and would journal a
    // wrongly delivered end.
    l->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("panel:began");
        return claimNext;
    };
    // Keeps the panel alive between its removal and its return to the scene.
    RefPtr<Node> keep(panel);
    touchDown({5, 5});
    panel->removeFromParentAndCleanup(false);  // leaves mid-touch, the end goes nowhere
    touchUp({5, 5});
    scene->addChild(panel);
    claimNext = false;
    tap({5, 5});  // same id, declined: the old claim must not deliver this end
    // Two beginnings and no end: the first end came while the panel was out of the scene, and the
    // second touch was declined.
    EXPECT_EQ(journal, (Journal{"panel:began", "panel:began"}));
}

TEST_F(TouchTest, ListenerRemovingItsOwnNodeMidTouchIsSafe) {
    listen(child(scene, 0), "low", true, true);
    // Began: claim, then remove own node (the dialog closes itself on touch).
    Node* dialog = child(scene, 10);
    auto* l = listen(dialog, "dialog", true, true);
    // The handler removes its node, and with it this listener, before it returns the claim.
    l->onTouchBegan = [&, dialog](Touch*, Event*) {
        journal.push_back("dialog:began");
        dialog->removeFromParent();
        return true;
    };
    touchDown({5, 5});
    touchMove({6, 6});
    touchUp({6, 6});
    // The claim still swallows the touch, so low hears nothing, and the move and end have no
    // listener left to go to.
    EXPECT_EQ(journal, (Journal{"dialog:began"}));

    // Ended: remove own node, and with it a node whose listener would come next.
    journal.clear();
    Node* closer = child(scene, 20);
    Node* next = child(scene, 19);
    // Neither this listener nor closer swallows, so all three claim the touch and are due its end.
    listen(next, "next", true, false);
    auto* c = listen(closer, "closer", true, false);
    c->onTouchEnded = [&, closer, next](Touch*, Event*) {
        journal.push_back("closer:ended");
        // closer is in front and hears the end first, so next is removed before its own turn in
        // the same delivery.
        next->removeFromParent();
        closer->removeFromParent();
    };
    tap({5, 5});
    // next:ended is missing because its listener went away in time, while low, further down the
    // list, must still be reached.
    EXPECT_EQ(journal, (Journal{"closer:began", "next:began", "low:began", "closer:ended", "low:ended"}));
    // Only low's node is left; dialog, closer and next have all been removed.
    EXPECT_EQ(scene->getChildrenCount(), 1u);
}

TEST_F(TouchTest, ReplacingTheSceneFromATouchHandlerIsSafe) {
    Node* button = child(scene, 0);
    auto* l = listen(button, "button", true, true);
    l->onTouchEnded = [&](Touch*, Event*) {
        journal.push_back("button:ended");
        // The scene that owns the button is replaced while the button's own handler is still
        // running.
        director()->replaceScene(Scene::create());
    };
    tap({5, 5});
    EXPECT_NE(director()->getRunningScene(), scene);
    EXPECT_EQ(journal, (Journal{"button:began", "button:ended"}));
    // Runs one more frame after the change, with the new scene in place.
    step();
}

TEST_F(TouchTest, LocationsArriveInDesignPointsFromFramePixels) {
    // The scale is the smaller of 1280 / 640 = 2 and 2400 / 960 = 2.5. The design area then takes
    // 960 * 2 = 1920 px of the height, and the remaining 480 px are split into two bars.
    resetDirector({640, 960}, {1280, 2400});  // show-all: scale 2, 240 px bars top and bottom
    scene = runScene();
    std::vector<Vec2> seen;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch* t, Event*) {
        seen.push_back(t->getLocation());
        return true;
    };
    l->onTouchMoved = [&](Touch* t, Event*) {
        seen.push_back(t->getPreviousLocation());
        seen.push_back(t->getLocation());
        seen.push_back(t->getStartLocation());
        EXPECT_EQ(t->getID(), 3);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(l, scene);
    auto* input = director()->getInputQueue();
    // Frame y grows downwards, so the design bottom lies at 240 + 1920 = 2160 and the top at 240.
    // Both events wait in the queue until step delivers them.
    input->pushTouchBegan(3, {0, 2160});    // bottom-left corner of the design area
    input->pushTouchMoved(3, {1280, 240});  // top-right corner
    step();
    // One location comes from the beginning and three from the move. The previous and the start
    // location are both the point where the finger landed.
    ASSERT_EQ(seen.size(), 4u);
    EXPECT_EQ(seen[0], Vec2(0, 0));
    EXPECT_EQ(seen[1], Vec2(0, 0));
    EXPECT_EQ(seen[2], Vec2(640, 960));
    EXPECT_EQ(seen[3], Vec2(0, 0));
}

TEST_F(TouchTest, KeysAndTextReachListenersInRegistrationOrderPerNode) {
    // A layer's keypad switch and a key listener registered on it afterwards both hear a release,
    // in that order.
    struct KeyLayer : Layer {
        // A local struct cannot reach the fixture's members by itself, so it gets a pointer to the
        // journal, which must be set before any key arrives.
        std::vector<std::string>* journal = nullptr;
        void onKeyReleased(KeyCode key, Event*) override {
            journal->push_back("keypad:" + std::to_string(static_cast<int>(key)));
        }
    };
    auto* layer = createWithInit<KeyLayer>();
    layer->journal = &journal;
    scene->addChild(layer);
    // Has to come before the key listener is added, because listeners on one node are called in
    // the order they were registered.
    layer->setKeypadEnabled(true);
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [&](KeyCode key, Event* e) {
        journal.push_back("listener:" + std::to_string(static_cast<int>(key)));
        EXPECT_EQ(e->getCurrentTarget(), layer);
    };
    dispatcher()->addEventListenerWithSceneGraphPriority(keys, layer);
    auto* text = EventListenerTextInput::create();
    // The text arrives in one call with its multi-byte character whole, not byte by byte.
    text->onText = [&](const std::string& s) { journal.push_back("text:" + s); };
    dispatcher()->addEventListenerWithSceneGraphPriority(text, layer);
    releaseKey(KeyCode::Back);
    releaseKey(KeyCode::Backspace);
    pressKey(KeyCode::Enter);  // nobody listens to presses
    typeText("héllo");
    EXPECT_EQ(journal, (Journal{"keypad:6", "listener:6", "keypad:7", "listener:7", "text:héllo"}));

    journal.clear();
    // Turns off only the layer's own key handling; the listener registered separately on the same
    // node keeps hearing keys.
    layer->setKeypadEnabled(false);
    EXPECT_FALSE(layer->isKeypadEnabled());
    releaseKey(KeyCode::Back);
    EXPECT_EQ(journal, (Journal{"listener:6"}));
}

TEST_F(TouchTest, CustomEventsReachListenersOfThatNameWithTheirData) {
    int payload = 42;
    std::vector<int> got;
    dispatcher()->addCustomEventListener(kEventRendererRecreated, [&](EventCustom* e) {
        // The data travels as an untyped pointer, so the cast must match what the sender passed,
        // here the address of an int.
        got.push_back(*static_cast<int*>(e->getUserData()));
    });
    auto* other = dispatcher()->addCustomEventListener("other", [&](EventCustom*) { got.push_back(-1); });
    dispatcher()->dispatchCustomEvent(kEventRendererRecreated, &payload);
    dispatcher()->removeEventListener(other);
    // Had the removal failed, this would add -1 to the results.
    dispatcher()->dispatchCustomEvent("other");
    EXPECT_EQ(got, (std::vector<int>{42}));
    dispatcher()->removeCustomEventListeners(kEventRendererRecreated);
    dispatcher()->dispatchCustomEvent(kEventRendererRecreated, &payload);
    // Still one entry: removing by name has silenced the first listener, so the second dispatch of
    // the same payload adds nothing.
    EXPECT_EQ(got.size(), 1u);
}

}  // namespace
