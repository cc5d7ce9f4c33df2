/*
 * Builds the stage list and starts a paid game from it. init sets up the panel, an empty list, the
 * help button and the hint; initList then adds the rows, so it has to follow init. makeRow stores
 * the stage number in the go button's tag, and _sureHander reads it back to work out the price and
 * the stage to start. Coins come from DataController, while the best scores shown are read from
 * UserDefault. _close clears the widget pointers before the dialog is taken down.
 */
#include "screens/GameSelectLevel.h"

#include <algorithm>
#include <cstdio>

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/ListView.h"
#include "engine/ui/MessageBox.h"
#include "platform/tools.h"
#include "play/ChessBoard.h"
#include "screens/GameSelectDes.h"

using engine::Director;
using engine::Label;
using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {

constexpr float kListBottom = 40;
constexpr float kListGap = 6;
constexpr float kHintWrapMargin = 30;
constexpr float kHintGap = 6;
constexpr float kHintMinSize = 16;

Label* rowLabel(const std::string& text, bool chinese) {
    return GameLabel::create(1, text, "font/wenzi", chinese ? 0.55f : 0.4f);
}

// Positions the child by fractions of the parent's content size, so (0.5, 0.5) is the centre. A
// null parent or child is ignored, which lets callers pass the result of a create call unchecked.
void place(engine::Node* parent, engine::Node* child, float fx, float fy) {
    if (!parent || !child) return;
    Size size = parent->getContentSize();
    child->setPosition(size.width * fx, size.height * fy);
    parent->addChild(child);
}

}  // namespace

GameSelectLevel* GameSelectLevel::create() { return engine::createWithInit<GameSelectLevel>(); }

bool GameSelectLevel::init() {
    Director* director = Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    if (!initDialog(0, "GameSelectLevel touch layer ")) return false;

    Sheet sheet;
    if (!addSheet(sheet, "menu/spr_game_select%s.png", "SelectGame", std::nullopt,
                  [this](engine::Ref* sender) { _close(sender); }))
        return false;
    Sprite* panel = sheet.panel;
    const Size panelSize = panel->getContentSize();
    const float titleHeight = sheet.title ? sheet.title->getContentSize().height : 0;
    close_ = sheet.close;

    list_ = engine::ListView::create();
    list_->setBounceEnabled(true);
    // The first row starts below the title ribbon and the close button, not under them.
    const float cover = std::max(0.5f * titleHeight, close_->getContentSize().height);
    // The height left after the bottom margin, the cover at the top and a gap. With a panel 900
    // high, a title of 100 and a close button of 80, cover is max(50, 80) = 80 and the list is 900
    // - 40 - 80 - 6 = 774 high, ending 86 below the panel's top.
    list_->setContentSize(Size(panelSize.width, panelSize.height - kListBottom - cover - kListGap));
    list_->setAnchorPoint(Vec2(0, 0));
    list_->setPosition(0, kListBottom);
    panel->addChild(list_, 1, kListTag);

    des_ = engine::Button::create("menu/btn_gamedes.png");
    if (des_) {
        des_->setPosition(APCCPointMake(0.1f, 0.95f));
        des_->addClickEventListener([this](engine::Ref* sender) { _openDesLayer(sender); });
        addChild(des_, 2);
    }

    if (Label* hint = APLabel::create(1, "font/Marker Felt", GameBase::getCString("SelectDes"), 35, true)) {
        // Under the panel, as large as the room there allows: long languages need three lines.
        const float below = panel->getPositionY() - panelSize.height / 2 - origin.y;
        hint->setAlignment(engine::TextHAlignment::Center);
        fitLabel(hint, std::min(size.width, panelSize.width) - 2 * kHintWrapMargin, below - kHintGap,
                 kHintMinSize);
        hint->setAnchorPoint(Vec2(0.5f, 0.5f));
        // Centres the hint in the strip between the visible bottom and the panel: a strip 130 high
        // gives the text up to 124 and puts its centre 65 above the bottom.
        hint->setPosition(origin.x + size.width / 2, origin.y + below / 2);
        addChild(hint, 2);
    }
    return true;
}

// Call once, after init and before _close: it needs list_, and rows are appended without clearing
// earlier ones. A best stage of 4 gives rows 2, 3 and 4; with 1 or less the loop adds none.
void GameSelectLevel::initList(int bestStage) {
    if (bestStage <= 1) _openDesLayer(nullptr);
    const bool chinese = engine::Language::current() == engine::LanguageType::Chinese;
    // A stored stage past the last one would run the count past the int range.
    bestStage = play::clampStage(bestStage);
    for (int stage = 2; stage <= bestStage; ++stage) {
        if (engine::Node* row = makeRow(stage, chinese)) list_->pushBackCustomItem(row);
    }
}

// Nests the row as item, then frame, then labels and go button. getGoButton searches exactly these
// levels, so a change in nesting must be made there too. Returns null without the frame picture,
// and initList then skips the stage.
engine::Node* GameSelectLevel::makeRow(int stage, bool chinese) {
    Sprite* frame = Sprite::create("menu/spr_select_frame.png");
    if (!frame) return nullptr;
    const Size frameSize = frame->getContentSize();

    place(frame, rowLabel(GameBase::getFormatted("OpenStage", {stage}), chinese), 0.1f, 0.5f);
    place(frame, rowLabel(GameBase::getCString("BestScore"), chinese), 0.31f, 0.7f);
    if (Sprite* box = Sprite::create("menu/spr_select_input.png")) {
        place(frame, box, 0.6f, 0.7f);
        char key[48];
        std::snprintf(key, sizeof key, keys::kStageHighestFormat, stage);
        // A stage with no stored score shows 0.
        int best = engine::UserDefault::getInstance()->getIntegerForKey(key, 0);
        if (Label* score = rowLabel(std::to_string(best), chinese)) {
            score->setColor(engine::Color3B{255, 253, 90});
            place(box, score, 0.5f, 0.5f);
        }
    }
    place(frame, rowLabel(GameBase::getFormatted("Challenge", {stage}), chinese), 0.45f, 0.3f);

    if (engine::Button* go = engine::Button::create("menu/btn_select_sure.png")) {
        go->addClickEventListener([this](engine::Ref* sender) { _sureHander(sender); });
        place(frame, go, 0.88f, 0.5f);
        // _sureHander subtracts the same base: stage 7 is tagged 10007 and comes back as 7.
        go->setTag(kGoTagBase + stage);
        place(go, rowLabel(GameBase::getCString("GoinGame"), chinese), 0.5f, 0.5f);
    }

    engine::Node* item = engine::Node::create();
    // Ten units taller than the frame centred in it, which leaves 5 above and 5 below as spacing
    // between rows.
    item->setContentSize(Size(Director::getInstance()->getVisibleSize().width, frameSize.height + 10));
    place(item, frame, 0.5f, 0.5f);
    return item;
}

engine::Button* GameSelectLevel::getGoButton(int stage) const {
    if (!list_) return nullptr;
    for (engine::Node* item : list_->getItems()) {
        for (engine::Node* frame : item->getChildren()) {
            if (auto* go = dynamic_cast<engine::Button*>(frame->getChildByTag(kGoTagBase + stage))) return go;
        }
    }
    return nullptr;
}

void GameSelectLevel::_sureHander(engine::Ref* sender) {
    auto* button = dynamic_cast<engine::Node*>(sender);
    if (!button || starting_) return;
    const int stage = button->getTag() - kGoTagBase;
    engine::log("pSender tag is %d", stage);
    DataController* record = DataController::getInstance();
    // The stage number is the price: with 5 coins stage 5 starts and leaves 0, while stage 6 is
    // refused.
    if (record->getCoinsNum() < stage) {
        engine::MessageBox::show("您的金币不足，请到商店购买", "金币不足");
        return;
    }
    // Set after the coin check, so a refused tap leaves the buttons usable, and before the charge.
    starting_ = true;
    record->setCoinsNum(record->getCoinsNum() - stage);
    Director::getInstance()->replaceScene(
        engine::TransitionFade::create(kFade, ChessBoard::createScene(stage)));
    tools::uMengUseProps("选择关卡", 1, stage);
}

void GameSelectLevel::_close(engine::Ref*) {
    // Cleared first so that the getters return null and getGoButton takes its early exit once the
    // contents are going away.
    list_ = nullptr;
    close_ = nullptr;
    des_ = nullptr;
    closeEmptied();
}

void GameSelectLevel::_openDesLayer(engine::Ref*) {
    if (GameSelectDes* des = GameSelectDes::create()) addChild(des, GameSelectDes::kZOrder);
}
