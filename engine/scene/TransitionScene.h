#pragma once
// A scene that stands in for the running scene while one screen gives way to another. Passed to
// Director::replaceScene, it takes over the old scene and runs until finish(); then the director makes
// the incoming scene the running one.
//
// Order of calls: at the start the incoming scene's onEnter() (both scenes run during the
// transition; input is switched off); at the end the outgoing scene's onExit() and cleanup(), then the
// incoming scene's onEnterTransitionDidFinish(). A transition replaced before it ends exits and cleans
// up both scenes.

#include "engine/base/Ref.h"
#include "engine/scene/Scene.h"

namespace engine {

class TransitionScene : public Scene {
public:
    bool initWithDuration(float duration, Scene* inScene);

    Scene* getInScene() const { return inScene_.get(); }
    Scene* getOutScene() const { return outScene_.get(); }
    float getDuration() const { return duration_; }
    bool isFinished() const { return finished_; }

    // Called by the director as the transition becomes the running scene.
    void setOutScene(Scene* outScene) { outScene_ = outScene; }
    // Called by the director before this transition's onExit/cleanup when the incoming scene takes
    // over (it keeps running); otherwise both scenes exit with the transition.
    void markHandOver() { handOver_ = true; }

    void onEnter() override;
    void onExit() override;
    void cleanup() override;

protected:
    // Subclasses call this when their effect is over; the scenes swap at the end of the tick.
    void finish();

    RefPtr<Scene> inScene_;
    RefPtr<Scene> outScene_;
    float duration_ = 0;
    bool finished_ = false;
    bool handOver_ = false;
};

}  // namespace engine
