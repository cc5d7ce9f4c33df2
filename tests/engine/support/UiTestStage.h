#pragma once
// A fresh director with a running scene of 640x960 design points on a frame of the same size, and
// fingers that go through the real input queue, as the desktop runner's do.

#include <gtest/gtest.h>

#include "engine/base/AutoreleasePool.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"

namespace engine::test {

class UiTestStage : public ::testing::Test {
protected:
    void SetUp() override {
        Director::reset();
        director = Director::getInstance();
        director->setFrameSize(Size(640, 960));
        director->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
        scene = Scene::create();
        director->runWithScene(scene);
        step();
    }
    void TearDown() override {
        scene.reset();
        Director::reset();
        AutoreleasePool::current().clear();
    }

    // One 1/60 s frame.
    void step(int frames = 1) {
        for (int i = 0; i < frames; ++i) director->tick(1.0f / 60);
    }
    Vec2 px(Vec2 design) const { return director->convertDesignToFrame(design); }
    void down(Vec2 p, int id = 0) {
        director->getInputQueue()->pushTouchBegan(id, px(p));
        step();
    }
    void move(Vec2 p, int id = 0) {
        director->getInputQueue()->pushTouchMoved(id, px(p));
        step();
    }
    void up(Vec2 p, int id = 0) {
        director->getInputQueue()->pushTouchEnded(id, px(p));
        step();
    }
    void tap(Vec2 p, int id = 0) {
        down(p, id);
        up(p, id);
    }
    // A finger dragged from a to b in `steps` moves, one per frame.
    void drag(Vec2 a, Vec2 b, int steps = 10, bool lift = true) {
        down(a);
        for (int i = 1; i <= steps; ++i) move(a + (b - a) * (float(i) / float(steps)));
        if (lift) up(b);
    }

    Director* director = nullptr;
    RefPtr<Scene> scene;
};

}  // namespace engine::test
