/*
 * Shows the daily rewards as a column of rows and pays the current day's coins once. init() draws
 * the rows and ticks the days already passed; _Button() credits the coins, stores the stamp and
 * day, and lets the tick's animation close the dialog at its end. setDate() has to supply the
 * stamp before the claim, since init() does not set one.
 */
#include "screens/GameLogic.h"

#include <algorithm>

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Scale.h"
#include "engine/actions/Sequence.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "platform/tools.h"

using engine::Director;
using engine::Label;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

// Coins by day, with day 1 at index 0. Raising kDays without adding entries here fills the rest
// with 0, and those days would pay nothing.
constexpr int kRewards[GameLogic::kDays] = {1, 2, 4, 7, 8, 9, 10};
constexpr float kRowSpacing = 86.4f;
constexpr float kClaimBelowCentre = 345.6f;
constexpr float kTickX = 0.73f;
constexpr const char* kTick = "logic/jiangliduihao.png";
constexpr const char* kRowFont = "font/Marker Felt";

}  // namespace

// Days outside 1 to kDays give 0 instead of reading beyond the table; day 1 gives 1 and day 4
// gives 7.
int GameLogic::rewardForDay(int day) { return day >= 1 && day <= kDays ? kRewards[day - 1] : 0; }

namespace {
// The share of the background its title ribbon covers.
constexpr float kTitleRibbonWidth = 0.58f;
constexpr float kTitleRibbonHeight = 0.055f;
}  // namespace

GameLogic* GameLogic::create(int day) { return engine::createWithInit<GameLogic>(day); }

bool GameLogic::init(int day) {
    if (!initDialog()) return false;
    // An out-of-range day is pulled to the nearest valid one, so 0 is treated as day 1.
    day_ = std::clamp(day, 1, kDays);
    const Vec2 centre = visibleCentre();

    if (Sprite* back = addPanel(this, "logic/jianglidi.png")) {
        if (Label* title = APLabel::create(1, kRowFont, GameBase::getCString("logictitle"), 55, true)) {
            Size backSize = back->getContentSize();
            // The title ribbon drawn on the background is narrower than the background itself.
            fitLabel(title, backSize.width * kTitleRibbonWidth, backSize.height * kTitleRibbonHeight, 28);
            title->setPosition(backSize.width / 2, backSize.height * 0.83f);
            back->addChild(title);
        }
    }

    for (int i = 1; i <= kDays; ++i) {
        Sprite* row = Sprite::create("logic/get_1.png");
        if (!row) continue;
        row->setPosition(centre.x, rowY(i));
        addChild(row, 1, kRowTagBase + i);
        Size rowSize = row->getContentSize();
        if (Label* name =
                Label::createWithSystemFont(GameBase::getCString(std::to_string(i) + "day"), kRowFont, 20)) {
            // Turned, a long day name ("Giorno 7") would stick out of its row: shrink it to 3/4 of the
            // row's height, not below 12.
            for (float size = 20; size > 12 && name->getContentSize().width > 0.75f * rowSize.height;)
                name->setSystemFontSize(--size);
            name->setRotation(45);
            name->setPosition(rowSize.width * 0.92f, rowSize.height / 2);
            row->addChild(name);
        }
        if (Label* reward = Label::createWithSystemFont(
                GameBase::getFormatted("awardShow", {rewardForDay(i)}), kRowFont, 30)) {
            reward->setPosition(rowSize.width / 2, rowSize.height / 2);
            row->addChild(reward);
        }
    }
    // Ticks only the days before the current one: on day 4 these are 1, 2 and 3. The fourth tick
    // is added by the claim itself.
    for (int i = 1; i < day_; ++i) addTick(i);

    claim_ = GameBase::createButton(
        "menu/buttype1.png", "menu/buttype1_.png", "menu/buttype1_.png",
        [this](engine::Ref* sender) { _Button(sender); }, GameBase::getCString("awardBut"), 1, 1);
    // Rows, ticks and title may be missing without harm to the claim, but a dialog without its
    // button could not pay, so this one fails init().
    if (!claim_) return false;
    claim_->setScale(0.8f);
    claim_->setPosition(centre.x, centre.y - kClaimBelowCentre);
    claim_->setTag(kClaimTag);
    addMenu(this, 2)->addChild(claim_);
    return true;
}

float GameLogic::rowY(int day) const { return visibleCentre().y - (day - 5) * kRowSpacing - 50; }

Sprite* GameLogic::addTick(int day) {
    Sprite* tick = Sprite::create(kTick);
    if (!tick) return nullptr;
    Director* director = Director::getInstance();
    tick->setPosition(director->getVisibleOrigin().x + director->getVisibleSize().width * kTickX, rowY(day));
    addChild(tick, 3, kTickTagBase + day);
    return tick;
}

// Changes what the claim will pay and store, but redraws nothing: the ticks stay as init() placed
// them for its own day.
void GameLogic::setDate(double stamp, int day) {
    stamp_ = stamp;
    day_ = std::clamp(day, 1, kDays);
}

void GameLogic::_Button(engine::Ref*) {
    // One claim per dialog: the button stays disabled through the closing animation.
    if (!claim_->isEnabled()) return;
    claim_->setEnabled(false);
    DataController* record = DataController::getInstance();
    record->addCoins(rewardForDay(day_));
    engine::UserDefault* store = engine::UserDefault::getInstance();
    // Coins, stamp and day are all written before the animation starts, so a dialog removed
    // halfway through it has still paid and recorded the claim.
    store->setDoubleForKey(keys::kDateTime, stamp_);
    store->setIntegerForKey(keys::kNumOfTimes, day_);
    APSound::getInstance()->playEffect("music/clik.mp3");

    if (Sprite* tick = addTick(day_)) {
        // The tick starts at four times its size and shrinks into place, the sound follows, and
        // after a pause of 1.5 seconds the dialog closes. The sequence runs on the tick, a child
        // of this dialog.
        tick->setScale(4);
        tick->runAction(engine::Sequence::create(
            engine::ScaleTo::create(kTickShrink, 1), engine::CallFunc::create([this] { _PlayMusic(); }),
            engine::DelayTime::create(0.5f), engine::DelayTime::create(1.0f),
            engine::CallFunc::create([this] { _closeHander(); })));
    } else {
        // With no tick there is no animation to end in a close, and the dialog would stay up with
        // its button disabled.
        _closeHander();
    }
}

void GameLogic::_PlayMusic() { APSound::getInstance()->playEffect("music/highscore.mp3"); }

// Reached at the end of a claim and also straight from the back key; before a claim, that way out
// credits and stores nothing.
void GameLogic::_closeHander() {
    tools::UmengUpdateNum("button", "登陆页面领取奖励按钮");
    close();
}
