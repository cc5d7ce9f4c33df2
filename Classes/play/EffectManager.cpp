/*
 * Turns calls from the turn driver into child nodes of one layer, whose action sequences animate
 * them and also carry the game onward. A landing score opens the board's score counting, a faded
 * star pays its coin, and the stage banner and the bonus figure run the callback they were given.
 * Most nodes leave by themselves at the end of their sequence, while the target mark and the
 * end-of-stage texts stay until cleanLayer. Praise goes through a queue in which the end of one
 * picture starts the next. The end-of-stage calls work in order: endGameLabel creates the tagged
 * texts, updateLabel rewrites the figure and endLabelPart sends it off.
 */
#include "play/EffectManager.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <string>

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "engine/actions/Actions.h"
#include "engine/base/CheckedFormat.h"
#include "engine/base/Log.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/label/Label.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "platform/tools.h"
#include "play/ChessBoard.h"
#include "play/PlayTables.h"

using namespace engine;

namespace {

constexpr const char* kFont = "font/Marker Felt";
// The target mark keeps this far from the screen's right edge.
constexpr float kTargetMarkRim = 6;

// Tile-burst tints by colour index 1..5.
constexpr std::array<Color4B, 5> kBurstTints = {{
    {255, 0, 0, 255},
    {0, 150, 0, 255},
    {0, 50, 255, 255},
    {250, 255, 0, 255},
    {100, 0, 252, 255},
}};

Size visibleSize() { return Director::getInstance()->getVisibleSize(); }

Vec2 at(float fx, float fy) { return APCCPointMake(fx, fy); }

Label* textLabel(const std::string& text, float size) { return APLabel::create(1, kFont, text, size, false); }

std::string number(int value) { return std::to_string(value); }

}  // namespace

EffectManager* EffectManager::create() { return createWithInit<EffectManager>(); }

EffectManager* EffectManager::getInstance() { return current(); }

// The layer becomes the current instance only after the base init has succeeded, so a failed one
// is not registered here.
bool EffectManager::init() {
    if (!Layer::init()) return false;
    becomeCurrent();
    return true;
}

EffectManager::~EffectManager() = default;

// Cleanup also stops the node's actions, so in a sequence this has to be the last step; anything
// after it would not run.
void EffectManager::removeSelf(Node* node) {
    if (node) node->removeFromParentAndCleanup(true);
}

void EffectManager::stageClear() {
    for (int colour = 1; colour <= static_cast<int>(kBurstTints.size()); ++colour) {
        // Dividing by one more than the number of colours leaves the same gap at both screen edges
        // as between bursts: five colours land at 1/6, 2/6, up to 5/6 of the width.
        const float x = float(colour) / float(kBurstTints.size() + 1);
        particleRemove(at(x, 0.62f), colour);
    }
}

void EffectManager::particleRemove(const Vec2& position, int color) {
    auto* burst = ParticleSystemQuad::create("particle/explode.plist");
    if (!burst) return;
    // Colour indices start at 1 and the table at 0, hence the shift by one. An index outside 1..5
    // still plays the burst, but with a fully transparent start colour and a logged warning.
    if (color >= 1 && color <= static_cast<int>(kBurstTints.size())) {
        const Color4B& tint = kBurstTints[color - 1];
        burst->setStartColor(Color4F{tint.r / 255.0f, tint.g / 255.0f, tint.b / 255.0f, tint.a / 255.0f});
    } else {
        logWarning("Waring::没有符合的特效出现,确定kind值");
        burst->setStartColor(Color4F{0, 0, 0, 0});
    }
    burst->setPosition(position);
    burst->setAutoRemoveOnFinish(true);
    addChild(burst, 0);
}

void EffectManager::scoreAnimate(const Vec2& position, int points) {
    using namespace play::timing;
    Label* label = textLabel(number(points), 50);
    if (!label) return;
    label->setPosition(position);
    addChild(label, 1);

    const Size size = visibleSize();
    // Tiles further below the board's top fly a little longer, so the scores arrive one after another.
    const float rows = std::floor((kBoardTopForRows - position.y) / 64.0f);
    // A tile at y = 420 lies (740 - 420) / 64 = 5 rows down, so it moves for 0.6 + 5 * 0.05 = 0.85
    // s and scales for 0.65 s. The two run together, so the fade waits for the longer one.
    const float moveTime = kFlyMove + kFlyPerRow * rows;
    const float scaleTime = kFlyScale + kFlyPerRow * rows;
    auto* fly = Spawn::create(
        EaseInOut::create(MoveTo::create(moveTime, Vec2(0.5f * size.width, size.height - 140)), kFlyEaseRate),
        ScaleTo::create(scaleTime, 1.0f));
    // The board is looked up when the score lands, not captured at the start, because it may be
    // gone by then. When several tiles fly, the first to land opens the counting and the later
    // ones change nothing.
    label->runAction(Sequence::create(fly, FadeTo::create(kFlyFade, 0), CallFunc::create([] {
                                          if (ChessBoard* board = ChessBoard::getInstance())
                                              board->openScoreLock();
                                      }),
                                      CallFuncN::create([this](Node* node) { removeSelf(node); })));
}

void EffectManager::bigScoreJump(const Vec2& position, int points) {
    using namespace play::timing;
    Label* label = Label::createWithBMFont("font/shuzi.fnt", number(points));
    if (!label) return;
    const float width = visibleSize().width;
    Vec2 place = position;
    // Keep the figure inside the screen at the side columns.
    if (place.x < 40) place.x = 64;
    // Both sides move the figure in to 64 points from the edge: x = 32 becomes 64, and on a screen
    // 640 wide x = 608 becomes 576.
    if (place.x > width - 40) place.x = width - 64;
    label->setPosition(place);
    label->setScale(0.1f);
    label->setOpacity(0);
    addChild(label, 3);
    // The moves are relative, so they start from the corrected place: 100 points up quickly, then
    // 40 more slowly. The growth takes 0.07 s and is done before the 0.12 s rise; the whole run
    // lasts 0.05 + 0.12 + 1.2 + 0.4 = 1.77 s.
    label->runAction(
        Sequence::create(FadeIn::create(kBigFadeIn),
                         Spawn::create(EaseSineIn::create(MoveBy::create(kBigRise, Vec2(0, kBigRiseBy))),
                                       ScaleTo::create(kBigGrow, 0.6f)),
                         MoveBy::create(kBigDrift, Vec2(0, kBigDriftBy)),
                         Spawn::create(FadeOut::create(kBigFadeOut), ScaleTo::create(kBigFadeOut, 0.3f)),
                         CallFuncN::create([this](Node* node) { removeSelf(node); })));
}

void EffectManager::fontParticle(int removed) {
    const int kind = play::praiseKindFor(removed);
    if (kind == play::kPraiseNone) return;
    // The star starts at once, even when its praise picture has to wait behind others in the
    // queue.
    if (kind == play::kPraiseSuper) showStarAddPart();
    praiseQueue_.push_back(kind);
    // Only an idle queue is started here. While a picture is showing, its own last steps fetch the
    // next entry, and a second start would make two pictures overlap.
    if (!praiseShowing_) {
        praiseShowing_ = true;
        showBigFontPart();
    }
}

void EffectManager::showBigFontPart() {
    using namespace play::timing;
    // This is where a run of praise normally ends; clearing the flag lets the next fontParticle
    // call start the queue again.
    if (praiseQueue_.empty()) {
        praiseShowing_ = false;
        return;
    }
    APSound::getInstance()->playEffect("music/good.mp3");
    APSound::getInstance()->playEffect("music/cool.mp3");
    const int kind = praiseQueue_.front();
    // The entry is taken out before the picture is loaded, so the repeated call after a failed
    // load works on a shorter queue and ends when it is empty.
    praiseQueue_.pop_front();

    std::string file;
    if (kind == play::kPraiseTarget) {
        // Languages without their own version show the mark without words, not English ones.
        file = GameBase::languagePicture("play/partid10%s.png");
    } else {
        file = "play/partid" + number(kind) + ".png";
    }
    Sprite* picture = Sprite::create(file);
    if (!picture) {
        // Keep the queue moving even without the picture.
        showBigFontPart();
        return;
    }
    picture->setPosition(at(0.5f, 0.6f));
    picture->setOpacity(255);
    picture->setScale(4.0f);
    addChild(picture, 5);

    auto* next = CallFunc::create([this] { showBigFontPart(); });
    if (kind == play::kPraiseTarget) {
        APSound::getInstance()->playEffect("music/win.mp3");
        // The target mark stays in the corner until the layer is cleared, large enough to read and
        // whole on screen.
        Vec2 corner = at(0.88f, 0.82f);
        // The width is measured at the mark's final scale, since that is what must fit in the
        // corner. On a screen 640 wide, a picture of 300 points has a half width of 75, so its
        // centre goes no further right than 640 - 75 - 6 = 559.
        const float halfWidth = picture->getContentSize().width * kTargetMarkEndScale / 2;
        corner.x = std::min(corner.x, at(1, 0).x - halfWidth - kTargetMarkRim);
        // No removal step here, unlike the other branch: the mark stays while the next praise
        // starts after 0.2 + 0.7 + 0.7 = 1.6 s.
        picture->runAction(
            Sequence::create(ScaleTo::create(kPraiseShrink, 1.0f), Blink::create(kPraiseBlink, kPraiseBlinks),
                             Spawn::create(MoveTo::create(kTargetMarkMove, corner),
                                           ScaleTo::create(kTargetMarkScale, kTargetMarkEndScale)),
                             next));
    } else {
        picture->runAction(
            Sequence::create(ScaleTo::create(kPraiseShrink, 1.0f), Blink::create(kPraiseBlink, kPraiseBlinks),
                             DelayTime::create(kPraiseHold), FadeOut::create(kPraiseFade), next,
                             CallFuncN::create([this](Node* node) { removeSelf(node); })));
    }
}

void EffectManager::showStarAddPart() {
    using namespace play::timing;
    tools::UmengUpdateNum("s1", "12连消次数");
    Sprite* star = Sprite::create("play/oneadd.png");
    if (!star) {
        // Without the picture the coin is granted at once.
        DataController* data = DataController::getInstance();
        data->addCoins(1);
        return;
    }
    star->setPosition(Vec2(550, at(0, 0.97f).y));
    star->setScale(10.0f);
    addChild(star, 3);
    // Counted from the moment the star exists until its coin is paid, so cleanLayer knows how many
    // coins are still owed. The branch without a picture pays directly and must not touch the
    // counter.
    ++pendingStarCoins_;
    // The coin is paid after 0.1 + 0.8 + 0.01 = 0.91 s, before the star removes itself, because
    // removal would stop the sequence.
    star->runAction(Sequence::create(DelayTime::create(kStarWait), ScaleTo::create(kStarShrink, 0.3f),
                                     FadeTo::create(kStarFade, 0),
                                     CallFunc::create([this] { grantStarCoins(1); }),
                                     CallFuncN::create([this](Node* node) { removeSelf(node); })));
}

void EffectManager::startLabelPart(std::function<void()> callback, int stage, int target) {
    using namespace play::timing;
    const float width = visibleSize().width;

    Label* stageText = textLabel(GameBase::getFormatted("diguan", {stage}), 50);
    Label* targetText = textLabel(GameBase::getFormatted("mubiao", {target}), 50);
    if (stageText) {
        stageText->setPosition(at(1.0f, 0.6f));
        addChild(stageText, 1);
        // The stage text is gone after 0.5 + 1.0 + 0.4 = 1.9 s and carries no callback, so the
        // stage still starts if this text could not be made.
        stageText->runAction(Sequence::create(MoveTo::create(kBannerIn, at(0.5f, 0.6f)),
                                              DelayTime::create(kBannerStageHold),
                                              MoveBy::create(kBannerOut, Vec2(-width, 0)),
                                              CallFuncN::create([this](Node* node) { removeSelf(node); })));
    }
    // The callback is moved into this action, which then runs in exactly one of the two branches
    // below. On the target text it is dropped if the layer is cleared before the text has left.
    auto done = CallFunc::create([callback = std::move(callback)] {
        if (callback) callback();
    });
    if (targetText) {
        targetText->setPosition(at(1.0f, 0.4f));
        addChild(targetText, 1);
        targetText->runAction(Sequence::create(MoveTo::create(kBannerIn, at(0.5f, 0.4f)),
                                               DelayTime::create(kBannerTargetHold),
                                               MoveBy::create(kBannerOut, Vec2(-width, 0)), done,
                                               CallFuncN::create([this](Node* node) { removeSelf(node); })));
    } else {
        // The stage must start even if the text could not be made.
        runAction(Sequence::create(DelayTime::create(kBannerIn + kBannerTargetHold + kBannerOut), done));
    }
}

void EffectManager::endGameLabel(int leftovers) {
    const Size size = visibleSize();
    if (Label* remain = textLabel(GameBase::getFormatted("haisheng", {leftovers}), 40)) {
        // A fixed width with height 0 lets a long translation wrap within the screen and take as
        // many lines as it needs.
        remain->setDimensions(size.width, 0);
        remain->setAlignment(TextHAlignment::Center);
        remain->setPosition(at(0.5f, 0.4f));
        addChild(remain, 4, kRemainTag);
    }
    if (Label* caption = textLabel(GameBase::getCString("jiangli"), 40)) {
        caption->setPosition(at(0.34f, 0.55f));
        addChild(caption, 4, kBonusCaptionTag);
    }
    // The figure sits right of the caption, whose length depends on the language.
    float shift = 0;
    switch (Language::current()) {
        case LanguageType::English:
            shift = 30;
            break;
        case LanguageType::Japanese:
            shift = 60;
            break;
        default:
            break;
    }
    // The figure starts at the full bonus; its tag is how updateLabel and endLabelPart find it
    // later.
    if (Label* figure = textLabel(number(play::kFullBonus), 40)) {
        figure->setPosition(Vec2(at(0.53f, 0).x + shift, at(0, 0.55f).y));
        addChild(figure, 4, kBonusFigureTag);
    }
}

void EffectManager::updateLabel(int bonus) {
    // The cast gives null when the figure is missing, so a call before endGameLabel or after
    // cleanLayer does nothing.
    if (auto* figure = dynamic_cast<Label*>(getChildByTag(kBonusFigureTag))) figure->setString(number(bonus));
}

void EffectManager::endLabelPart(std::function<void()> callback) {
    using namespace play::timing;
    auto done = CallFunc::create([callback = std::move(callback)] {
        if (callback) callback();
    });
    Node* figure = getChildByTag(kBonusFigureTag);
    if (!figure) {
        // Without the texts the result must still be handed over.
        runAction(done);
        return;
    }
    // The callback runs after 0.2 + 0.6 + 0.01 = 0.81 s. The figure is then transparent but still
    // a child, and leaves with the other texts in cleanLayer.
    figure->runAction(Sequence::create(
        Blink::create(kBonusBlink, kBonusBlinks),
        EaseInOut::create(MoveTo::create(kBonusFly, Vec2(340, at(0, 0.87f).y)), kFlyEaseRate),
        FadeTo::create(kBonusFade, 0), done));
}

void EffectManager::grantStarCoins(int count) {
    if (count <= 0 || pendingStarCoins_ <= 0) return;
    // Never pays more than is owed: with one star pending, a request for three pays one coin. Both
    // a landing star and cleanLayer pay through here, so the counter keeps a coin from being paid
    // twice.
    count = count < pendingStarCoins_ ? count : pendingStarCoins_;
    pendingStarCoins_ -= count;
    DataController* data = DataController::getInstance();
    data->addCoins(count);
}

void EffectManager::cleanLayer() {
    // A stage that ends right after a removal of twelve clears the layer before the star lands; the
    // coin it stands for is still the player's.
    grantStarCoins(pendingStarCoins_);
    // Removal stops the stars' sequences before they can pay, which is why their coins are granted
    // first. It also ends banner and bonus sequences, whose callbacks then do not run.
    removeAllChildren();
    // Flying scores removed before they landed would otherwise leave the counting shut until the
    // next removal, with the shown score behind the real one.
    if (ChessBoard* board = ChessBoard::getInstance()) board->openScoreLock();
    // A praise picture removed here never reaches its own "next" step; without this the queue would
    // stay marked as showing and no praise would appear again in this play scene. What was still
    // queued belonged to the stage that just ended.
    praiseQueue_.clear();
    praiseShowing_ = false;
}
