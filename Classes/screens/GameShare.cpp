/*
 * Plays out the end of a game as a timed sequence. init() opens the dialog and hands over to
 * _initialze(), which first lets WorldRank() store a fresh rank, as the rank label reads it back
 * later, and then creates the labels, the title and the menu button at once. What appears when is
 * decided by the delays in their actions, so the times have to be tuned together. The stored high
 * score flag picks one of two endings, and toMenu() resets the saved game state and goes to the
 * menu.
 */
#include "screens/GameShare.h"

#include <algorithm>

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/actions/CallFunc.h"
#include "engine/actions/DelayTime.h"
#include "engine/actions/Fade.h"
#include "engine/actions/InstantActions.h"
#include "engine/actions/Move.h"
#include "engine/actions/Rotate.h"
#include "engine/actions/Scale.h"
#include "engine/actions/Sequence.h"
#include "engine/actions/Spawn.h"
#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/TransitionFade.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"
#include "screens/GameMenu.h"
#include "screens/ScreenText.h"

using engine::UserDefault;

namespace {
constexpr int kTableEntries = 101;
constexpr const char* kFont = "font/Marker Felt";
// The story's lines keep this far from the screen's sides.
constexpr float kLineMargin = 24;
// From the cheer's top to the middle of its first line.
constexpr float kCheerFirstLine = 24;
}  // namespace

GameShare* GameShare::create() { return engine::createWithInit<GameShare>(); }

bool GameShare::init() {
    if (!initDialog(kBackdropAlpha)) return false;
    if (!_initialze()) engine::log("GameShare::_initialze() is Fail!");
    return true;
}

// Reads keys "0" to "100" and accepts the table whole or not at all, because rankFor() needs 101
// values that never fall. Equal neighbours pass: 10, 10, 25 is fine, while 10, 9 stops at entry 1
// and returns an empty table.
std::vector<int> GameShare::loadScoreTable() {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    engine::Value dict = engine::PropertyList::readFile(files->fullPathForFilename(kScoreTable));
    std::vector<int> table;
    for (int i = 0; i < kTableEntries; ++i) {
        const engine::Value& entry = dict[std::to_string(i)];
        if (!entry.isInteger() || (i > 0 && entry.asInt() < table.back())) {
            engine::log("GameShare: score table %s has no usable entry %d; world rank left as it was",
                        kScoreTable, i);
            return {};
        }
        table.push_back(entry.asInt());
    }
    return table;
}

// Finds the pair of neighbouring entries around best and interpolates between them. With t[42] =
// 1000 and t[43] = 1200, a best of 1050 gives (42 + 0.25) / 100 = 0.4225. A table that is too
// short or a best below t[0] gives 0.
float GameShare::rankFor(const std::vector<int>& t, int best) {
    if (t.size() < static_cast<size_t>(kTableEntries) || best < t[0]) return 0.0f;
    for (int i = 0;; ++i) {
        // Tested before t[i + 1] is read, so the last index never reaches past the 101 entries; a
        // best at or above t[100] ends here with 1.
        if (i == kTableEntries - 1) return 1.0f;
        if (t[i] <= best && best < t[i + 1]) {
            // The divisor is above zero, since t[i] <= best < t[i + 1] rules out equal neighbours.
            float fraction = static_cast<float>(best - t[i]) / static_cast<float>(t[i + 1] - t[i]);
            return (static_cast<float>(i) + fraction) / 100.0f;
        }
    }
}

void GameShare::WorldRank() {
    std::vector<int> table = loadScoreTable();
    if (table.empty()) return;
    float rank = rankFor(table, DataController::getInstance()->getBestScore());
    UserDefault::getInstance()->setDoubleForKey(keys::kRankPercent, static_cast<double>(rank));
}

engine::Label* GameShare::slideIn(const std::string& text, float size, engine::Vec2 from, engine::Vec2 to,
                                  float delay, float duration) {
    engine::Label* label = APLabel::create(1, kFont, text, size, true);
    label->setPosition(from);
    label->runAction(
        engine::Sequence::create(engine::DelayTime::create(delay), engine::MoveTo::create(duration, to)));
    addChild(label);
    return label;
}

bool GameShare::_initialze() {
    WorldRank();
    engine::Size win = engine::Director::getInstance()->getWinSize();
    const float W = win.width, H = win.height;
    UserDefault* store = UserDefault::getInstance();
    DataController* record = DataController::getInstance();

    if (engine::Sprite* background = engine::Sprite::create("play/backgroud_ipad.png")) {
        background->setAnchorPoint({0.5f, 0.5f});
        background->setPosition(APCCPointMake(0.5f, 0.5f));
        addChild(background);
    }

    coinLabel_ = APLabel::create(1, kFont, std::to_string(record->getCoinsNum()), 45, true);
    coinLabel_->setAnchorPoint({1, 0.5f});
    coinLabel_->setPosition(static_cast<float>(ipadAdaptation) + 585, 0.96f * H);
    addChild(coinLabel_, 1, kCoinLabelTag);
    // The text is read anew every 0.2 seconds, so a change in the coins shows while this screen is
    // open. The right-hand anchor set above keeps the last digit in place as the number grows.
    schedule(
        [this](float) {
            coinLabel_->setString(std::to_string(DataController::getInstance()->getCoinsNum()));
        },
        kCoinRefresh, "coins");

    engine::Menu* menu = engine::Menu::create();
    menu->setPosition(0, 0);
    addChild(menu);

    engine::Sprite* title = engine::Sprite::create("over/over.png");
    if (!title) return false;
    title->setPosition(APCCPointMake(0.5f, 0.5f));
    title->setScale(0.1f);
    // The title spins and grows for 1 s, waits 0.1 s and rises for 0.5 s, ending at 1.6 s. The
    // first line starts at 1.5 s and the second at 2 s, so they come in as it settles.
    title->runAction(engine::Sequence::create(
        engine::Spawn::create(engine::ScaleTo::create(1.0f, 1.0f), engine::RotateBy::create(1.0f, 360)),
        engine::DelayTime::create(0.1f), engine::MoveTo::create(0.5f, {0.5f * W, 0.85f * H})));
    addChild(title);

    const int newScore = store->getIntegerForKey(keys::kNewScore, 0);
    const int best = record->getBestScore();
    // The bitmap fonts are drawn large and read well at 0.7; system-font languages would shrink to a
    // barely readable 21 px, so they keep the requested size.
    auto smallLine = [](engine::Label* line) {
        if (line->getKind() == engine::Label::Kind::BMFont) line->setScale(line->getScaleX() * 0.7f);
    };
    smallLine(slideIn(GameBase::getFormatted("zheshi", {store->getIntegerForKey(keys::kTotalPlayNum, 0)}), 30,
                      {-0.5f * W, 0.72f * H}, {0.5f * W, 0.72f * H}, 1.5f, 0.5f));
    smallLine(slideIn(GameBase::getFormatted("benci", {newScore}), 30, {1.5f * W, 0.65f * H},
                      {0.5f * W, 0.65f * H}, 2.0f, 0.5f));

    engine::MenuItem* button = GameBase::createButton(
        "menu/buttype1.png", "menu/buttype1_.png", "menu/buttype1_.png",
        [this](engine::Ref* s) { toMenu(s); }, GameBase::getCString("tomenu"), 1.0f, 1);
    if (!button) return false;
    button->setPosition(0.5f * W, 0.15f * H);
    menu->addChild(button);

    if (store->getBoolForKey(keys::kIsHighScore, false)) {
        APSound::getInstance()->playEffect("music/gameover.mp3");
        engine::Sprite* high =
            screens::wordPicture("over/highscore%s.png", "BestScore", 48, 0.5f, 0.5f, 0.7f, 0.4f);
        if (!high) return false;
        high->setScale(5);
        high->setVisible(false);
        high->setPosition(0.5f * W, 0.55f * H);
        // Shown at 2.5 s at five times its size, the picture shrinks to normal by 3.05 s, where
        // playmusic() sounds, and then pulses until 3.35 s, just before the rank appears at 3.5 s.
        high->runAction(engine::Sequence::create(
            engine::DelayTime::create(2.5f), engine::Show::create(), engine::DelayTime::create(0.2f),
            engine::ScaleTo::create(0.35f, 1.0f), engine::CallFunc::create([this] { playmusic(); }),
            engine::ScaleTo::create(0.15f, 1.2f), engine::ScaleTo::create(0.15f, 1.0f)));
        addChild(high);

        // The store holds a share from 0 to 1; 0.4225 is passed to the text as 42.25.
        float percent = static_cast<float>(store->getDoubleForKey(keys::kRankPercent, 0.0) * 100);
        engine::Label* rank = APLabel::create(1, kFont, GameBase::getFormatted("jibai", {percent}), 30, true);
        rank->setAlignment(engine::TextHAlignment::Center);
        smallLine(rank);
        fitLabel(rank, W - 2 * kLineMargin, 0, 20);
        rank->setVisible(false);
        // Show only makes the label visible, so it also starts at zero opacity for FadeIn to work
        // from.
        rank->setOpacity(0);
        rank->setPosition(0.5f * W, 0.45f * H);
        rank->runAction(engine::Sequence::create(engine::DelayTime::create(3.5f), engine::Show::create(),
                                                 engine::FadeIn::create(0.2f)));
        addChild(rank);

        button->setScale(0.001f);
        button->runAction(
            engine::Sequence::create(engine::DelayTime::create(5.5f), engine::ScaleTo::create(0.3f, 1.0f)));
    } else {
        APSound::getInstance()->playEffect("music/gameover2.mp3");
        // One line each, smaller where the language runs long.
        auto oneLine = [&](engine::Label* line) {
            // The height limit is 1.2 times the label's present height: 40 allows 48, enough for
            // one line but not for two, so a long text is made smaller instead of wrapped.
            fitLabel(line, W - 2 * kLineMargin, line->getContentSize().height * line->getScaleY() * 1.2f, 24);
        };
        oneLine(slideIn(GameBase::getFormatted("juzui", {best}), 35, {-0.5f * W, 0.58f * H},
                        {0.5f * W, 0.58f * H}, 2.5f, 0.5f));
        oneLine(slideIn(GameBase::getFormatted("haicha", {best - newScore}), 35, {1.5f * W, 0.51f * H},
                        {0.5f * W, 0.51f * H}, 3.0f, 0.5f));
        engine::Label* cheer = slideIn(GameBase::getCString("dapo"), 35, {0.5f * W, -0.1f * H},
                                       {0.5f * W, 0.45f * H}, 3.5f, 1.5f);
        cheer->setAlignment(engine::TextHAlignment::Center);
        fitLabel(cheer, W - 2 * kLineMargin, 0, 35);
        // Its first line sits where a one-line cheer would; further lines run downwards, clear of
        // the line above.
        const float height = cheer->getContentSize().height * cheer->getScaleY();
        // Moves the anchor to 24 below the label's top: a height of 96 gives 1 - 24 / 96 = 0.75. A
        // label lower than 24 would push the anchor below 0, so the share is capped at 1, and zero
        // height is skipped to avoid dividing by it.
        if (height > 0) cheer->setAnchorPoint({0.5f, 1 - std::min(1.0f, kCheerFirstLine / height)});

        button->setVisible(false);
        // Timed to the cheer, which starts at 3.5 s and arrives at 5 s.
        button->runAction(engine::Sequence::create(engine::DelayTime::create(5.0f), engine::Show::create()));
    }
    return true;
}

void GameShare::playmusic() { APSound::getInstance()->playEffect("music/highscore.mp3"); }

void GameShare::toMenu(engine::Ref*) {
    toolsAN::setAdTriangle(false, 1.0f);
    // The score and the continue flag are written before GameMenu::scene() runs, so whatever the
    // menu reads while being built is already reset.
    UserDefault::getInstance()->setIntegerForKey(keys::kLastScore, 0);
    DataController::getInstance()->setContiEnable(false);
    engine::Director::getInstance()->replaceScene(engine::TransitionFade::create(0.2f, GameMenu::scene()));
    tools::UmengUpdateNum("button", "死亡返回按钮");
}
