#pragma once
// The lesson script runner: loads the one-time lesson of a stage when the stage starts and shows its
// steps, one overlay at a time, whenever the game asks at the moment a step's control has appeared.
// A step ends when the player uses its highlight; the next one waits for the game's next request.
// A process-wide object, made by getInstance(), which also connects the play scene's tutorial hooks.

#include <vector>

#include "engine/base/Ref.h"
#include "tutorial/CourseLayer.h"

namespace engine {
class Node;
class Ref;
}  // namespace engine

class TutorialController;

class TutorialManager {
  public:
    static constexpr int kOverlayZ = 50;
    static constexpr int kOverlayTag = 1000;
    static constexpr int kLastMagicStep = 3;

    static TutorialManager* getInstance();
    // Drops the manager and its overlay (tests).
    static void destroyInstance();

    // Loads the lesson of the stage unless "tutorialstage" says it was given already. Returns true.
    bool initWithLayer(int stage);
    // The layer that receives the overlays; forgotten by itself when that layer goes away.
    void setLayer(engine::Node* layer);
    // Shows the next step if the loaded lesson is this stage's and steps remain.
    bool createController(int stage);
    // The same, as an action callback.
    void create(int stage) { createController(stage); }
    // The overlay's touch callback: ends the step; shows the next one at once when asked.
    void touchHandle(bool showNext);
    // A step's "next" button: ends the step and, unless the button's tag is 1, shows the next one.
    void buttonHandle(engine::Ref* sender);

    bool getExsit() const { return shown_; }
    int getStageIndex() const { return stage_; }
    int getCurrentStep() const { return step_; }
    size_t getStepCount() const { return steps_.size(); }
    TutorialController* getController() const { return overlay_.get(); }
    engine::Node* getLayer() const { return layer_; }

  private:
    class LayerWatch;

    TutorialManager() = default;
    ~TutorialManager();
    void endStep();
    void forgetLayer();

    engine::Node* layer_ = nullptr;  // not owned; a LayerWatch child tells when it dies
    LayerWatch* watch_ = nullptr;    // child of layer_
    int step_ = 0;
    engine::RefPtr<TutorialController> overlay_;
    std::vector<CourseLayer> steps_;
    bool shown_ = false;
    int stage_ = 0;
};
