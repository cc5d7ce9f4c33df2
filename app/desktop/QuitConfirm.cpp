#include "QuitConfirm.h"

#include <algorithm>
#include <string>

#include "APLib/GameBase.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

using namespace engine;

namespace {

constexpr float kPadding = 28;
const Size kButtonSize(200, 70);

Button* makeButton(const std::string& title, Color4B normal, Color4B pressed) {
    Button* button = Button::create();
    button->setNormalImage(LayerColor::create(normal, kButtonSize.width, kButtonSize.height));
    button->setPressedImage(LayerColor::create(pressed, kButtonSize.width, kButtonSize.height));
    button->setTitleFontSize(30);
    button->setTitleText(title);
    return button;
}

std::string textOr(const char* key, const char* fallback) {
    std::string text = GameBase::getCString(key);
    return text.empty() ? fallback : text;
}

}  // namespace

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
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 120), director->getWinSize().width,
                                   director->getWinSize().height)) {
        return false;
    }
    onAnswer_ = std::move(onAnswer);

    float panelW = std::min(560.0f, visible.width - 40);
    Label* question = Label::createWithSystemFont("Quit Tilefall?", "Arial", 36);
    if (!question) return false;
    float panelH = kPadding * 3 + question->getContentSize().height + kButtonSize.height;
    auto* panel = LayerColor::create(Color4B(48, 44, 92, 240), panelW, panelH);
    panel->setPosition(origin.x + (visible.width - panelW) / 2, origin.y + (visible.height - panelH) / 2);
    addChild(panel, 1);

    question->setAnchorPoint(Vec2(0.5f, 1));
    question->setPosition(panelW / 2, panelH - kPadding);
    panel->addChild(question);

    quit_ = makeButton(textOr("yes", "Yes"), Color4B(220, 90, 90, 255), Color4B(170, 60, 60, 255));
    stay_ = makeButton(textOr("no", "No"), Color4B(90, 150, 240, 255), Color4B(60, 110, 200, 255));
    float y = kPadding + kButtonSize.height / 2;
    quit_->setPosition(panelW / 4, y);
    stay_->setPosition(panelW * 3 / 4, y);
    quit_->addClickEventListener([this](Ref*) { answer(true); });
    stay_->addClickEventListener([this](Ref*) { answer(false); });
    panel->addChild(quit_);
    panel->addChild(stay_);

    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);
    return true;
}

void QuitConfirm::answer(bool quit) {
    // Keep the callback alive past our own removal.
    auto onAnswer = std::move(onAnswer_);
    removeFromParentAndCleanup(true);
    if (onAnswer) onAnswer(quit);
}
