// Random structural changes from inside timers, actions and touch handlers: under the sanitizers this
// catches any iteration that a removal, a re-order or a scene change can invalidate.

#include <gtest/gtest.h>

#include <functional>
#include <random>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// The helpers feed each other: populate adds nodes whose listeners and actions call mutate, and
// mutate changes a random live node or calls populate and animate to arm more callbacks. All
// random choices go through pick, so the seed decides them.
class SceneChurnTest : public engine::testing::HeadlessTest {
  protected:
    std::mt19937 rng;
    int mutations = 0;
    // Both bounds are inclusive, so the result is 0 to n - 1 and n must be at least 1.
    int pick(int n) { return std::uniform_int_distribution<int>(0, n - 1)(rng); }

    // Every node below the running scene, in any order.
    std::vector<Node*> liveNodes() {
        // The running scene itself comes first in the list, so it can be picked as a target too.
        // The pointers hold no reference and are good only until the next change to the tree.
        std::vector<Node*> out;
        std::function<void(Node*)> walk = [&](Node* n) {
            out.push_back(n);
            for (Node* c : n->getChildren()) walk(c);
        };
        if (director()->getRunningScene()) walk(director()->getRunningScene());
        return out;
    }
    Node* randomNode() {
        auto nodes = liveNodes();
        return nodes.empty() ? nullptr : nodes[pick(static_cast<int>(nodes.size()))];
    }

    void mutate() {
        ++mutations;
        Node* target = randomNode();
        if (!target) return;
        // Cases 0 to 6 have one chance in nine each; 7 and 8 both fall to the default, so animate
        // gets two in nine.
        switch (pick(9)) {
            case 0:
                // A node without a parent, such as a scene at the root, has nothing to be removed
                // from and is left alone.
                if (target->getParent()) target->removeFromParentAndCleanup(pick(2) == 0);
                break;
            case 1:
                populate(target, 1 + pick(3));
                break;
            case 2:
                target->stopAllActions();
                break;
            case 3:
                target->setLocalZOrder(pick(7) - 3);
                break;
            case 4:
                target->removeAllChildren();
                break;
            case 5:
                target->unscheduleAllCallbacks();
                break;
            case 6:
                // The second draw makes a scene change happen in about one of 90 mutations (1/9 *
                // 1/10). The new scene is filled before it is handed over, so it already has
                // listeners when it starts.
                if (pick(10) == 0) {
                    Scene* next = Scene::create();
                    populate(next, 5);
                    director()->replaceScene(pick(2) ? static_cast<Scene*>(TransitionFade::create(0.1f, next))
                                                     : next);
                }
                break;
            default:
                animate(target);
                break;
        }
    }

    void animate(Node* n) {
        switch (pick(4)) {
            case 0:
                // The delay is 0 to 0.09 s. mutate may remove n itself while the sequence still
                // has MoveBy and RemoveSelf to go.
                n->runAction(Sequence::create(DelayTime::create(0.01f * pick(10)),
                                              CallFunc::create([this] { mutate(); }),
                                              MoveBy::create(0.05f, {1, 1}), RemoveSelf::create()));
                break;
            case 1:
                n->runAction(Spawn::create(FadeOut::create(0.1f), CallFunc::create([this] { mutate(); })));
                break;
            case 2:
                // The interval is 0, 0.02, 0.04 or 0.06 s. The key is the same each time, so a
                // node drawn twice is scheduled again under a key it already used.
                n->schedule([this](float) { mutate(); }, 0.02f * pick(4), "churn");
                break;
            default:
                n->runAction(RepeatForever::create(
                    Sequence::create(Blink::create(0.1f, 2), CallFunc::create([this] { mutate(); }))));
                break;
        }
    }

    void populate(Node* parent, int count) {
        for (int i = 0; i < count; ++i) {
            Node* child =
                pick(3) == 0 ? static_cast<Node*>(LayerColor::create(Color4B(1, 2, 3, 4))) : Node::create();
            child->setContentSize({640, 960});
            // z runs from -2 to 2, so with more than five children some must share a value and
            // depend on the order they were added.
            parent->addChild(child, pick(5) - 2, i);
            auto* l = EventListenerTouchOneByOne::create();
            l->setSwallowTouches(pick(2) == 0);
            // The tree changes before the claim is answered, so this listener's own node may be
            // gone by the time the dispatcher gets the result.
            l->onTouchBegan = [this](Touch*, Event*) {
                mutate();
                return pick(2) == 0;
            };
            l->onTouchEnded = [this](Touch*, Event*) { mutate(); };
            director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, child);
            if (pick(2)) animate(child);
        }
    }

    void checkTree(Node* n, bool running) {
        EXPECT_EQ(n->isRunning(), running);
        for (Node* c : n->getChildren()) {
            EXPECT_EQ(c->getParent(), n);
            checkTree(c, running);
        }
    }
};

TEST_F(SceneChurnTest, RandomRemovalsReordersAndSceneChangesFromCallbacksStayConsistent) {
    for (unsigned seed : {1u, 2u, 3u, 4u}) {
        SCOPED_TRACE(seed);
        // A fixed seed repeats the same draws with the same standard library, so a failing seed
        // named by the trace can be replayed. It is set before populate, which already draws from
        // rng.
        rng.seed(seed);
        mutations = 0;
        resetDirector();
        populate(runScene(), 20);
        for (int frame = 0; frame < 900; ++frame) {
            // Of the 900 rounds, 300 send a touch and 600 step. The finger lifts at a point drawn
            // separately from where it landed.
            if (frame % 3 == 0) {
                touchDown({static_cast<float>(pick(640)), static_cast<float>(pick(960))});
                touchUp({static_cast<float>(pick(640)), static_cast<float>(pick(960))});
            } else {
                step();
            }
            // Removals can strip the scene of every node that would call mutate; topping it up
            // keeps the churn going.
            if (liveNodes().size() < 10) populate(director()->getRunningScene(), 10);
            if (frame % 50 == 0) {
                drawFrame();
                checkTree(director()->getRunningScene(), true);
            }
        }
        checkTree(director()->getRunningScene(), true);
        // Guards against a run that passes only because few callbacks fired.
        EXPECT_GT(mutations, 1000);
    }
}

}  // namespace
