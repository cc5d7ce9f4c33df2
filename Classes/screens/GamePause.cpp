/*
 * Lays out and runs the pause dialog. init returns false if the backdrop panel is missing;
 * otherwise it places the buttons around the window's centre and wires them through lambdas to the
 * handlers. Settings and progress are not kept here: handlers go straight to UserDefault,
 * DataController and the current ChessBoard, which may be absent. setAdTriangle is switched on in
 * init and off in onExit, so the two calls belong together. The resume, save-and-exit and mode
 * handlers call close(), as does a touch outside the panel; the sound, leaderboard and video
 * handlers leave the dialog open.
 */
#include "screens/GamePause.h"

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/events/Touch.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MenuItemLabel.h"
#include "engine/ui/MenuItemSprite.h"
#include "engine/ui/MenuItemToggle.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "screens/ScreenHooks.h"
#include "tutorial/TutorialManager.h"

using engine::UserDefault;

namespace {
void click() { APSound::getInstance()->playEffect("music/clik.mp3"); }
}  // namespace

GamePause* GamePause::create() { return engine::createWithInit<GamePause>(); }

bool GamePause::init() {
    if (!initDialog()) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    const float cx = win.width / 2, cy = win.height / 2;

    panel_ = engine::Sprite::create("pause/pauseback.png");
    if (!panel_) return false;
    panel_->setAnchorPoint({0.5f, 0.5f});
    panel_->setPosition(APCCPointMake(0.5f, 0.5f));
    addChild(panel_, 0, kPanelTag);

    toolsAN::setAdTriangle(true, 1.0f);

    engine::Menu* menu = engine::Menu::create();
    // With the menu at the origin, its items take window coordinates directly. In a window 640
    // wide cx is 320, so the lower row's buttons stand at x = 160, 320 and 480.
    menu->setPosition(0, 0);
    addChild(menu, 1, kMenuTag);

    engine::Label* titleText =
        APLabel::create(1, "font/Marker Felt", GameBase::getCString("lishi"), 50, true);
    auto* title = engine::MenuItemLabel::create(titleText, [this](engine::Ref* s) { _leaderboardHandle(s); });
    title->setPosition(cx, cy + 182.4f);
    menu->addChild(title);

    // State 0 is shown in two-tap mode, state 1 in one-tap mode.
    auto* twoTap = engine::MenuItemImage::create("play/click_2.png", "play/click_1.png");
    auto* oneTap = engine::MenuItemImage::create("play/click_1.png", "play/click_2.png");
    if (twoTap && oneTap) {
        auto* mode = engine::MenuItemToggle::createWithCallback([this](engine::Ref* s) { _modeHandle(s); },
                                                                twoTap, oneTap, nullptr);
        // The index must match the stored mode on opening, because _modeHandle flips the stored
        // value and never reads the toggle: a true touch mode picks index 0, false picks index 1.
        mode->setSelectedIndex(DataController::getInstance()->getTouchMode() ? 0 : 1);
        mode->setPosition(cx, cy - 163.2f);
        // Shares the value 1 with kMenuTag without a clash, since this tag is looked up in the
        // menu and the other in the dialog.
        menu->addChild(mode, 0, kModeToggleTag);
    }

    if (auto* resume = engine::MenuItemImage::create("shopboy/backtomenu.png", "shopboy/backtomenu.png",
                                                     [this](engine::Ref* s) { _resumeHandle(s); })) {
        resume->setAnchorPoint({0.5f, 0.5f});
        resume->setPosition(cx + 230, cy + 220.8f);
        menu->addChild(resume);
    }

    if (auto* saveExit = GameBase::createButton(
            "menu/buttype1.png", "menu/buttype1_.png", "menu/buttype1_.png",
            [this](engine::Ref* s) { _saveExitHandle(s); }, GameBase::getCString("saveexit"), 1.0f, 1)) {
        saveExit->setPosition(cx, cy - 28.8f);
        menu->addChild(saveExit);
    }

    if (auto* sound = GameBase::createButton(
            "menu/menusound.png", "menu/menusound_.png", "", [this](engine::Ref* s) { _soundHandle(s); }, "",
            1.0f, 4)) {
        sound->setPosition(cx - 160, cy - 163.2f);
        menu->addChild(sound);
    }

    if (tools::IsNotAppReview()) {
        engine::Sprite* plate = engine::Sprite::create("pause/buttype2.png");
        // A node can have one parent, so the normal and pressed states need separate sprites even
        // though both show the same picture.
        engine::Sprite* platePressed = engine::Sprite::create("pause/buttype2.png");
        if (plate && platePressed) {
            auto* video = engine::MenuItemSprite::create(plate, platePressed, nullptr,
                                                         [this](engine::Ref* s) { _videoHandle(s); });
            engine::Size size = video->getContentSize();
            if (engine::Sprite* icon = engine::Sprite::create("pause/pausevideo.png")) {
                icon->setPosition(size.width / 2, size.height / 2);
                video->addChild(icon);
            }
            if (engine::Sprite* badge = engine::Sprite::create(
                    GameBase::withSuffix("pause/freevideo%s.png", GameBase::getPicName()))) {
                badge->setPosition(size.width * 0.7f, size.height * 0.1f);
                engine::Label* free =
                    APLabel::create(1, "font/Marker Felt", GameBase::getCString("freevideo"), 25, true);
                free->setPosition(badge->getContentSize().width / 2, badge->getContentSize().height / 2);
                badge->addChild(free);
                video->addChild(badge);
            }
            video->setPosition(cx + 160, cy - 163.2f);
            menu->addChild(video);
        }
    }

    engine::Label* best = engine::Label::createWithBMFont(
        "font/shuzi.fnt", std::to_string(DataController::getInstance()->getBestScore()));
    best->setScale(0.4f);
    engine::Size panelSize = panel_->getContentSize();
    // The score is a child of the panel, so it is placed in the panel's own coordinates, at 68% of
    // its height, and moves with it.
    best->setPosition(panelSize.width / 2, panelSize.height * 0.68f);
    panel_->addChild(best);

    // Plates for the sound button and the mode toggle. They go in at z 0, above the panel because
    // they are added later but below the menu at z 1. The video button brings its own plate, so
    // its place at cx + 160 is left out.
    for (float x : {cx - 160, cx}) {
        if (engine::Sprite* plate = engine::Sprite::create("pause/buttype2.png")) {
            plate->setPosition(x, cy - 163.2f);
            addChild(plate);
        }
    }

    // The hook may be unset, so it is tested before it is called. A banner is requested when
    // "openad" is 1 and createController(1) yields nothing.
    if (PlayHooks::get().paramInt && PlayHooks::get().paramInt("openad") == 1) {
        if (!TutorialManager::getInstance()->createController(1)) toolsAN::askForBanner(1, 1);
    }
    return true;
}

void GamePause::onEnterTransitionDidFinish() {
    ModalDialog::onEnterTransitionDidFinish();
    if (ChessBoard* board = ChessBoard::getInstance()) board->saveData();
    UserDefault::getInstance()->setIntegerForKey(keys::kYeye, 0);
}

void GamePause::onExit() {
    toolsAN::setAdTriangle(false, 1.0f);
    UserDefault* store = UserDefault::getInstance();
    // The flag is read before it is set: the first exit finds false, shows nothing and stores
    // true, and later exits find true. Swapping the two lines would show an interstitial on the
    // first pause as well.
    if (store->getBoolForKey(keys::kFirstPause, false)) toolsAN::showInterstitial();
    store->setBoolForKey(keys::kFirstPause, true);
    ModalDialog::onExit();
}

void GamePause::onDialogTouchBegan(engine::Touch* touch) {
    // closing_ keeps further outside touches from scheduling the close again during the delay.
    if (closing_ || !panel_) return;
    if (panel_->getBoundingBox().containsPoint(touch->getLocation())) return;
    closing_ = true;
    scheduleOnce([this](float) { close(); }, kOutsideCloseDelay, "closeOutside");
}

void GamePause::_resumeHandle(engine::Ref*) {
    // close() can drop the last reference to the dialog while its own handler is still running;
    // this extra reference keeps the object alive until the handler returns.
    engine::RefPtr<GamePause> keepAlive(this);
    click();
    close();
    tools::UmengUpdateNum("button", "暂停继续按钮");
}

void GamePause::_saveExitHandle(engine::Ref*) {
    engine::RefPtr<GamePause> keepAlive(this);
    click();
    // The board is asked to save before the dialog closes. With no board there is nothing to save
    // and the dialog just closes.
    if (ChessBoard* board = ChessBoard::getInstance()) board->saveExit();
    close();
    tools::UmengUpdateNum("button", "暂停推出按钮");
}

void GamePause::_soundHandle(engine::Ref*) {
    UserDefault* store = UserDefault::getInstance();
    // Flips the stored switch, which reads as false while nothing is stored, so the first tap
    // stores true. uMengBug is called on the taps that turn it back to false.
    bool on = !store->getBoolForKey(keys::kSoundSwitch, false);
    store->setBoolForKey(keys::kSoundSwitch, on);
    tools::UmengUpdateNum("button", "暂停声音按钮");
    if (!on) tools::uMengBug();
}

void GamePause::_modeHandle(engine::Ref*) {
    engine::RefPtr<GamePause> keepAlive(this);
    click();
    DataController* record = DataController::getInstance();
    // The new mode is the opposite of the stored one, and the same value picks the message: from
    // one-tap mode, twoTap becomes true, is stored and shows "click2".
    const bool twoTap = !record->getTouchMode();
    record->setTouchMode(twoTap);
    tools::Alert(GameBase::getCString(twoTap ? "click2" : "click1"));
    close();
    tools::UmengUpdateNum("button", "游戏点一下按钮");
}

void GamePause::_leaderboardHandle(engine::Ref*) {
    click();
    toolsAN::showGameCenter();
    tools::UmengUpdateNum("button", "暂停最高按钮");
}

void GamePause::_videoHandle(engine::Ref*) {
    toolsAN::showVideo();
    tools::UmengUpdateNum("button", "暂停视频按钮");
}
