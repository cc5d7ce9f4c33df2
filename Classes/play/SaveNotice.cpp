/*
 * Answers the first failed write of the store with a dimmed plate of text over the running scene.
 * install() registers the listener; the first failure sets the flag, logs, and schedules show(),
 * while later failures stop at the flag. The plate takes itself away, so nothing here keeps a
 * pointer to it.
 */
#include "play/SaveNotice.h"

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/storage/UserDefault.h"

using namespace engine;

namespace savenotice {
namespace {

// Set when the failure is heard, before show() runs, so it is true even if no scene was running to
// carry the plate.
bool s_shown = false;
constexpr const char* kShowKey = "savenotice::show";

// The scheduler wants a target; the notice has no node of its own until it is shown.
struct Anchor : Ref {};
// Allocated on first use and never deleted, so the scheduler's target stays valid for the rest of
// the process.
Anchor& anchor() {
    static Anchor* a = new Anchor();
    return *a;
}

void show() {
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    const Size size = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    Label* text = APLabel::create(1, "font/Marker Felt", GameBase::getCString("savefail"), 30, false);
    if (!text) return;
    const float width = size.width - 80;
    text->setWidth(width);
    text->setAlignment(TextHAlignment::Center);
    text->setAnchorPoint({0.5f, 0.5f});
    const float height = text->getContentSize().height + 24;
    auto* plate = LayerColor::create(Color4B(0, 0, 0, 190), width + 40, height);
    if (!plate) return;
    // The plate is 40 wider than the text and starts 20 from the left edge: a visible width of 640
    // gives text 560 and plate 600, leaving 20 on both sides. Its middle sits at 70% of the
    // height.
    plate->setPosition(origin + Vec2(40 - 20, 0.7f * size.height - height / 2));
    text->setPosition(Vec2((width + 40) / 2, height / 2));
    plate->addChild(text);
    scene->addChild(plate, kZOrder, kTag);
    plate->runAction(Sequence::create(DelayTime::create(kShowFor), RemoveSelf::create()));
}

}  // namespace

void install() {
    UserDefault::setWriteFailureListener([] {
        if (s_shown) return;
        s_shown = true;
        logWarning("SaveNotice: the game cannot be saved; the last good save is kept and the player is told");
        // Not in the middle of whatever was writing: the next frame adds the notice.
        Director::getInstance()->getScheduler()->schedule([](float) { show(); }, &anchor(), 0, 0, 0, false,
                                                          kShowKey);
    });
}

bool wasShown() { return s_shown; }

// Also removes the listener, so install() must be called again before another failure is noticed.
void reset() {
    s_shown = false;
    UserDefault::setWriteFailureListener(nullptr);
}

}  // namespace savenotice
