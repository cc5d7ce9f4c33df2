// One director tick with 100 nodes running 1,000 actions between them (aim: under 50 us).

#include <benchmark/benchmark.h>

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

using namespace engine;

namespace {

// Starts ten top-level actions per node, and BM_DirectorTick expects 100 times that. Only the
// outer RepeatForever of each call counts towards its 1000, not the steps nested inside, so adding
// or dropping a runAction here means changing that check too.
void runTenActions(Node* node, int i) {
    // Runs from 0.10 to 0.16 s: node 0 gets 0.10, node 6 gets 0.16, node 7 is back at 0.10.
    // Neighbouring nodes therefore turn round on different ticks.
    float phase = 0.1f + 0.01f * (i % 7);
    node->runAction(RepeatForever::create(
        Sequence::create(MoveBy::create(phase, {10, 0}), MoveBy::create(phase, {-10, 0}))));
    // The lambda holds a plain pointer to the node that runs it, so the action must not outlive
    // that node.
    node->runAction(RepeatForever::create(Sequence::create(
        DelayTime::create(0.099f), CallFunc::create([node] { node->setTag(node->getTag() + 1); }))));
    node->runAction(
        RepeatForever::create(Sequence::create(ScaleTo::create(0.5f, 1.2f), ScaleTo::create(0.5f, 1))));
    node->runAction(RepeatForever::create(RotateBy::create(2, 360)));
    node->runAction(RepeatForever::create(Sequence::create(FadeTo::create(0.3f, 100), FadeIn::create(0.3f))));
    node->runAction(RepeatForever::create(Blink::create(0.7f, 3)));
    node->runAction(RepeatForever::create(
        Spawn::create(EaseSineInOut::create(MoveBy::create(0.4f, {0, 5})), DelayTime::create(0.6f))));
    node->runAction(RepeatForever::create(EaseBackOut::create(MoveBy::create(0.3f, {1, 1}))));
    node->runAction(RepeatForever::create(
        Repeat::create(Sequence::create(DelayTime::create(0.05f), CallFunc::create([] {})), 4)));
    node->runAction(RepeatForever::create(EaseInOut::create(MoveBy::create(0.6f, {-1, -1}), 2)));
}

void BM_DirectorTick(benchmark::State& state) {
    Director::reset();
    Director* director = Director::getInstance();
    director->setFrameSize({640, 960});
    director->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
    Scene* scene = Scene::create();
    director->runWithScene(scene);
    for (int i = 0; i < 100; ++i) {
        auto* node = Node::create();
        node->setPosition(6.4f * i, 9.6f * i);
        scene->addChild(node, i % 5);
        runTenActions(node, i);
    }
    // One untimed tick first, so the count is checked on actions that have already been stepped.
    director->tick(1.0f / 60);
    if (director->getActionManager()->getNumberOfRunningActions() != 1000) {
        state.SkipWithError("expected 1000 running actions");
        return;
    }
    for (auto _ : state) director->tick(1.0f / 60);
    // Read before the reset below, after which director must not be used.
    state.counters["actions"] =
        static_cast<double>(director->getActionManager()->getNumberOfRunningActions());
    Director::reset();
}
BENCHMARK(BM_DirectorTick)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
