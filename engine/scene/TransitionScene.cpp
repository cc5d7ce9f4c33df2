/*
 * Runs two scenes side by side with event dispatch off, then passes the incoming one to the
 * director. handOver_, which must be set before onExit() and cleanup(), decides whether the
 * incoming scene survives them.
 */
#include "engine/scene/TransitionScene.h"

#include "engine/events/EventDispatcher.h"
#include "engine/scene/Director.h"

namespace engine {

bool TransitionScene::initWithDuration(float duration, Scene* inScene) {
    if (!inScene || !Scene::init()) return false;
    duration_ = duration;
    inScene_ = inScene;
    return true;
}

void TransitionScene::onEnter() {
    Scene::onEnter();
    Director::getInstance()->getEventDispatcher()->setEnabled(false);
    if (inScene_ && !inScene_->isRunning()) inScene_->onEnter();
}

void TransitionScene::finish() {
    // A repeated call must not replace the scene again.
    if (finished_) return;
    finished_ = true;
    Director::getInstance()->replaceScene(inScene_.get());
}

void TransitionScene::onExit() {
    Scene::onExit();
    Director::getInstance()->getEventDispatcher()->setEnabled(true);
    // The isRunning() tests keep a scene that has already left from exiting twice.
    if (outScene_ && outScene_->isRunning()) outScene_->onExit();
    if (!handOver_ && inScene_ && inScene_->isRunning()) inScene_->onExit();
}

void TransitionScene::cleanup() {
    Scene::cleanup();
    if (outScene_) {
        outScene_->cleanup();
        outScene_.reset();
    }
    if (!handOver_ && inScene_) inScene_->cleanup();
}

}  // namespace engine
