/*
 * Drives the director without a window, one fixed tick of 1/60 s at a time, and checks what
 * happens in which frame. Scenes and nodes write their callbacks into a shared journal, often with
 * the frame number, so order and timing are compared as lists of text. Scene changes asked for
 * during a tick take effect at its end, which is why the tests step before they look. Other tests
 * cover the screen layout, posted tasks, the fade transition, and how real time is turned into
 * ticks or into a time to sleep.
 */
#include "engine/scene/Director.h"

#include <gtest/gtest.h>

#include <atomic>
#include <functional>
#include <limits>
#include <string>
#include <thread>
#include <vector>

#include "engine/actions/Actions.h"
#include "engine/events/EventDispatcher.h"
#include "engine/platform/FrameStepper.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/TransitionFade.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

using Journal = std::vector<std::string>;

class DirectorTest : public engine::testing::HeadlessTest {
  protected:
    Journal journal;
};

// Journals its lifecycle with the frame number it happened in.
struct JournalScene : Scene {
    // Not owned. The journal must outlive the scene, which still writes to it while being exited
    // and cleaned up.
    Journal* journal = nullptr;
    std::string name;
    // Shared by all tests in the process, so a test that reads it sets it to 0 first.
    static inline int alive = 0;
    JournalScene() { ++alive; }
    ~JournalScene() override { --alive; }
    // Journal and name are set after creation, so nothing that runs during init may call `note`.
    static JournalScene* create(Journal* journal, const std::string& name) {
        auto* s = createWithInit<JournalScene>();
        s->journal = journal;
        s->name = name;
        return s;
    }
    void note(const std::string& what) {
        // Gives entries such as "menu:exit@5": scene, event and the number of frames completed
        // before the current tick.
        journal->push_back(name + ":" + what + "@" +
                           std::to_string(Director::getInstance()->getTotalFrames()));
    }
    void onEnter() override {
        Scene::onEnter();
        note("enter");
    }
    void onEnterTransitionDidFinish() override {
        Scene::onEnterTransitionDidFinish();
        note("ready");
    }
    // Notes before calling the base class, while entering notes after it. In both cases the entry
    // is written while the scene is still in its active state.
    void onExit() override {
        note("exit");
        Scene::onExit();
    }
    void cleanup() override {
        note("cleanup");
        Scene::cleanup();
    }
};

struct ResolutionCase {
    Size frame;
    Size design;
    Rect viewport;  // pixels, top-left origin
};

TEST_F(DirectorTest, ShowAllKeepsTheWholeDesignAreaVisibleWithAspectKept) {
    // The scale is the smaller of the two side ratios. For an 800x960 frame and a 640x960 design
    // these are 1.25 and 1, so the area stays 640 wide and the spare 160 pixels are split into two
    // bars of 80.
    const ResolutionCase cases[] = {
        // The game sizes its design area to the frame's aspect: nothing is cut or bordered.
        {{1080, 1920}, {640, 1920 * 640 / 1080.0f}, {0, 0, 1080, 1920}},
        {{1536, 2048}, {720, 960}, {0, 0, 1536, 2048}},
        {{640, 960}, {640, 960}, {0, 0, 640, 960}},
        // Mismatched aspects get bars: left/right on a wide frame, top/bottom on a tall one.
        {{800, 960}, {640, 960}, {80, 0, 640, 960}},
        {{640, 1200}, {640, 960}, {0, 120, 640, 960}},
        {{320, 480}, {640, 960}, {0, 0, 320, 480}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(::testing::Message() << c.frame.width << "x" << c.frame.height);
        Director* d = director();
        d->setFrameSize(c.frame);
        d->setDesignResolutionSize(c.design.width, c.design.height, ResolutionPolicy::ShowAll);
        EXPECT_EQ(d->getWinSize(), c.design);
        EXPECT_EQ(d->getVisibleSize(), c.design);
        EXPECT_EQ(d->getVisibleOrigin(), Vec2(0, 0));
        Rect vp = d->getViewportInPixels();
        EXPECT_NEAR(vp.origin.x, c.viewport.origin.x, 1e-3);
        EXPECT_NEAR(vp.origin.y, c.viewport.origin.y, 1e-3);
        EXPECT_NEAR(vp.size.width, c.viewport.size.width, 1e-2);
        EXPECT_NEAR(vp.size.height, c.viewport.size.height, 1e-2);
        // The design area's bottom-left corner is the viewport's bottom-left pixel, top-right likewise.
        Vec2 bottomLeft = d->convertDesignToFrame({0, 0});
        // Design y grows upwards and frame y downwards, so the design's origin lands on the
        // viewport's largest y. The second corner is converted the other way, which covers both
        // functions.
        EXPECT_NEAR(bottomLeft.x, vp.getMinX(), 1e-3);
        EXPECT_NEAR(bottomLeft.y, vp.getMaxY(), 1e-3);
        Vec2 topRight = d->convertFrameToDesign({vp.getMaxX(), vp.getMinY()});
        EXPECT_NEAR(topRight.x, c.design.width, 1e-2);
        EXPECT_NEAR(topRight.y, c.design.height, 1e-2);
    }
}

TEST_F(DirectorTest, TickRunsInputTimersActionsTasksThenDrainsThePool) {
    // Writes to the journal when destroyed, which shows the moment the pool lets go of it.
    struct Marker : Ref {
        Journal* j;
        explicit Marker(Journal* j_) : j(j_) {}
        ~Marker() override { j->push_back("pool"); }
    };
    struct Updating : Node {
        Journal* j = nullptr;
        void update(float) override { j->push_back("update"); }
    };
    Scene* scene = runScene();
    auto* node = createWithInit<Updating>();
    node->j = &journal;
    scene->addChild(node);
    step();

    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) {
        journal.push_back("input");
        (new Marker(&journal))->autorelease();
        // Posted during the input phase and still run in the same tick, after timers and actions.
        director()->postTask([&] { journal.push_back("task"); });
        return true;
    };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, node);
    node->scheduleUpdate();
    node->schedule([&](float) { journal.push_back("timer"); }, "t");
    node->runAction(RepeatForever::create(
        Sequence::create(DelayTime::create(0), CallFunc::create([&] { journal.push_back("action"); }))));
    touchDown({1, 1});
    // No step is called after the touch, so `touchDown` runs the tick itself. One entry of each
    // kind shows that it was a single tick.
    EXPECT_EQ(journal, (Journal{"input", "update", "timer", "action", "task", "pool"}));
}

TEST_F(DirectorTest, PausedDirectorFreezesTimeButStillRunsTasksAndInput) {
    Scene* scene = runScene();
    auto* node = Node::create();
    scene->addChild(node);
    int timer = 0, tasks = 0;
    node->schedule([&](float) { ++timer; }, "t");
    node->runAction(MoveBy::create(1, {60, 0}));
    director()->pause();
    EXPECT_TRUE(director()->isPaused());
    director()->postTask([&] { ++tasks; });
    step(30);
    EXPECT_EQ(timer, 0);
    // The task ran exactly once during the 30 paused ticks, while the timer and the action did not
    // advance.
    EXPECT_EQ(tasks, 1);
    EXPECT_EQ(node->getPosition().x, 0);
    director()->resume();
    step(60);
    // 60 ticks are the full second. Had the paused ones been made up afterwards, the timer would
    // stand at 90.
    EXPECT_EQ(timer, 60);
    EXPECT_EQ(node->getPosition().x, 60);
}

TEST_F(DirectorTest, TasksPostedFromOtherThreadsRunOnTheGameThreadInOrder) {
    std::vector<int> order;
    std::vector<std::thread::id> threads;
    std::thread worker([&] {
        for (int i = 0; i < 100; ++i)
            director()->postTask([&, i] {
                order.push_back(i);
                threads.push_back(std::this_thread::get_id());
            });
    });
    // Joining first means all 100 tasks are queued and no other thread touches the vectors while
    // the step below runs them.
    worker.join();
    EXPECT_TRUE(order.empty());
    step();
    ASSERT_EQ(order.size(), 100u);
    for (int i = 0; i < 100; ++i) EXPECT_EQ(order[i], i);
    for (auto id : threads) EXPECT_EQ(id, std::this_thread::get_id());
}

TEST_F(DirectorTest, ReplaceSceneSwapsAtTheEndOfTheTickAndFreesTheOldScene) {
    JournalScene::alive = 0;
    director()->runWithScene(JournalScene::create(&journal, "menu"));
    // The first scene is entered at once, without waiting for the end of a tick.
    EXPECT_EQ(journal, (Journal{"menu:enter@0", "menu:ready@0"}));
    step(3);
    journal.clear();
    auto* menu = director()->getRunningScene();
    // Replaced from inside an action of the old scene.
    menu->runAction(Sequence::create(DelayTime::create(0.05f), CallFunc::create([&] {
                                         director()->replaceScene(JournalScene::create(&journal, "play"));
                                         journal.push_back("asked");
                                     })));
    step(3);
    // 0.05 s are three ticks, so the action fires in the tick with frame number 5. "asked" comes
    // before the exit because replaceScene only notes the request there, and the action can finish
    // inside a scene that still exists.
    EXPECT_EQ(journal, (Journal{"asked", "menu:exit@5", "menu:cleanup@5", "play:enter@5", "play:ready@5"}));
    EXPECT_EQ(JournalScene::alive, 1);
}

TEST_F(DirectorTest, TransitionFadeOrdersLifecycleAndLastsItsDuration) {
    JournalScene::alive = 0;
    director()->runWithScene(JournalScene::create(&journal, "menu"));
    auto* menu = director()->getRunningScene();
    auto* menuLayer = LayerColor::create(Color4B(255, 0, 0, 255));
    menu->addChild(menuLayer);
    int oldSceneTouches = 0;
    auto* l = EventListenerTouchOneByOne::create();
    l->onTouchBegan = [&](Touch*, Event*) { return ++oldSceneTouches > 0; };
    director()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(l, menuLayer);
    journal.clear();

    auto* play = JournalScene::create(&journal, "play");
    play->addChild(LayerColor::create(Color4B(0, 0, 255, 255)));
    director()->replaceScene(TransitionFade::create(0.2f, play));
    step();  // the transition starts at the end of frame 0
    // The new scene enters when the fade starts, but its "ready" is held back until the fade ends.
    // Until then both scenes are running.
    EXPECT_EQ(journal, (Journal{"play:enter@0"}));
    EXPECT_TRUE(menu->isRunning());

    // First half: the old scene under a darkening black quad; input is off.
    tap({5, 5});
    // Touches are switched off for the whole transition, so the listener in the old scene must not
    // be called.
    EXPECT_EQ(oldSceneTouches, 0);
    auto frame = drawFrame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].vertices[0].color.r, 255);
    // 0.2 s are 12 ticks, 6 for each half. The tap took two of them, so alpha is 255 * 2 / 6 = 85.
    EXPECT_EQ(frame[1].vertices[0].color, Color4B(0, 0, 0, 85));  // 2 of 6 frames
    step(4);
    // Four more ticks complete the first half: the quad is fully black, which hides the change of
    // scene.
    EXPECT_EQ(drawFrame()[1].vertices[0].color.a, 255);
    step();
    // Second half: the new scene shows through a lightening quad.
    frame = drawFrame();
    EXPECT_EQ(frame[0].vertices[0].color.b, 255);
    // One tick into the second half, 5/6 of 255 is left. The tolerance accepts rounding either
    // way.
    EXPECT_NEAR(frame[1].vertices[0].color.a, 212.5, 1);  // 1 of 6 frames
    step(4);
    EXPECT_EQ(journal, (Journal{"play:enter@0"}));
    step();  // frame 12 of the transition
    EXPECT_EQ(journal, (Journal{"play:enter@0", "menu:exit@12", "menu:cleanup@12", "play:ready@12"}));
    EXPECT_EQ(director()->getRunningScene(), play);
    EXPECT_EQ(JournalScene::alive, 1);
    // Only the new scene's layer is left; the fade's quad has gone together with the transition.
    EXPECT_EQ(drawFrame().size(), 1u);
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
}

TEST_F(DirectorTest, ReplacingADuringTransitionExitsBothScenes) {
    JournalScene::alive = 0;
    director()->runWithScene(JournalScene::create(&journal, "a"));
    director()->replaceScene(TransitionFade::create(0.2f, JournalScene::create(&journal, "b")));
    step(3);
    journal.clear();
    director()->replaceScene(JournalScene::create(&journal, "c"));
    step();
    // The fade keeps both scenes running, so both must exit, and both do so before either is
    // cleaned up. "b" never became ready, because its fade was cut short.
    EXPECT_EQ(journal,
              (Journal{"a:exit@3", "b:exit@3", "a:cleanup@3", "b:cleanup@3", "c:enter@3", "c:ready@3"}));
    step();
    EXPECT_EQ(JournalScene::alive, 1);
    // The fade had switched input off, so breaking it off has to switch it on again too.
    EXPECT_TRUE(director()->getEventDispatcher()->isEnabled());
}

TEST_F(DirectorTest, LayerColorDrawsOneUntexturedQuadOfTheVisibleSize) {
    resetDirector({720, 960}, {1536, 2048});
    Scene* scene = runScene();
    auto* parent = Node::create();
    // Without this the parent's opacity would not reach the child, and the alpha of 50 expected
    // below would stay at 100.
    parent->setCascadeOpacityEnabled(true);
    parent->setOpacity(128);
    parent->setPosition(10, 0);
    scene->addChild(parent);
    auto* dim = LayerColor::create(Color4B(0, 0, 0, 100));
    parent->addChild(dim);
    auto* small = LayerColor::create(Color4B(255, 255, 0, 255), 64, 32);
    small->setPosition(100, 200);
    scene->addChild(small);
    auto frame = drawFrame();
    ASSERT_EQ(frame.size(), 2u);
    EXPECT_EQ(frame[0].texture, nullptr);
    EXPECT_EQ(frame[0].indices.size(), 6u);
    EXPECT_EQ(frame[0].bounds(), Rect(10, 0, 720, 960));
    // 100 * 128 / 255 is about 50.2, stored as 50.
    EXPECT_EQ(frame[0].vertices[2].color, Color4B(0, 0, 0, 50));
    EXPECT_EQ(frame[1].bounds(), Rect(100, 200, 64, 32));
    EXPECT_EQ(frame[1].vertices[0].color, Color4B(255, 255, 0, 255));
}

TEST_F(DirectorTest, FrameStepperTurnsRealTimeIntoWholeTicksAndDropsLongStalls) {
    // 5 is the most ticks that one advance may run.
    FrameStepper stepper(5);
    EXPECT_EQ(stepper.advance(0.010), 0);
    EXPECT_EQ(stepper.advance(0.010), 1);  // 20 ms: one tick, 3.3 ms left over
    EXPECT_EQ(stepper.advance(1.0 / 60), 1);
    // 3.3 ms were carried over, so 30 ms more make 33.3 ms, which is two ticks.
    EXPECT_EQ(stepper.advance(0.0300), 2);
    EXPECT_EQ(director()->getTotalFrames(), 4u);
    stepper.reset();
    EXPECT_EQ(stepper.advance(0.0166), 1);  // a frame a hair early still counts
    EXPECT_EQ(stepper.advance(0.0166), 1);
    EXPECT_EQ(stepper.advance(10.0), 5);  // a stall: capped, and the backlog is dropped
    // After the cap one further tick is still owed, then nothing: of the ten seconds no more than
    // that survives.
    EXPECT_EQ(stepper.advance(0), 1);
    EXPECT_EQ(stepper.advance(0), 0);

    // In the background the loop stops: nothing ticks, and the time away is not made up afterwards.
    // Posted work still runs, so what the game saved on the way out is not stuck in the queue.
    const uint64_t frames = director()->getTotalFrames();
    int timer = 0, tasks = 0;
    runScene()->schedule([&](float) { ++timer; }, "t");
    director()->stopAnimation();
    EXPECT_EQ(stepper.advance(5.0), 0);
    director()->postTask([&] { ++tasks; });
    director()->tick(kStep);
    // A stopped director's tick runs the posted work but does not count as a frame.
    EXPECT_EQ(director()->getTotalFrames(), frames);
    EXPECT_EQ(timer, 0);
    EXPECT_EQ(tasks, 1);
    director()->startAnimation();
    // 17 ms give a single tick, so none of the 5 s spent stopped were stored.
    EXPECT_EQ(stepper.advance(0.017), 1);
    EXPECT_EQ(timer, 1);
}

}  // namespace

namespace {

// How long the window loop may sleep: never while anything must run next frame, until the next timer
// otherwise, and for ever when nothing is scheduled or the game is stopped.
TEST_F(DirectorTest, TimeUntilNextWorkFollowsWhatIsScheduled) {
    Scene* scene = runScene();
    const double forever = std::numeric_limits<double>::infinity();
    EXPECT_EQ(director()->timeUntilNextWork(), forever);

    scene->schedule([](float) {}, 0.5f, "status");
    EXPECT_NEAR(director()->timeUntilNextWork(), 0.5, 1e-3);
    step(6);
    // Six ticks are 0.1 s, which leaves 0.4 of the 0.5 s interval.
    EXPECT_NEAR(director()->timeUntilNextWork(), 0.4, 1e-3);
    scene->scheduleOnce([](float) {}, 0.05f, "soon");
    // The earliest timer decides: 0.05 s comes before the remaining 0.4 s.
    EXPECT_NEAR(director()->timeUntilNextWork(), 0.05, 1e-3);
    scene->unschedule("soon");

    // `start` creates work for the next frame and `stop` removes it again, so each row leaves the
    // scene ready for the following one.
    struct Case {
        const char* name;
        std::function<void()> start, stop;
    };
    Node* mover = Node::create();
    scene->addChild(mover);
    const Case busy[] = {
        {"a running action",
         [&] {
             mover->runAction(MoveBy::create(1, {10, 0}));
         },
         [&] { mover->stopAllActions(); }},
        {"a per-frame update", [&] { mover->scheduleUpdate(); }, [&] { mover->unscheduleUpdate(); }},
        {"an every-frame timer", [&] { mover->schedule([](float) {}, "f"); },
         [&] { mover->unschedule("f"); }},
        {"waiting input", [&] { director()->getInputQueue()->pushKeyPressed(KeyCode::Back); },
         [&] { step(); }},
        {"a posted task", [&] { director()->postTask([] {}); }, [&] { step(); }},
        {"a scene change", [&] { director()->replaceScene(Scene::create()); },
         [&] {
             // No tick has run since the other scene was asked for, so this request takes its
             // place and the later rows still work with `scene`.
             director()->replaceScene(scene);
             step();
         }},
    };
    for (const Case& c : busy) {
        SCOPED_TRACE(c.name);
        c.start();
        EXPECT_EQ(director()->timeUntilNextWork(), 0);
        c.stop();
        // Not infinite, because the "status" timer is still waiting. The few ticks used by the
        // rows take only hundredths of a second from its 0.4 s.
        EXPECT_GT(director()->timeUntilNextWork(), 0.1);
    }

    // A paused node's timer cannot fire, and a stopped game runs nothing.
    mover->scheduleUpdate();
    mover->pause();
    EXPECT_GT(director()->timeUntilNextWork(), 0.1);
    director()->stopAnimation();
    EXPECT_EQ(director()->timeUntilNextWork(), forever);
    director()->startAnimation();
}

// After sleeping until the next timer the loop ticks through the whole sleep, so the timer fires on
// the same frame as in a loop that never slept; a stall while busy still drops its backlog.
TEST_F(DirectorTest, FrameStepperTicksThroughTimeSleptOnPurpose) {
    Scene* scene = runScene();
    int calls = 0;
    scene->schedule([&](float) { ++calls; }, 2.0f, "stars");
    FrameStepper stepper(5);
    // The second argument is the time slept on purpose. It lifts the limit of 5, so the two
    // seconds run as 120 ticks and the timer fires on the last of them.
    EXPECT_EQ(stepper.advance(2.0, 2.0), 120);
    EXPECT_EQ(calls, 1);
    EXPECT_EQ(director()->getTotalFrames(), 120u);
    // The same two seconds without that argument count as a stall and are capped.
    EXPECT_EQ(stepper.advance(2.0), 5);
}

// Wakes a loop asleep in its event wait when another thread posts work.
TEST_F(DirectorTest, PostingATaskCallsTheWakeUp) {
    // Atomic because the callback runs on the thread that posts the task.
    std::atomic<int> wakes{0};
    director()->setWakeUp([&] { ++wakes; });
    std::thread([&] { director()->postTask([] {}); }).join();
    EXPECT_EQ(wakes.load(), 1);
    // The callback refers to a local variable, so it is removed before the test ends. Posting must
    // also work with no callback set.
    director()->setWakeUp(nullptr);
    director()->postTask([] {});
    EXPECT_EQ(wakes.load(), 1);
}

}  // namespace
