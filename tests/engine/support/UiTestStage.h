#pragma once
// The headless fixture with a running scene ready for widgets, and short names for fingers.

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "support/HeadlessTest.h"

namespace engine::test {

class UiTestStage : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        scene = runScene();
        step();
    }
    void TearDown() override {
        scene.reset();
        HeadlessTest::TearDown();
    }

    void down(Vec2 p, int id = 0) { touchDown(p, id); }
    void move(Vec2 p, int id = 0) { touchMove(p, id); }
    void up(Vec2 p, int id = 0) { touchUp(p, id); }
    // A finger dragged from a to b in `steps` moves, one per frame.
    void drag(Vec2 a, Vec2 b, int steps = 10, bool lift = true) {
        down(a);
        for (int i = 1; i <= steps; ++i) move(a + (b - a) * (float(i) / float(steps)));
        if (lift) up(b);
    }

    RefPtr<Scene> scene;
};

}  // namespace engine::test
