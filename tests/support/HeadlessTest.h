#pragma once
// The fixture every scene test builds on: a fresh director with a design size, a fixed 1/60 s step,
// input injected at design points through the real input queue, and the log captured.
//
//   class MyTest : public engine::testing::HeadlessTest {};
//   TEST_F(MyTest, Something) {
//       auto* scene = runScene();          // an empty running scene
//       scene->addChild(...);
//       tap({320, 480});                   // one frame down, one frame up
//       advance(0.5);                      // 30 frames
//       EXPECT_TRUE(logged("..."));
//   }

#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/base/Types.h"
#include "engine/events/KeyCode.h"
#include "support/RecordingRenderer.h"

namespace engine {
class Director;
class Node;
class Scene;
}  // namespace engine

namespace engine::testing {

class HeadlessTest : public ::testing::Test {
protected:
    static constexpr float kStep = 1.0f / 60;

    void SetUp() override;
    void TearDown() override;

    // Starts over with a fresh director (640x960 design on a 640x960 frame unless told otherwise).
    void resetDirector(Size design = {640, 960}, Size frame = {640, 960});
    Director* director() const;
    // Runs `scene` (or a new empty one) as the running scene at once and returns it.
    Scene* runScene(Scene* scene = nullptr);

    // Advances whole frames of kStep.
    void step(int frames = 1);
    // Advances the given game time, rounded to whole frames.
    void advance(double seconds);
    int framesFor(double seconds) const;

    // Each call pushes the event at a design point and advances one frame, so it is delivered.
    void touchDown(Vec2 point, int id = 0);
    void touchMove(Vec2 point, int id = 0);
    void touchUp(Vec2 point, int id = 0);
    void touchCancel(Vec2 point, int id = 0);
    // touchDown then touchUp at the same point: two frames.
    void tap(Vec2 point, int id = 0);
    // Taps the centre of the node's content rectangle, wherever the node sits on screen.
    void tapNode(const Node* node, int id = 0);
    void pressKey(KeyCode key);
    void releaseKey(KeyCode key);
    // Press and release in one frame.
    void typeKey(KeyCode key);
    void typeText(const std::string& utf8);

    // Every line logged since SetUp (or clearLog).
    const std::vector<std::string>& logLines() const { return log_; }
    bool logged(const std::string& line) const;
    size_t logCount(const std::string& line) const;
    void clearLog() { log_.clear(); }

    // Draws the running scene once and returns what was drawn.
    RecordingRenderer drawFrame() const;

    // Depth-first search below (and including) root; null when absent.
    static Node* findByTag(Node* root, int tag);
    static Node* findByName(Node* root, const std::string& name);

private:
    std::vector<std::string> log_;
    LogSink previousSink_;
};

}  // namespace engine::testing
