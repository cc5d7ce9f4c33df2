// The engine's own small scene, shown until the game's application object replaces it: spinning
// tiles, a menu with a toggle and a counter, a scrolling list of buttons, a text field and a message
// box, so every widget can be tried in the window and in headless screenshots.

#include <string>

#include "ApplicationFactory.h"
#include "engine/actions/Repeat.h"
#include "engine/actions/Rotate.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/MessageBox.h"

namespace {

using namespace engine;

const Color3B kTileColours[] = {{230, 70, 70}, {80, 200, 90}, {70, 130, 230}, {240, 210, 60}, {170, 90, 220}};

Node* tile(Color3B colour, float size) { return LayerColor::create(Color4B(colour), size, size); }

Scene* buildDemoScene() {
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    Scene* scene = Scene::create();

    scene->addChild(LayerColor::create(Color4B(24, 28, 44, 255), visible.width, visible.height), -1);

    // A row of tiles, each turning at its own pace.
    for (int i = 0; i < 5; ++i) {
        Node* t = tile(kTileColours[i], 64);
        t->setIgnoreAnchorPointForPosition(false);
        t->setAnchorPoint(Vec2(0.5f, 0.5f));
        t->setPosition(origin.x + visible.width * (i + 1) / 6, origin.y + visible.height * 0.85f);
        t->runAction(RepeatForever::create(RotateBy::create(1.0f + 0.5f * float(Random::below(4)), 360)));
        scene->addChild(t);
    }

    // A toggle and a button that opens a message box.
    auto* on = MenuItemSprite::create(tile({90, 200, 120}, 90), tile({60, 150, 90}, 90));
    auto* off = MenuItemSprite::create(tile({120, 120, 120}, 90), tile({90, 90, 90}, 90));
    auto* toggle = MenuItemToggle::createWithCallback(
        [](Ref* sender) {
            log("demo: toggle is now %u", static_cast<MenuItemToggle*>(sender)->getSelectedIndex());
        },
        on, off, nullptr);
    toggle->setPosition(origin.x + visible.width * 0.3f, origin.y + visible.height * 0.7f);
    auto* boxItem = MenuItemSprite::create(tile({240, 150, 60}, 90), tile({200, 110, 30}, 90), nullptr,
                                           [](Ref*) { MessageBox::show("Hello from the engine", "Demo"); });
    boxItem->setPosition(origin.x + visible.width * 0.7f, origin.y + visible.height * 0.7f);
    scene->addChild(Menu::create(toggle, boxItem, nullptr), 1);

    // A list of twenty rows that scrolls and bounces.
    ListView* list = ListView::create();
    list->setContentSize(Size(visible.width * 0.8f, visible.height * 0.45f));
    list->setPosition(origin.x + visible.width * 0.1f, origin.y + visible.height * 0.12f);
    list->setItemsMargin(8);
    for (int i = 0; i < 20; ++i) {
        Button* row = Button::create();
        row->setNormalImage(
            LayerColor::create(Color4B(kTileColours[i % 5], 255), visible.width * 0.8f, 70));
        row->setPressedImage(LayerColor::create(Color4B(255, 255, 255, 255), visible.width * 0.8f, 70));
        row->addClickEventListener([i](Ref*) { log("demo: row %d", i + 1); });
        list->pushBackCustomItem(row);
    }
    scene->addChild(list, 1);

    auto* keys = EventListenerKeyboard::create();
    keys->onKeyReleased = [](KeyCode key, Event*) {
        if (key == KeyCode::Back) log("demo: back key");
    };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
    return scene;
}

class DemoApplication : public Application {
public:
    bool applicationDidFinishLaunching() override {
        Director* director = Director::getInstance();
        Size frame = director->getFrameSize();
        // 640 points wide; as tall as the frame's aspect allows.
        director->setDesignResolutionSize(640, 640 * frame.height / frame.width, ResolutionPolicy::ShowAll);
        director->setAnimationInterval(1.0 / 60);
        director->runWithScene(buildDemoScene());
        log("demo: language %s", getCurrentLanguageCode().c_str());
        return true;
    }
    void applicationDidEnterBackground() override { log("demo: entered the background"); }
    void applicationWillEnterForeground() override { log("demo: back in the foreground"); }
};

}  // namespace

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<DemoApplication>(); }
