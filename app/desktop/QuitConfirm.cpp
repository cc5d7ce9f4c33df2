/*
 * Builds a dimmed full-screen layer with a framed question and two buttons, and reports the choice
 * through a callback. Both buttons and the back key end in answer(), which takes the box off its
 * parent and then calls back, so the callback runs at most once. Touch and key listeners are tied
 * to the layer and keep input from the screens below. The caller has to add the box to a scene:
 * without a parent, answer() does nothing.
 */
#include "QuitConfirm.h"

#include <string>

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "screens/DialogButton.h"

using namespace engine;

namespace {

// The fail dialog's frame and buttons: the same family of dialog.
constexpr const char* kFrame = "menu/jckuang.png";
constexpr const char* kQuitPicture = "menu/buttype1.png";
constexpr const char* kQuitPressed = "menu/buttype1_.png";
constexpr const char* kStayPicture = "over/btntype3.png";
constexpr float kTextMargin = 48;
constexpr float kCaptionSize = 40;

// Falls back to built-in English when the text lookup comes back empty, so the question and
// buttons are not left blank.
std::string textOr(const char* key, const char* fallback) {
    std::string text = GameBase::getCString(key);
    return text.empty() ? fallback : text;
}

}  // namespace

// Returns an autoreleased box, which the caller must add to a parent to keep. If setup fails the
// half-built layer is deleted, null is returned and the callback is not called.
QuitConfirm* QuitConfirm::create(std::function<void(bool)> onAnswer) {
    auto* layer = new QuitConfirm();
    if (!layer->initWithAnswer(std::move(onAnswer))) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool QuitConfirm::initWithAnswer(std::function<void(bool)> onAnswer) {
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 100), director->getWinSize().width,
                                   director->getWinSize().height)) {
        return false;
    }
    onAnswer_ = std::move(onAnswer);

    Sprite* frame = Sprite::create(kFrame);
    if (!frame) return false;
    frame->setPosition(origin.x + visible.width / 2, origin.y + visible.height / 2);
    addChild(frame, 1);
    const Size panel = frame->getContentSize();

    if (Label* question =
            APLabel::create(1, "font/Marker Felt", textOr("quitgame", "Quit Tilefall?"), 40, true)) {
        question->setAlignment(TextHAlignment::Center);
        fitLabel(question, panel.width - 2 * kTextMargin, panel.height * 0.4f, 24);
        question->setPosition(panel.width / 2, panel.height * 0.68f);
        frame->addChild(question);
    }

    quit_ = DialogButton::create(kQuitPicture, kQuitPressed, textOr("yes", "Yes"), kCaptionSize,
                                 [this](Ref*) { answer(true); });
    stay_ = DialogButton::create(kStayPicture, kStayPicture, textOr("no", "No"), kCaptionSize,
                                 [this](Ref*) { answer(false); });
    if (!quit_ || !stay_) return false;
    for (Button* button : {quit_, stay_}) {
        // Both fit side by side inside the frame.
        const float room = panel.width / 2 - kTextMargin / 2;
        // Shrinks a button that is too wide and leaves a narrower one alone. In a 600 wide frame
        // the room is 276, so a 300 wide button is scaled to 0.92.
        if (button->getContentSize().width > room) button->setScale(room / button->getContentSize().width);
    }
    // The centres sit half a text margin inwards from the outer edges. In a 600 wide frame they
    // are 162 and 438, so two buttons of 276 span 24 to 300 and 300 to 576 and meet without
    // overlapping.
    quit_->setPosition(Vec2(panel.width / 4 + kTextMargin / 4, panel.height * 0.28f));
    stay_->setPosition(Vec2(panel.width * 3 / 4 - kTextMargin / 4, panel.height * 0.28f));
    frame->addChild(quit_);
    frame->addChild(stay_);

    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Claims touches wherever they land, so together with swallowing a tap beside the buttons
    // neither closes the box nor reaches the game.
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);
    // Drawn above every screen, it hears the back key first: back means "stay".
    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [this](KeyCode key, Event* event) {
        if (key != KeyCode::Back) return;
        // Stopped before answering, so that one key press does not also act on the screen
        // underneath.
        if (event) event->stopPropagation();
        answer(false);
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, this);
    return true;
}

void QuitConfirm::answer(bool quit) {
    // A second answer, such as the back key right after a button, finds no parent and is dropped.
    if (!getParent()) return;
    // Keep the callback alive past our own removal.
    auto onAnswer = std::move(onAnswer_);
    removeFromParentAndCleanup(true);
    if (onAnswer) onAnswer(quit);
}
