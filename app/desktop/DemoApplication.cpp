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
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "engine/ui/MessageBox.h"
#include "engine/ui/TextField.h"

namespace {

using namespace engine;

// Indexed with i < 5 for the spinning tiles and i % 5 for the list rows, so removing a colour
// means changing both or they read past the end.
const Color3B kTileColours[] = {{230, 70, 70}, {80, 200, 90}, {70, 130, 230}, {240, 210, 60}, {170, 90, 220}};

// Makes a new node per call. A node has one parent, so the widgets below call this again for each
// picture instead of sharing one.
Node* tile(Color3B colour, float size) { return LayerColor::create(Color4B(colour), size, size); }

// Builds the whole scene and returns it without running it. Positions are fractions of the visible
// area, read once here, so the design resolution has to be set before the call and a later change
// does not move anything.
Scene* buildDemoScene() {
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    Scene* scene = Scene::create();

    scene->addChild(LayerColor::create(Color4B(24, 28, 44, 255), visible.width, visible.height), -1);

    // A row of tiles, each turning at its own pace.
    for (int i = 0; i < 5; ++i) {
        Node* t = tile(kTileColours[i], 64);
        // With the anchor respected and set to the middle, the position below means the tile's
        // centre and the tile spins about that centre, not about a corner.
        t->setIgnoreAnchorPointForPosition(false);
        t->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Dividing by 6 for five tiles leaves equal gaps at both ends: on a 640 wide area the
        // centres fall at about 107, 213, 320, 427 and 533.
        t->setPosition(origin.x + visible.width * (i + 1) / 6, origin.y + visible.height * 0.85f);
        // A turn lasts one second plus half a second per unit drawn, so a draw of 3 gives 2.5
        // seconds. The angle is a full 360 degrees, so the repeats join without a jump.
        t->runAction(RepeatForever::create(RotateBy::create(1.0f + 0.5f * float(Random::below(4)), 360)));
        scene->addChild(t);
    }

    Label* title = Label::createWithSystemFont("Tilefall engine", "Arial", 44);
    title->setPosition(origin.x + visible.width / 2, origin.y + visible.height * 0.94f);
    scene->addChild(title, 1);

    // A sound-style toggle, a message box, and a counter that counts its own taps.
    auto* on = MenuItemSprite::create(tile({90, 200, 120}, 90), tile({60, 150, 90}, 90));
    auto* off = MenuItemSprite::create(tile({120, 120, 120}, 90), tile({90, 90, 90}, 90));
    Label* toggleCaption = Label::createWithSystemFont("on", "Arial", 28);
    // The order of the items matters: "on" is passed first, so index 0 means on in the callback,
    // and the caption starts as "on" to match. The nullptr ends the variable argument list.
    auto* toggle = MenuItemToggle::createWithCallback(
        [toggleCaption](Ref* sender) {
            bool isOn = static_cast<MenuItemToggle*>(sender)->getSelectedIndex() == 0;
            toggleCaption->setString(isOn ? "on" : "off");
            log("demo: toggle %s", isOn ? "on" : "off");
        },
        on, off, nullptr);
    toggle->setPosition(origin.x + visible.width * 0.2f, origin.y + visible.height * 0.72f);
    // The caption is a child of the scene, not of the toggle, so it copies the toggle's position
    // and must be placed after it.
    toggleCaption->setPosition(toggle->getPositionX(), toggle->getPositionY() - 70);
    scene->addChild(toggleCaption, 1);

    auto* boxItem = MenuItemSprite::create(tile({240, 150, 60}, 90), tile({200, 110, 30}, 90), nullptr,
                                           [](Ref*) { MessageBox::show("Hello from the engine", "Demo"); });
    boxItem->setPosition(origin.x + visible.width * 0.5f, origin.y + visible.height * 0.72f);
    Label* boxCaption = Label::createWithSystemFont("message", "Arial", 28);
    boxCaption->setPosition(boxItem->getPositionX(), boxItem->getPositionY() - 70);
    scene->addChild(boxCaption, 1);

    auto* counter = MenuItemLabel::create(Label::createWithSystemFont("taps: 0", "Arial", 36));
    // The count lives inside the lambda, which is why it is mutable. It is raised before it is
    // printed, so the first tap shows "taps: 1".
    counter->setCallback([counter, taps = 0](Ref*) mutable { counter->setString("taps: " + std::to_string(++taps)); });
    counter->setPosition(origin.x + visible.width * 0.8f, origin.y + visible.height * 0.72f);
    Menu* menu = Menu::create(toggle, boxItem, counter, nullptr);
    // At the origin the menu adds no shift of its own, so item positions are scene positions and
    // line up with the captions added directly to the scene.
    menu->setPosition(0, 0);
    scene->addChild(menu, 1);

    // A text field to type into.
    auto* fieldBack = LayerColor::create(Color4B(50, 56, 80, 255), 400, 60);
    // The backing is placed by its lower left corner and the field by its centre, hence the shift
    // of half of 400 and half of 60. On a 640 wide area the backing spans x from 120 to 520.
    fieldBack->setPosition(origin.x + (visible.width - 400) / 2, origin.y + visible.height * 0.6f - 30);
    scene->addChild(fieldBack, 1);
    TextField* field = TextField::create("tap and type", "Arial", 32);
    field->setContentSize(Size(400, 60));
    field->setPosition(origin.x + visible.width / 2, origin.y + visible.height * 0.6f);
    field->setPlaceHolderColor(Color4B(150, 150, 170, 255));
    scene->addChild(field, 2);

    // A list of twenty rows that scrolls and bounces.
    ListView* list = ListView::create();
    // The list covers 8 % to 53 % of the height, which keeps it under the text field centred at 60
    // %. Twenty rows of 70 with 19 gaps of 8 need 1552 points, more than the 432 it gets on a 960
    // high area, so there is something to scroll.
    list->setContentSize(Size(visible.width * 0.8f, visible.height * 0.45f));
    list->setPosition(origin.x + visible.width * 0.1f, origin.y + visible.height * 0.08f);
    list->setItemsMargin(8);
    for (int i = 0; i < 20; ++i) {
        Button* row = Button::create();
        row->setNormalImage(
            LayerColor::create(Color4B(kTileColours[i % 5], 255), visible.width * 0.8f, 70));
        // Same size as the normal picture, so a press changes the colour to white without shifting
        // the row.
        row->setPressedImage(LayerColor::create(Color4B(255, 255, 255, 255), visible.width * 0.8f, 70));
        row->setTitleFontSize(30);
        row->setTitleColor(Color3B{20, 20, 30});
        row->setTitleText("row " + std::to_string(i + 1));
        // The index is captured by value because the loop variable is gone by the time a row is
        // clicked.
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

// The game's runner defines this same function, so a program can link only one of the two.
std::unique_ptr<engine::Application> createApplication() { return std::make_unique<DemoApplication>(); }
