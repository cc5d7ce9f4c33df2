/*
 * Builds the frame and the common parts that concrete dialogs assemble. A derived dialog calls
 * initDialog first to size the layer and set its backdrop, then the add functions, which hang
 * parts on the parent they are given. The touch guard is tied to being on stage rather than to
 * construction: onEnter registers it and onExit drops it. A dialog leaves either through close,
 * which detaches it as it stands, or through closeEmptied, which strips its children first.
 */
#include "screens/ModalDialog.h"

#include "engine/actions/Ease.h"
#include "engine/actions/Move.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Button.h"
#include "engine/ui/Menu.h"
#include "screens/ScreenText.h"

using engine::Director;
using engine::Size;
using engine::Vec2;

Vec2 ModalDialog::visibleCentre() {
    Director* director = Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    // The origin is added because the visible area need not start at (0, 0): origin (0, 50) with
    // size 640 x 960 gives (320, 530).
    return {origin.x + size.width / 2, origin.y + size.height / 2};
}

bool ModalDialog::initDialog(uint8_t backdropAlpha, const char* touchLog) {
    // Just the pointer is stored, so the text must outlive the dialog, as a string literal does.
    touchLog_ = touchLog;
    engine::Size visible = Director::getInstance()->getVisibleSize();
    return initWithColor(engine::Color4B(0, 0, 0, backdropAlpha), visible.width, visible.height);
}

// Registered on entering and dropped on leaving, so taking a dialog off screen and back never doubles
// the guard.
void ModalDialog::onEnter() {
    engine::LayerColor::onEnter();
    touchListener_ = engine::EventListenerTouchOneByOne::create();
    touchListener_->setSwallowTouches(true);
    touchListener_->onTouchBegan = [this](engine::Touch* touch, engine::Event*) {
        if (touchLog_) engine::log("%s", touchLog_);
        onDialogTouchBegan(touch);
        return true;
    };
    // Scene-graph priority offers a touch to nodes drawn on top first, so the buttons inside the
    // dialog get it before this guard does.
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(touchListener_,
                                                                                          this);
}

void ModalDialog::onExit() {
    if (touchListener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(touchListener_);
        // Cleared so that a repeated exit does not hand the dispatcher a listener it has already
        // dropped.
        touchListener_ = nullptr;
    }
    engine::LayerColor::onExit();
}

void ModalDialog::close() { removeFromParentAndCleanup(true); }

void ModalDialog::closeEmptied() {
    // The parent may hold the last reference, so without this one the removal below could destroy
    // the dialog while its own method is running.
    engine::RefPtr<ModalDialog> keepAlive(this);
    removeAllChildrenWithCleanup(true);
    removeFromParentAndCleanup(true);
}

engine::Menu* ModalDialog::addMenu(engine::Node* parent, int z, int tag) {
    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(Vec2(0, 0));
    parent->addChild(menu, z, tag);
    return menu;
}

engine::Sprite* ModalDialog::addPanel(engine::Node* parent, const std::string& file, int z) {
    engine::Sprite* panel = engine::Sprite::create(file);
    if (!panel) return nullptr;
    panel->setPosition(visibleCentre());
    parent->addChild(panel, z);
    return panel;
}

engine::Button* ModalDialog::addCloseButton(engine::Node* parent, Vec2 corner, int z, Handler onClick) {
    engine::Button* close = engine::Button::create("shopboy/backtomenu.png");
    if (!close) return nullptr;
    close->setAnchorPoint(Vec2(1, 1));
    close->setPosition(corner);
    close->addClickEventListener(std::move(onClick));
    parent->addChild(close, z);
    return close;
}

bool ModalDialog::addSheet(Sheet& sheet, const char* titlePattern, const std::string& titleKey,
                           std::optional<Vec2> titleAnchor, Handler onClose) {
    addMenu(this);
    Director* director = Director::getInstance();
    if (engine::Sprite* background = engine::Sprite::create("play/backgroud_ipad.png")) {
        // Anchored at its bottom middle, so a picture taller than the screen runs off the top and
        // its lower edge stays in view. Unlike the panel, a missing background does not fail the
        // sheet.
        background->setAnchorPoint(Vec2(0.5f, 0));
        background->setPosition(director->getVisibleOrigin().x + director->getVisibleSize().width / 2,
                                director->getVisibleOrigin().y);
        addChild(background, -1);
    }
    sheet.panel = addPanel(this, "shopboy/shop_11.png");
    if (!sheet.panel) return false;
    const Size panelSize = sheet.panel->getContentSize();
    // On the panel, which is centred on screens of any width, so the title needs no margin of its own.
    sheet.title = screens::wordPicture(titlePattern, titleKey, 40, 0.5f, 0.6f, 0.78f, 0.55f);
    if (sheet.title) {
        if (titleAnchor) sheet.title->setAnchorPoint(*titleAnchor);
        // In the panel's own coordinates: on a 600 x 800 panel the title goes to (300, 800), the
        // middle of the top edge.
        sheet.title->setPosition(panelSize.width / 2, panelSize.height);
        sheet.panel->addChild(sheet.title, 2);
    }
    sheet.close = addCloseButton(sheet.panel, Vec2(panelSize.width, panelSize.height), kSheetCloseZ,
                                 std::move(onClose));
    return sheet.close != nullptr;
}

engine::Node* ModalDialog::addSlidingBox() {
    const Size size = Director::getInstance()->getVisibleSize();
    engine::Node* container = engine::Node::create();
    container->setPosition(-size.width, 0);
    addChild(container, 1, kContainerTag);
    addMenu(container);
    // On a screen 640 wide x runs from -640 to 0; back-out easing carries the box slightly past 0
    // before it settles.
    container->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kSlide, Vec2(0, 0))));
    return container;
}
