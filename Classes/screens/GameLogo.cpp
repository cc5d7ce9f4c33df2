#include "screens/GameLogo.h"

#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/FirstRun.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Sequence.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "platform/toolsAN.h"
#include "screens/GameMenu.h"

engine::Scene* GameLogo::createScene() {
    engine::Scene* scene = engine::Scene::create();
    // If the layer cannot be made, the caller still gets a scene, though an empty one.
    if (GameLogo* logo = create()) scene->addChild(logo);
    return scene;
}

GameLogo* GameLogo::create() { return engine::createWithInit<GameLogo>(); }

GameLogo* GameLogo::getInstance() { return current(); }

void GameLogo::initData() { firstrun::initData(); }

GameLogo::~GameLogo() = default;

bool GameLogo::init() {
    if (!engine::Layer::init()) return false;
    becomeCurrent();
    initData();

    if (engine::Sprite* title = engine::Sprite::create(GameBase::titlePicture())) {
        title->setAnchorPoint({0.5f, 0.5f});
        title->setPosition(APCCPointMake(0.5f, 0.68f));
        addChild(title, 1);
    }

    engine::Sprite* background = engine::Sprite::create("play/backgroud_ipad.png");
    if (background) {
        background->setPosition(APCCPointMake(0.5f, 0.5f));
        addChild(background, -1);
    }

    engine::Size win = engine::Director::getInstance()->getWinSize();
    engine::Label* loading = engine::Label::createWithSystemFont("Loading ...", "Arial", 40);
    loading->setPosition(win.width / 2, win.height / 2);
    addChild(loading, 1);

    // The background carries the hand-over; without its picture the layer does, so the menu still comes.
    engine::Node* timer = background ? static_cast<engine::Node*>(background) : this;
    timer->runAction(engine::Sequence::create(engine::DelayTime::create(kHandOverDelay),
                                              engine::CallFunc::create([this] { replaceToMenu(); })));

    toolsAN::askAndroidID();
    toolsAN::askAndroidIMEI();
    toolsAN::askAndroidMac();
    toolsAN::askAppVersion();
    toolsAN::askForIP();
    toolsAN::askForUA();
    toolsAN::askIsUsedPad();
    toolsAN::askNetType();
    toolsAN::askOperators();
    toolsAN::askOsVersion();
    toolsAN::askPackageName();
    toolsAN::askPhoneBrand();
    toolsAN::askPhoneModel();
    return true;
}

// toolsInit() has to run before GameMenu::scene(), because the menu's init() already calls into
// toolsAN.
void GameLogo::replaceToMenu() {
    toolsAN::toolsInit();
    engine::Director::getInstance()->replaceScene(GameMenu::scene());
}
