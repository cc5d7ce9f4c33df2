#include "tutorial/TutorialManager.h"

#include "DataManager/StoredKeys.h"
#include "board/ChessCore.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/storage/UserDefault.h"
#include "play/BoardPropsBar.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialScript.h"

namespace {

TutorialManager* s_manager = nullptr;

constexpr int kMagicStage = 2;
constexpr int kHoldTag = 1;  // a "next" button with this tag ends its step without showing the next
constexpr float kHoldX = 0.25f;

}  // namespace

// An invisible child of the play layer. It dies with the layer, and then the manager stops pointing at
// the layer and at the overlay that was on it.
class TutorialManager::LayerWatch : public engine::Node {
  public:
    ~LayerWatch() override {
        if (s_manager && s_manager->watch_ == this) s_manager->forgetLayer();
    }
};

TutorialManager* TutorialManager::getInstance() {
    if (!s_manager) {
        s_manager = new TutorialManager();
    }
    return s_manager;
}

void TutorialManager::destroyInstance() {
    delete s_manager;
    s_manager = nullptr;
}

TutorialManager::~TutorialManager() {
    if (overlay_) overlay_->removeFromParentAndCleanup(true);
    if (watch_) {
        LayerWatch* watch = watch_;
        watch_ = nullptr;
        watch->removeFromParentAndCleanup(true);
    }
}

bool TutorialManager::initWithLayer(int stage) {
    // A step still on screen belongs to the lesson being replaced.
    if (overlay_) overlay_->removeFromParentAndCleanup(true);
    overlay_ = nullptr;
    shown_ = false;

    step_ = 0;
    stage_ = 0;
    steps_.clear();

    auto* store = engine::UserDefault::getInstance();
    if (store->getIntegerForKey(keys::kTutorialStage, 0) >= stage) {
        step_ = 1;
        return true;
    }
    // Recorded before any step shows, so leaving mid-lesson does not bring it back.
    store->setIntegerForKey(keys::kTutorialStage, stage);
    stage_ = stage;
    if (stage == kMagicStage) {
        if (ChessCore* core = ChessCore::getInstance()) core->tutorialPair();
    }
    steps_ = tutorial::lessonSteps(stage);
    return true;
}

void TutorialManager::setLayer(engine::Node* layer) {
    if (layer == layer_) return;
    if (watch_) {
        LayerWatch* old = watch_;
        watch_ = nullptr;
        old->removeFromParentAndCleanup(true);
    }
    layer_ = layer;
    if (layer_) {
        watch_ = engine::createWithInit<LayerWatch>();
        layer_->addChild(watch_);
    }
}

void TutorialManager::forgetLayer() {
    layer_ = nullptr;
    watch_ = nullptr;
    overlay_ = nullptr;
    shown_ = false;
}

bool TutorialManager::createController(int stage) {
    if (stage_ != stage) return false;
    if (step_ < 0 || size_t(step_) >= steps_.size()) return false;
    // A second request while the step is up (a colour touched twice) keeps the one shown.
    if (shown_) return false;
    if (!layer_) return false;

    TutorialController* overlay = TutorialController::create();
    if (!overlay) return false;
    const CourseLayer& step = steps_[size_t(step_)];
    for (const CourseBar& bar : step.bars)
        overlay->setCourseBar(bar.text, bar.picture, bar.size, bar.position);
    for (const CourseImage& image : step.images) overlay->setImageShow(image.picture, image.position);
    for (const CourseMenu& menu : step.menus) {
        overlay->setMenuItem(
            menu.picture, menu.position, [this](engine::Ref* sender) { buttonHandle(sender); },
            menu.position.x == kHoldX ? kHoldTag : 2);
    }
    for (const CourseLight& light : step.lights) {
        overlay->setHighLightRect(light.picture, light.size, light.position, light.offset, light.touchable,
                                  light.touchKind);
    }
    overlay->setTouchCallBack([this] { touchHandle(false); });
    overlay->setPicHighLight();

    layer_->addChild(overlay, kOverlayZ, kOverlayTag);
    overlay_ = overlay;
    shown_ = true;
    return true;
}

void TutorialManager::endStep() {
    ++step_;
    engine::RefPtr<TutorialController> overlay = overlay_;
    overlay_ = nullptr;
    shown_ = false;
    if (overlay) overlay->removeFromParentAndCleanup(true);
}

void TutorialManager::touchHandle(bool showNext) {
    endStep();
    // The magic-prop lesson ends on the target tile. The tap that ended it is still on its way to the
    // props bar, which recolours the tile with it; a panel already closing would ignore it, so the
    // panel closes once this touch has been delivered.
    if (step_ == kLastMagicStep && stage_ == kMagicStage) {
        engine::Director::getInstance()->postTask([] {
            if (BoardPropsBar::getInstance()) BoardPropsBar::close();
        });
    }
    if (showNext) createController(stage_);
}

void TutorialManager::buttonHandle(engine::Ref* sender) {
    endStep();
    auto* node = dynamic_cast<engine::Node*>(sender);
    if (!node || node->getTag() != kHoldTag) createController(stage_);
}
