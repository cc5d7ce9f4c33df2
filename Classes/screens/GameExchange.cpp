/*
 * Lays out the weekly code dialog and redeems what the player types into it. A redemption runs
 * through _GetHander: the clock gives the week's id, the configuration table gives that week's
 * code and coins, and the id kept in the user store tells whether the week was already paid.
 * Answers go through tell() onto the dialog's parent, so they appear only while the dialog is
 * attached to one.
 */
#include "screens/GameExchange.h"

#include <algorithm>

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "DataManager/CDateManager.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "platform/tools.h"
#include "screens/DialogButton.h"
#include "screens/GameAttent.h"
#include "screens/ToolsTip.h"

using engine::Director;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// The invitation text keeps this far from the picture and from the panel's edge.
constexpr float kInviteGap = 12;
constexpr float kInviteRim = 28;

constexpr engine::Color4B kWhite(255, 255, 255, 255);

}  // namespace

// Whole weeks since kFirstWeek; the division drops the remainder. 604799 seconds after the start
// is still week 0, and 604800 seconds after it is week 1. Earlier times are held at 0, so they
// share the number of the first week.
int GameExchange::weekNumber(int64_t time) {
    return static_cast<int>(std::max<int64_t>(0, (time - kFirstWeek) / kWeek));
}

GameExchange* GameExchange::create() { return engine::createWithInit<GameExchange>(); }

bool GameExchange::init() {
    Director* director = Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    if (!initDialog(0, "GameExchange touch layer ")) return false;
    const bool chinese = engine::Language::current() == engine::LanguageType::Chinese;
    // Turns fractions of the visible area into a position, with the origin added for windows whose
    // visible area does not begin at zero.
    auto at = [&](float fx, float fy) {
        return Vec2(origin.x + size.width * fx, origin.y + size.height * fy);
    };

    Sheet sheet;
    if (!addSheet(sheet, "menu/spr_exchange%s.png", "menu_exchange", Vec2(0.5f, 0.7f),
                  [this](engine::Ref* sender) { _close(sender); }))
        return false;
    const Size panelSize = sheet.panel->getContentSize();
    close_ = sheet.close;

    // Both values are above 1, so DialogButton reads them as point sizes and not as scales.
    const float tabCaption = chinese ? 40 : 25;
    engine::Button* weekly =
        DialogButton::create("menu/btn_gift_0.png", "menu/btn_gift_1.png",
                             GameBase::getCString("menu_week_gift"), tabCaption, nullptr);
    if (!weekly) return false;
    weekly->setPosition(at(0.28f, 0.75f));
    addChild(weekly, 2);
    engine::Button* other = DialogButton::create("menu/btn_gift_0.png", "menu/btn_gift_1.png",
                                                 GameBase::getCString("menu_exchange"), tabCaption,
                                                 [this](engine::Ref* sender) { _KTExchange(sender); });
    if (!other) return false;
    other->setPosition(at(0.72f, 0.75f));
    addChild(other, 2);

    const Vec2 invite(origin.x + size.width / 2 - 130, origin.y + size.height * 0.55f);
    // Stays 0 when the picture cannot be loaded; the text then starts just kInviteGap to the right
    // of the picture's intended centre.
    float pictureWidth = 0;
    if (Sprite* picture = Sprite::create("menu/invitepic.jpg")) {
        picture->setPosition(invite);
        addChild(picture, 2);
        pictureWidth = picture->getContentSize().width;
    }
    const float inviteSize = chinese ? 25 : 18;
    if (engine::Label* text =
            GameLabel::create(1, GameBase::getCString("InviteLabel"), "font/wenzi", inviteSize)) {
        // Beside the picture, wrapped clear of the panel's rim.
        float scale = text->getScaleX() > 0 ? text->getScaleX() : 1;
        // The text gets the strip between the picture's right side and the panel's rim. With a 640
        // wide window at origin 0, a 200 wide picture and a 600 wide panel, left is 190 + 100 + 12
        // = 302 and right is 320 + 300 - 28 = 592, which leaves 290. The line width counts in the
        // label's unscaled units, so at scale 0.5 it becomes 580. A strip of negative width is
        // held at 0.
        const float left = invite.x + pictureWidth / 2 + kInviteGap;
        const float right = origin.x + size.width / 2 + panelSize.width / 2 - kInviteRim;
        text->setMaxLineWidth(std::max(0.0f, right - left) / scale);
        text->setAlignment(engine::TextHAlignment::Center);
        text->setPosition((left + right) / 2, invite.y + 55);
        addChild(text, 2);
    }

    field_ = engine::TextField::create(GameBase::getCString("ExchangeInput"), "Arial", 40);
    field_->setContentSize(Size(350, 65));
    field_->setTextColor(kWhite);
    field_->setPlaceHolderColor(kWhite);
    field_->setPosition(at(0.5f, 0.35f));
    if (engine::Scale9Sprite* box = engine::Scale9Sprite::create("menu/shurukuang.png")) {
        box->setContentSize(Size(350, 65));
        box->setPosition(at(0.5f, 0.35f));
        addChild(box, 1);
    }
    addChild(field_, 1, kFieldTag);

    redeem_ =
        DialogButton::create("menu/buttype1.png", "menu/buttype1_.png", GameBase::getCString("ExchangeGet"),
                             1, [this](engine::Ref* sender) { _GetHander(sender); });
    if (!redeem_) return false;
    DialogButton::scaleCaption(redeem_, 0.8f);
    redeem_->setPosition(at(0.5f, 0.25f));
    addChild(redeem_, 2);

    follow_ = DialogButton::create("over/btntype3.png", "", GameBase::getCString("Attent"), 1,
                                   [this](engine::Ref* sender) { _AttentHander(sender); });
    if (!follow_) return false;
    DialogButton::scaleCaption(follow_, 0.8f);
    follow_->setPosition(Vec2(origin.x + size.width / 2 + 150, invite.y - 90));
    addChild(follow_, 2);
    return true;
}

// Without a parent the message is dropped, but nothing else is lost: a successful redemption is
// credited and stored before this is called.
void GameExchange::tell(const std::string& text) {
    engine::Node* parent = getParent();
    if (!parent) return;
    if (ToolsTip* tip =
            ToolsTip::createOnebtn(text.c_str(), [this](engine::Ref* sender) { _NoHander(sender); }))
        parent->addChild(tip, kOverlayZ);
}

void GameExchange::_GetHander(engine::Ref*) {
    engine::log("_GetHander Action ");
    // Ids start at 1, so the stored default of 0 means that no week has been redeemed yet.
    const int id = weekNumber(engine::Clock::now()) + 1;
    CDateManager* data = CDateManager::ShareDataManager();
    // The table is read once, the first time a code is checked.
    if (data->exchanges().empty()) data->ReadExchangeFromDB();
    TDataExchangeInfo row;
    const std::string typed = field_->getString();
    // The order of the tests matters: row is compared only after GetExchange has reported success,
    // and an empty field is refused before the table is asked.
    if (typed.empty() || !data->GetExchange(id, row) || typed != row.code) {
        tell(GameBase::getCString("ExchangeHit"));
        return;
    }
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Compares with >= and not ==, so a clock set back does not reopen an earlier week: with 12
    // stored, ids up to 12 are refused and 13 is accepted.
    if (store->getIntegerForKey(keys::kExchangeNum, 0) >= id) {
        tell(GameBase::getCString("ExchangeHit2"));
        return;
    }
    DataController* record = DataController::getInstance();
    record->addCoins(row.amount);
    // This stored id is what blocks a second payment; from here on the same code gets the
    // ExchangeHit2 answer.
    store->setIntegerForKey(keys::kExchangeNum, id);
    engine::log("get props is %d", row.amount);
    // The message and the report name the coins actually credited.
    tell(row.amount == 10 ? std::string("领取到本周奖励10金币")
                          : "领取到本周奖励" + std::to_string(row.amount) + "金币");
    tools::uMengBonusCoin(row.amount, 5);
}

void GameExchange::_AttentHander(engine::Ref*) {
    engine::log("_AttentHander Action ");
    engine::Node* parent = getParent();
    if (!parent) return;
    // The follow dialog goes on the parent, above this one, which stays open beneath it with the
    // typed text intact.
    if (GameAttent* attent = GameAttent::create()) parent->addChild(attent, kOverlayZ);
}

void GameExchange::_KTExchange(engine::Ref*) { engine::log("_KTExchange Action "); }

void GameExchange::_NoHander(engine::Ref*) { engine::log("_NoHander Action "); }

// The pointers are dropped before closing, so the getters answer null from here on and the back
// key has no button left to press.
void GameExchange::_close(engine::Ref*) {
    field_ = nullptr;
    redeem_ = nullptr;
    follow_ = nullptr;
    close_ = nullptr;
    closeEmptied();
}
