#pragma once
// The process-wide game loop state: the running scene, the design resolution, the managers of
// timers, actions and events, and the queue of tasks posted from other threads.
//
// tick(dt) advances the game by dt seconds in a fixed order: queued input is dispatched, timers and
// per-frame updates run, actions step, posted tasks run, a pending scene change is applied, and the
// frame's release pool is drained. drawScene() draws the running scene; the runner calls it after
// tick(). Tests call reset() for a fresh director.
//
// Scene changes are never immediate (except the first runWithScene): replaceScene() from a touch
// handler, a timer or an action takes effect at the end of that tick, after every pending call-back
// of the old scene has had its chance to run or be cancelled by the old scene's cleanup.

#include <functional>
#include <map>
#include <memory>
#include <mutex>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/events/InputQueue.h"

namespace engine {

class ActionManager;
class EventDispatcher;
class Renderer;
class Scene;
class Scheduler;
class Touch;

enum class ResolutionPolicy {
    ShowAll,   // whole design area visible, aspect kept, borders where the aspects differ
    ExactFit,  // design area stretched over the frame
    NoBorder,  // frame filled, aspect kept, design area cut where the aspects differ
};

class Director {
public:
    static Director* getInstance();
    // The current director, or null while none exists (never creates one).
    static Director* peekInstance();
    // Tears down the running scene and every manager and starts afresh (tests).
    static void reset();
    // Runs before every reset(), first: services that post to this director (the HTTP client's
    // worker) stop doing so. Registered once per process.
    static void addBeforeResetHook(void (*hook)());

    // --- Scenes ---------------------------------------------------------------------------------
    // Makes the first scene running at once.
    void runWithScene(Scene* scene);
    // Swaps scenes at the end of the current tick; a TransitionFade passed here runs first.
    void replaceScene(Scene* scene);
    Scene* getRunningScene() const { return runningScene_.get(); }
    // The scene waiting for the end of the tick, if any.
    Scene* getNextScene() const { return nextScene_.get(); }

    // --- Display --------------------------------------------------------------------------------
    // The drawing surface in pixels.
    void setFrameSize(Size pixels);
    Size getFrameSize() const { return frameSize_; }
    void setDesignResolutionSize(float width, float height, ResolutionPolicy policy);
    Size getDesignResolutionSize() const { return designSize_; }
    ResolutionPolicy getResolutionPolicy() const { return policy_; }
    // The design area in points.
    Size getWinSize() const { return designSize_; }
    // The part of the design area that shows on the frame (all of it under show-all).
    Size getVisibleSize() const;
    Vec2 getVisibleOrigin() const;
    // Maps design points (bottom-left origin) to frame pixels (top-left origin).
    AffineTransform getDesignToFrameTransform() const;
    Vec2 convertFrameToDesign(Vec2 pixel) const;
    Vec2 convertDesignToFrame(Vec2 point) const;
    // Where the design area lands on the frame, in pixels (top-left origin).
    Rect getViewportInPixels() const;
    float getScaleX() const { return scaleX_; }
    float getScaleY() const { return scaleY_; }

    // --- Loop -----------------------------------------------------------------------------------
    void setAnimationInterval(double seconds) { animationInterval_ = seconds; }
    double getAnimationInterval() const { return animationInterval_; }
    // Stops and restarts the loop (the application going to the background and back). While stopped
    // the runner draws nothing and tick() only runs posted tasks and drains the release pool: input
    // waits in its queue, and no timer, update, action or scene change runs.
    void stopAnimation() { animating_ = false; }
    void startAnimation() { animating_ = true; }
    bool isAnimating() const { return animating_; }
    // The frame-statistics overlay switch; kept for the runner, which may show it.
    void setDisplayStats(bool show) { displayStats_ = show; }
    bool isDisplayStats() const { return displayStats_; }
    void tick(float dt);
    // The dt of the last tick.
    float getDeltaTime() const { return deltaTime_; }
    void drawScene(Renderer& renderer);
    // While paused, ticks still dispatch input, run posted tasks and change scenes, but timers,
    // updates and actions stand still.
    void pause() { paused_ = true; }
    void resume() { paused_ = false; }
    bool isPaused() const { return paused_; }
    // Runs the task on the game thread during the next tick. Safe from any thread.
    void postTask(std::function<void()> task);
    // Called (from the posting thread) after every postTask, so a loop asleep in its event wait
    // wakes up for the task. Set by the window loop; empty by default.
    void setWakeUp(std::function<void()> wakeUp);
    // Game seconds until a tick would do anything: 0 while actions run, a per-frame update or
    // every-frame timer is live, input or posted tasks wait, or a scene change is pending; the time
    // to the next timer otherwise; infinity when nothing at all is scheduled. The window loop
    // sleeps that long, ticking only once it wakes.
    double timeUntilNextWork();
    uint64_t getTotalFrames() const { return totalFrames_; }
    // Game time: the sum of every dt ticked while not paused.
    double getGameTime() const { return gameTime_; }

    Scheduler* getScheduler() const { return scheduler_.get(); }
    ActionManager* getActionManager() const { return actionManager_.get(); }
    EventDispatcher* getEventDispatcher() const { return eventDispatcher_.get(); }
    InputQueue* getInputQueue() { return &inputQueue_; }
    // The touches currently down, by id.
    const std::map<int, RefPtr<Touch>>& getActiveTouches() const { return touches_; }

    ~Director();

private:
    Director();
    void teardown();
    void updateViewport();
    void dispatchInput();
    void runPostedTasks();
    void applyNextScene();

    std::unique_ptr<Scheduler> scheduler_;
    std::unique_ptr<ActionManager> actionManager_;
    std::unique_ptr<EventDispatcher> eventDispatcher_;
    InputQueue inputQueue_;

    RefPtr<Scene> runningScene_;
    RefPtr<Scene> nextScene_;
    std::map<int, RefPtr<Touch>> touches_;

    Size frameSize_{640, 960};
    Size designSize_{640, 960};
    ResolutionPolicy policy_ = ResolutionPolicy::ShowAll;
    float scaleX_ = 1, scaleY_ = 1;
    Rect viewport_{0, 0, 640, 960};  // pixels, bottom-left origin

    double animationInterval_ = 1.0 / 60;
    bool paused_ = false;
    bool animating_ = true;
    bool displayStats_ = false;
    float deltaTime_ = 0;
    uint64_t totalFrames_ = 0;
    double gameTime_ = 0;

    std::mutex tasksMutex_;
    std::vector<std::function<void()>> tasks_;
    std::function<void()> wakeUp_;
};

}  // namespace engine
