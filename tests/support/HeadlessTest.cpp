/*
 * Drives the engine's director from a gtest fixture. SetUp redirects the log into a member vector
 * and builds a director; the helpers then queue input or swap scenes and tick that director by a
 * fixed step. Queued input takes effect only in a tick, so each input helper ends with step(). A
 * test may call resetDirector() midway, which is why helpers fetch the director anew instead of
 * keeping a pointer.
 */
#include "support/HeadlessTest.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"

namespace engine::testing {

void HeadlessTest::SetUp() {
    // The sink captures `this`, so TearDown has to put the previous one back before the fixture is
    // destroyed.
    previousSink_ = setLogSink([this](const std::string& line) { log_.push_back(line); });
    resetDirector();
}

void HeadlessTest::TearDown() {
    // Reset comes before the sink is restored, so lines logged while the director goes away still
    // land in log_.
    Director::reset();
    setLogSink(previousSink_);
}

void HeadlessTest::resetDirector(Size design, Size frame) {
    Director::reset();
    Director* d = Director::getInstance();
    d->setFrameSize(frame);
    d->setDesignResolutionSize(design.width, design.height, ResolutionPolicy::ShowAll);
    d->setAnimationInterval(kStep);
}

Director* HeadlessTest::director() const { return Director::getInstance(); }

Scene* HeadlessTest::runScene(Scene* scene) {
    if (!scene) scene = Scene::create();
    Director* d = director();
    // Replacing a running scene costs one extra tick, so the swap is done on return; the first
    // scene costs none. Tests that count frames must allow for it.
    if (d->getRunningScene()) {
        d->replaceScene(scene);
        step();
    } else {
        d->runWithScene(scene);
    }
    return scene;
}

void HeadlessTest::step(int frames) {
    for (int i = 0; i < frames; ++i) director()->tick(kStep);
}

// Rounding matters because kStep is a float slightly above 1/60: 0.5 / kStep is about 29.999998,
// which truncation would turn into 29 instead of 30.
int HeadlessTest::framesFor(double seconds) const { return static_cast<int>(std::llround(seconds / kStep)); }

void HeadlessTest::advance(double seconds) { step(framesFor(seconds)); }

void HeadlessTest::touchDown(Vec2 point, int id) {
    director()->getInputQueue()->pushTouchBegan(id, director()->convertDesignToFrame(point));
    step();
}

void HeadlessTest::touchMove(Vec2 point, int id) {
    director()->getInputQueue()->pushTouchMoved(id, director()->convertDesignToFrame(point));
    step();
}

void HeadlessTest::touchUp(Vec2 point, int id) {
    director()->getInputQueue()->pushTouchEnded(id, director()->convertDesignToFrame(point));
    step();
}

void HeadlessTest::touchCancel(Vec2 point, int id) {
    director()->getInputQueue()->pushTouchCancelled(id, director()->convertDesignToFrame(point));
    step();
}

void HeadlessTest::tap(Vec2 point, int id) {
    touchDown(point, id);
    touchUp(point, id);
}

void HeadlessTest::tapNode(const Node* node, int id) {
    // A fatal assertion returns from this helper only; the calling test carries on.
    ASSERT_NE(node, nullptr);
    const Size& size = node->getContentSize();
    tap(node->convertToWorldSpace({size.width / 2, size.height / 2}), id);
}

void HeadlessTest::pressKey(KeyCode key) {
    director()->getInputQueue()->pushKeyPressed(key);
    step();
}

void HeadlessTest::releaseKey(KeyCode key) {
    director()->getInputQueue()->pushKeyReleased(key);
    step();
}

void HeadlessTest::typeKey(KeyCode key) {
    director()->getInputQueue()->pushKeyPressed(key);
    director()->getInputQueue()->pushKeyReleased(key);
    step();
}

void HeadlessTest::typeText(const std::string& utf8) {
    director()->getInputQueue()->pushText(utf8);
    step();
}

bool HeadlessTest::logged(const std::string& line) const { return logCount(line) > 0; }

size_t HeadlessTest::logCount(const std::string& line) const {
    // Compares whole lines, so a substring of a logged line does not count.
    return static_cast<size_t>(std::count(log_.begin(), log_.end(), line));
}

RecordingRenderer HeadlessTest::drawFrame() const {
    // Draws without ticking, so game time stands still between two calls.
    RecordingRenderer renderer;
    director()->drawScene(renderer);
    return renderer;
}

Node* HeadlessTest::findByTag(Node* root, int tag) {
    if (!root) return nullptr;
    // Parents are tested before their children, and the first match wins when tags repeat.
    if (root->getTag() == tag) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findByTag(child, tag)) return found;
    return nullptr;
}

Node* HeadlessTest::findByName(Node* root, const std::string& name) {
    if (!root) return nullptr;
    if (root->getName() == name) return root;
    for (Node* child : root->getChildren())
        if (Node* found = findByName(child, name)) return found;
    return nullptr;
}

}  // namespace engine::testing
