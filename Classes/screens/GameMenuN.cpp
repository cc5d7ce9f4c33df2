/*
 * Builds a two-button choice laid over the main menu and turns each answer into a scene change or
 * another dialog. create() yields only the backdrop, and createLabel() then adds the picture, the
 * heading and the buttons from strings the caller passes. The left button goes to the play scene,
 * while the right one first consults g_bIsSelect, which lives outside the object, to choose
 * between a new game and the stage select.
 */
#include "screens/GameMenuN.h"

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/StoredKeys.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "platform/tools.h"
#include "play/ChessBoard.h"
#include "screens/ScreenHooks.h"

bool g_bIsSelect = false;

namespace {
constexpr float kFade = 0.2f;
}

GameMenuN* GameMenuN::create() { return engine::createWithInit<GameMenuN>(); }

bool GameMenuN::init() { return initDialog(); }

void GameMenuN::createLabel(const char* title, const char* left, const char* right) {
    engine::Size win = engine::Director::getInstance()->getWinSize();

    engine::Sprite* frame = engine::Sprite::create("menu/jckuang.png");
    if (frame) {
        frame->setAnchorPoint({0.5f, 0.5f});
        frame->setPosition(APCCPointMake(0.5f, 0.5f));
        addChild(frame);

        engine::Label* heading = APLabel::create(1, "font/Marker Felt", title, 30, true);
        // The wrap width is in the label's own units, before scaling: with a 640 wide window lines
        // break at 625, which the 0.8 scale draws about 500 wide.
        heading->setMaxLineWidth(win.width - 15);
        heading->setAlignment(engine::TextHAlignment::Center);
        heading->setAnchorPoint({0.5f, 0.5f});
        engine::Size frameSize = frame->getContentSize();
        heading->setPosition(frameSize.width / 2, frameSize.height * 0.7f);
        heading->setScale(engine::Language::current() == engine::LanguageType::English ? 0.7f : 0.8f);
        frame->addChild(heading);
    }

    const char* picture = "menu/btn_newbtnbg.png";
    engine::MenuItem* keep = GameBase::createButton(
        picture, picture, picture, [this](engine::Ref* sender) { _continueHandle(sender); }, left, 0.9f, 1);
    engine::MenuItem* restart = GameBase::createButton(
        picture, picture, picture, [this](engine::Ref* sender) { _restartHandle(sender); }, right, 0.9f, 1);
    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin its buttons use window coordinates: at 640 by 960 they land at x
    // 179.2 and 460.8, mirrored about the centre, both at y 412.8.
    menu->setPosition(0, 0);
    if (keep) {
        keep->setAnchorPoint({0.5f, 0.5f});
        keep->setPosition(0.28f * win.width, 0.55f * win.height - 115.2f);
        menu->addChild(keep);
    }
    if (restart) {
        restart->setAnchorPoint({0.5f, 0.5f});
        restart->setPosition(0.72f * win.width, 0.55f * win.height - 115.2f);
        menu->addChild(restart);
    }
    addChild(menu);
}

void GameMenuN::_continueHandle(engine::Ref*) {
    APSound::getInstance()->playEffect("music/clik.mp3");
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFade, ChessBoard::createScene(ChessBoard::kContinue)));
    tools::UmengUpdateNum("button", "首页继续是按钮");
}

void GameMenuN::_restartHandle(engine::Ref*) {
    if (g_bIsSelect) {
        g_bIsSelect = false;
        // close() can drop the last reference to the prompt while this handler still runs, so one
        // is held until it returns. The parent is read before close(), because a detached node no
        // longer has one and the stage select must be added to it.
        engine::RefPtr<GameMenuN> keepAlive(this);
        engine::Node* menu = getParent();
        int bestStage = engine::UserDefault::getInstance()->getIntegerForKey(keys::kBestStage, 0);
        removeAllChildren();
        close();
        // The stage select fills its list once it is on the menu.
        if (auto& open = ScreenHooks::get().openStageSelect; open && menu)
            open(menu, kStageSelectZ, bestStage);
        return;
    }
    APSound::getInstance()->playEffect("music/clik.mp3");
    engine::Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFade, ChessBoard::createScene(ChessBoard::kNewGame)));
    tools::UmengUpdateNum("button", "首页继续否按钮");
}
