/*
 * Owns the loop state and moves it forward in tick(). Scene requests wait in nextScene_ until
 * applyNextScene() performs the exit and enter calls, and queued input becomes Touch objects that
 * stay in touches_ from begin to end. Touch positions go through the scale and viewport that
 * updateViewport() derives from the frame size, design size and policy. tasksMutex_ guards tasks_
 * and wakeUp_; scenes, touches and viewport have no lock here and belong to the thread that ticks.
 */
#include "engine/scene/Director.h"

#include <algorithm>
#include <limits>

#include "engine/actions/ActionManager.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/DrawGeneration.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/Touch.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/scene/TransitionScene.h"

namespace engine {

namespace {
Director* s_instance = nullptr;

// A function-local static is built on first use, so a hook can be registered during static
// initialisation of another source file. reset() leaves the list as it is, so hooks outlive each
// director.
std::vector<void (*)()>& beforeResetHooks() {
    static std::vector<void (*)()> hooks;
    return hooks;
}
}  // namespace

Director* Director::getInstance() {
    if (!s_instance) s_instance = new Director();
    return s_instance;
}

Director* Director::peekInstance() { return s_instance; }

void Director::addBeforeResetHook(void (*hook)()) {
    auto& hooks = beforeResetHooks();
    if (hook && std::find(hooks.begin(), hooks.end(), hook) == hooks.end()) hooks.push_back(hook);
}

void Director::reset() {
    // Hooks run even when no director exists, and before teardown, while the managers and the task
    // queue still work.
    for (auto hook : beforeResetHooks()) hook();
    if (!s_instance) return;
    // s_instance must still be set here: Node::cleanup() reaches the managers through
    // getInstance(), which would build a second director if the pointer were already null.
    s_instance->teardown();
    Director* old = s_instance;
    // Cleared before the delete, so a node destroyed along with the members gets null from
    // peekInstance() and leaves the dying managers alone.
    s_instance = nullptr;
    delete old;
}

Director::Director()
    : scheduler_(std::make_unique<Scheduler>()),
      actionManager_(std::make_unique<ActionManager>()),
      eventDispatcher_(std::make_unique<EventDispatcher>()) {
    updateViewport();
}

Director::~Director() = default;

void Director::teardown() {
    touches_.clear();
    nextScene_.reset();
    if (runningScene_) {
        // The local reference keeps the scene alive through onExit() and cleanup().
        RefPtr<Scene> old = std::move(runningScene_);
        eventDispatcher_->setSceneRoot(nullptr);
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.clear();
    }
    // Emptying the pool may destroy nodes, and their destructors call the three managers, so it
    // happens while those still exist.
    AutoreleasePool::current().clear();
    actionManager_->removeAllActions();
    scheduler_->unscheduleAll();
    eventDispatcher_->removeAllEventListeners();
}

// --- Scenes -------------------------------------------------------------------------------------

void Director::runWithScene(Scene* scene) {
    if (!scene) return;
    if (runningScene_) {
        replaceScene(scene);
        return;
    }
    nextScene_ = scene;
    applyNextScene();
}

void Director::replaceScene(Scene* scene) {
    if (!scene) {
        log("Director: replaceScene with no scene");
        return;
    }
    // The last request in a tick wins: a scene already waiting here is dropped without ever being
    // entered.
    nextScene_ = scene;
}

void Director::applyNextScene() {
    if (!nextScene_) return;
    // The pending scene is taken out before any call-back runs, so a replaceScene() made from
    // onEnter() or onExit() below is kept for the next tick.
    RefPtr<Scene> next = std::move(nextScene_);
    RefPtr<Scene> old = runningScene_;
    // Replacing the running scene with itself does nothing; it neither exits nor enters again.
    if (next == old) return;
    DrawGeneration::bump();
    auto* oldTransition = dynamic_cast<TransitionScene*>(old.get());
    auto* nextTransition = dynamic_cast<TransitionScene*>(next.get());

    if (nextTransition) {
        // The transition takes the old scene over; it keeps running until the transition ends.
        Scene* out = old.get();
        // One transition replaces another: the scene that the old one was bringing in becomes the
        // outgoing scene of the new one, and the old transition is marked, exited and cleaned up
        // at once.
        if (oldTransition) {
            out = oldTransition->getInScene();
            oldTransition->markHandOver();
            oldTransition->onExit();
            oldTransition->cleanup();
        }
        nextTransition->setOutScene(out);
        runningScene_ = next;
        eventDispatcher_->setSceneRoot(next.get());
        next->onEnter();
        return;
    }

    // A running transition is being replaced by its own incoming scene. That scene may already be
    // running, which is why onEnter() is guarded below, while onEnterTransitionDidFinish() is
    // called either way.
    bool handOver = oldTransition && oldTransition->getInScene() == next.get();
    if (handOver) oldTransition->markHandOver();
    if (old) {
        if (old->isRunning()) old->onExit();
        old->cleanup();
    }
    runningScene_ = next;
    eventDispatcher_->setSceneRoot(next.get());
    if (!next->isRunning()) next->onEnter();
    next->onEnterTransitionDidFinish();
}

// --- Display ------------------------------------------------------------------------------------

void Director::setFrameSize(Size pixels) {
    frameSize_ = pixels;
    updateViewport();
}

void Director::setDesignResolutionSize(float width, float height, ResolutionPolicy policy) {
    // Both sides are divisors in updateViewport(), so zero or less is refused and the earlier size
    // and policy stay.
    if (width <= 0 || height <= 0) {
        log("Director: ignoring design size %.1f x %.1f", width, height);
        return;
    }
    designSize_ = {width, height};
    policy_ = policy;
    updateViewport();
}

// Example with a 640 x 960 design on a 1280 x 1440 frame: the raw scales are 2 and 1.5. ShowAll
// takes 1.5, giving a 960 x 1440 viewport at x 160. NoBorder takes 2, giving 1280 x 1920 at y
// -240, so 240 pixels are cut at top and bottom. ExactFit keeps both scales and fills the frame.
void Director::updateViewport() {
    DrawGeneration::bump();
    const float fw = frameSize_.width, fh = frameSize_.height;
    const float dw = designSize_.width, dh = designSize_.height;
    scaleX_ = fw / dw;
    scaleY_ = fh / dh;
    if (policy_ == ResolutionPolicy::ShowAll) scaleX_ = scaleY_ = std::min(scaleX_, scaleY_);
    if (policy_ == ResolutionPolicy::NoBorder) scaleX_ = scaleY_ = std::max(scaleX_, scaleY_);
    float vw = dw * scaleX_, vh = dh * scaleY_;
    viewport_ = Rect((fw - vw) / 2, (fh - vh) / 2, vw, vh);
}

// In the NoBorder example above, 1280 / 2 by 1440 / 2 leaves 640 x 720 points visible, and
// getVisibleOrigin() returns (0, 120).
Size Director::getVisibleSize() const {
    if (policy_ != ResolutionPolicy::NoBorder) return designSize_;
    return {frameSize_.width / scaleX_, frameSize_.height / scaleY_};
}

Vec2 Director::getVisibleOrigin() const {
    if (policy_ != ResolutionPolicy::NoBorder) return {};
    Size visible = getVisibleSize();
    return {(designSize_.width - visible.width) / 2, (designSize_.height - visible.height) / 2};
}

// The y scale is negative because design y grows upwards and frame y downwards. In the ShowAll
// example, (0, 0) maps to pixel (160, 1440) and (640, 960) to (1120, 0).
AffineTransform Director::getDesignToFrameTransform() const {
    return {scaleX_, 0, 0, -scaleY_, viewport_.origin.x, frameSize_.height - viewport_.origin.y};
}

Vec2 Director::convertFrameToDesign(Vec2 pixel) const {
    return getDesignToFrameTransform().inverse().apply(pixel);
}

Vec2 Director::convertDesignToFrame(Vec2 point) const { return getDesignToFrameTransform().apply(point); }

Rect Director::getViewportInPixels() const {
    return {viewport_.origin.x, frameSize_.height - viewport_.origin.y - viewport_.size.height,
            viewport_.size.width, viewport_.size.height};
}

// --- Loop ---------------------------------------------------------------------------------------

void Director::tick(float dt) {
    if (!animating_) {
        runPostedTasks();
        AutoreleasePool::current().clear();
        return;
    }
    deltaTime_ = dt;
    dispatchInput();
    if (!paused_) {
        scheduler_->update(dt);
        actionManager_->update(dt);
        gameTime_ += dt;
    }
    runPostedTasks();
    // Comes after the posted tasks, so a replaceScene() made by a task takes effect in the same
    // tick.
    applyNextScene();
    AutoreleasePool::current().clear();
    ++totalFrames_;
}

void Director::drawScene(Renderer& renderer) {
    if (runningScene_) runningScene_->visit(renderer, AffineTransform::identity());
}

void Director::postTask(std::function<void()> task) {
    if (!task) return;
    std::function<void()> wake;
    {
        std::lock_guard lock(tasksMutex_);
        tasks_.push_back(std::move(task));
        // The call-back is copied under the lock but called outside it, so it may itself use
        // postTask() or setWakeUp() without blocking on the mutex.
        wake = wakeUp_;
    }
    if (wake) wake();
}

void Director::setWakeUp(std::function<void()> wakeUp) {
    std::lock_guard lock(tasksMutex_);
    wakeUp_ = std::move(wakeUp);
}

double Director::timeUntilNextWork() {
    {
        std::lock_guard lock(tasksMutex_);
        if (!tasks_.empty()) return 0;
    }
    // Waiting input and scene changes count as work even while paused, because a paused tick still
    // handles both.
    if (nextScene_ || !inputQueue_.empty()) return 0;
    if (!animating_ || paused_) return std::numeric_limits<double>::infinity();
    if (actionManager_->hasActiveActions()) return 0;
    return scheduler_->timeUntilNextCall();
}

void Director::runPostedTasks() {
    std::vector<std::function<void()>> tasks;
    {
        std::lock_guard lock(tasksMutex_);
        // Swapping the list out lets tasks run without the lock. A task that posts another one
        // does not deadlock, and the new one waits for the next tick instead of extending this
        // loop.
        tasks.swap(tasks_);
    }
    for (auto& task : tasks) task();
}

void Director::dispatchInput() {
    using Kind = InputQueue::Item::Kind;
    for (auto& item : inputQueue_.drain()) {
        switch (item.kind) {
            case Kind::TouchBegan: {
                if (auto it = touches_.find(item.touchId); it != touches_.end()) {
                    // A begin without an end for the same finger: the old touch is over.
                    RefPtr<Touch> stale = it->second;
                    touches_.erase(it);
                    eventDispatcher_->dispatchTouch(EventTouch::Phase::Cancelled, stale.get());
                }
                auto* touch = new Touch(item.touchId, convertFrameToDesign(item.framePixel));
                touches_[item.touchId] = touch;
                // The map holds its own reference by now, so the creating one is given back; keep
                // then holds the touch through the dispatch, whatever happens to the map entry.
                touch->release();
                RefPtr<Touch> keep(touch);
                eventDispatcher_->dispatchTouch(EventTouch::Phase::Began, touch);
                break;
            }
            case Kind::TouchMoved: {
                auto it = touches_.find(item.touchId);
                // A move or an end for an id that is not down is ignored.
                if (it == touches_.end()) break;
                RefPtr<Touch> touch = it->second;
                touch->moveTo(convertFrameToDesign(item.framePixel));
                eventDispatcher_->dispatchTouch(EventTouch::Phase::Moved, touch.get());
                break;
            }
            case Kind::TouchEnded:
            case Kind::TouchCancelled: {
                auto it = touches_.find(item.touchId);
                if (it == touches_.end()) break;
                RefPtr<Touch> touch = it->second;
                // Erased before the dispatch, so handlers of the end no longer find this touch in
                // getActiveTouches().
                touches_.erase(it);
                Vec2 location = convertFrameToDesign(item.framePixel);
                if (!(location == touch->getLocation())) touch->moveTo(location);
                eventDispatcher_->dispatchTouch(
                    item.kind == Kind::TouchEnded ? EventTouch::Phase::Ended : EventTouch::Phase::Cancelled,
                    touch.get());
                break;
            }
            case Kind::KeyPressed:
            case Kind::KeyReleased:
                eventDispatcher_->dispatchKey(item.key, item.kind == Kind::KeyPressed);
                break;
            case Kind::Text:
                eventDispatcher_->dispatchText(item.text);
                break;
        }
    }
}

}  // namespace engine
