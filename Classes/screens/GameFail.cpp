/*
 * Offers a replay or the way out after a failed stage and carries out the choice on the current
 * ChessBoard. init() reads the price once from the board, and the message, the balance check and
 * the usage reports all work from that figure. Replaying hands over to the board and closes;
 * leaving first clears the stored score and the continue flag, then tells the board that the game
 * is lost. The gift-pack entry and its dialog are found again by their tags, which is how
 * removeBut() reaches them.
 */
#include "screens/GameFail.h"

#include <algorithm>

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MessageBox.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"
#include "screens/GameRecharge.h"
#include "screens/ScreenHooks.h"

namespace {

// Between the message and the frame's edge, on either side.
constexpr float kTextMargin = 48;
constexpr const char* kLeavePicture = "shopboy/backtomenu.png";
constexpr float kLeaveX = 0.9f;   // of the window width
constexpr float kCloseGap = 6;    // between the message and the leave button

void click() { APSound::getInstance()->playEffect("music/clik.mp3"); }
}  // namespace

GameFail* GameFail::create() { return engine::createWithInit<GameFail>(); }

GameFail* GameFail::getInstance() { return current(); }

GameFail::~GameFail() = default;

bool GameFail::init() {
    becomeCurrent();
    if (!initDialog()) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();

    if (engine::Sprite* frame = engine::Sprite::create("menu/jckuang.png")) {
        frame->setAnchorPoint({0.5f, 0.5f});
        frame->setPosition(APCCPointMake(0.5f, 0.5f));
        addChild(frame, 0, kFrameTag);
    }

    ChessBoard* board = ChessBoard::getInstance();
    // Without a board both price and stage are 0; the dialog still builds, and a balance of 0 is
    // then enough to replay.
    reviveCost_ = board ? board->getReplayCoins() : 0;
    int stage = board ? board->getCurrentStage() : 0;

    engine::Label* message = APLabel::create(
        1, "font/Marker Felt", GameBase::getFormatted("xiangzai", {stage, reviveCost_}), 30, true);
    // Wrap inside the frame, clear of its rim and of the leave button on the frame's upper right
    // corner, centred where the design puts it (the label is drawn at 0.9 scale).
    const engine::Node* frame = getChildByTag(kFrameTag);
    float room = frame ? frame->getContentSize().width - 2 * kTextMargin : win.width - 15;
    // Loaded only to measure its width; this sprite is not added to the dialog, and the real leave
    // button is made further down from the same picture.
    if (engine::Sprite* close = engine::Sprite::create(kLeavePicture)) {
        const float closeLeft = kLeaveX * win.width - close->getContentSize().width / 2;
        // The message is centred on the window, so the free space from the centre to the leave
        // button counts twice. In a 640 wide window with an 80 wide picture, closeLeft is 576 - 40
        // = 536 and the limit is 2 * (536 - 320 - 6) = 420. A 600 wide frame would allow 504, so
        // 420 wins and the label wraps at 420 / 0.9, about 467 of its own units.
        room = std::min(room, 2 * (closeLeft - 0.5f * win.width - kCloseGap));
    }
    message->setMaxLineWidth(room / 0.9f);
    message->setAlignment(engine::TextHAlignment::Center);
    message->setAnchorPoint({0.5f, 0.5f});
    message->setPosition(APCCPointMake(0.5f, 0.56f));
    message->setScale(0.9f);
    addChild(message);

    toolsAN::setAdTriangle(true, 1.0f);

    engine::Menu* menu = engine::Menu::create();
    // With the menu at the window's corner, the positions of its items are plain window
    // coordinates.
    menu->setPosition(0, 0);
    addChild(menu, 0, kMenuTag);
    if (engine::MenuItem* revive = GameBase::createButton(
            "over/btntype3.png", "over/btntype3.png", "over/btntype3.png",
            [this](engine::Ref* s) { _reviveHandle(s); }, GameBase::getCString("resume"), 0.9f, 1)) {
        revive->setAnchorPoint({0.5f, 0.5f});
        revive->setPosition(0.5f * win.width, 0.55f * win.height - 115.2f);
        menu->addChild(revive);
    }
    if (auto* leave = engine::MenuItemImage::create(kLeavePicture, kLeavePicture,
                                                    [this](engine::Ref* s) { _leaveHandle(s); })) {
        leave->setAnchorPoint({0.5f, 0.5f});
        leave->setPosition(kLeaveX * win.width, 0.63f * win.height);
        menu->addChild(leave);
    }

    // The hook is optional; with none installed the dialog simply has no such view.
    if (auto& addView = ScreenHooks::get().addRecommendGame)
        addView(this, win.width / 5, win.height / 5, 101);

    // Built hidden and never shown; only removeBut() tidies it.
    const bool bought = engine::UserDefault::getInstance()->getBoolForKey(keys::kIsBuy, false);
    // The entry is left out only when IsNotAppReview() is true and the pack is bought. If either
    // is false it is built, so a bought pack alone does not suppress it.
    if (!(tools::IsNotAppReview() && bought)) {
        if (auto* gift = engine::MenuItemImage::create("menu/shouchong.png", "menu/shouchong.png",
                                                       [this](engine::Ref*) {
                                                           click();
                                                           tools::UmengUpdateNum("button", "失败礼包按钮");
                                                           if (GameRecharge* gift = GameRecharge::create())
                                                               addChild(gift, kGiftPackZ, kGiftPackDialogTag);
                                                       })) {
            gift->setPosition(APCCPointMake(0.08f, 0.76f));
            engine::Label* caption =
                APLabel::create(1, "font/Marker Felt", GameBase::getCString("shouchong"), 15, true);
            caption->setRotation(-45);
            caption->setPosition(gift->getContentSize().width / 2, gift->getContentSize().height / 2);
            gift->addChild(caption);
            gift->setVisible(false);
            menu->addChild(gift, 0, kGiftPackEntryTag);
        }
    }
    return true;
}

// The two pieces have different parents: the entry sits in the menu, the opened dialog directly on
// this node. Each is looked up first, so calling this with one or both absent does nothing for the
// missing piece.
void GameFail::removeBut() {
    if (engine::Node* menu = getChildByTag(kMenuTag)) {
        if (engine::Node* gift = menu->getChildByTag(kGiftPackEntryTag)) menu->removeChild(gift, true);
    }
    if (engine::Node* dialog = getChildByTag(kGiftPackDialogTag)) removeChild(dialog, true);
}

void GameFail::_reviveHandle(engine::Ref*) {
    // Holds a reference until the handler returns, because close() may give up the last other one
    // while this method is still running.
    engine::RefPtr<GameFail> keepAlive(this);
    click();
    // A balance equal to the price is enough: at a price of 30, 30 coins pass and 29 bring up the
    // message and leave this dialog open. The handler itself only checks the balance and takes no
    // coins.
    if (DataController::getInstance()->getCoinsNum() < reviveCost_) {
        engine::MessageBox::show("你的金币不足", "提示");
        return;
    }
    const int cost = reviveCost_;
    if (ChessBoard* board = ChessBoard::getInstance()) board->replayHander();
    close();
    tools::UmengUpdateNum("button", "失败重玩按钮");
    toolsAN::setAdTriangle(false, 1.0f);
    tools::uMengBuyProps("金币复活", 1, cost);
    tools::uMengUseProps("金币复活", 1, cost);
}

void GameFail::_leaveHandle(engine::Ref*) {
    engine::RefPtr<GameFail> keepAlive(this);
    click();
    // The score and the continue flag are cleared before lostGame(), so whatever the board starts
    // from there already sees them reset.
    engine::UserDefault::getInstance()->setIntegerForKey(keys::kLastScore, 0);
    DataController::getInstance()->setContiEnable(false);
    if (ChessBoard* board = ChessBoard::getInstance()) board->lostGame();
    toolsAN::hideBannerAd();
    close();
    tools::UmengUpdateNum("button", "失败不重玩按钮");
}
