/*
 * Drives the board through its turns as a chain of steps, linked by delayed actions. A tap
 * collects a group in imageList_, removeAnimate scores and empties it, and the removal's callback
 * enters moveDownStep, then moveLeftStep, then unLock, which either saves and unlocks or ends the
 * stage. The ending runs through endGameStep, endAnimate and the bonus flight to dealWithEndGame.
 * The steps share imageList_ as their worklist, so each must finish reading it before it is
 * cleared for the next.
 */
#include "board/ChessCore.h"

#include <algorithm>
#include <optional>

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "board/BoardGeometry.h"
#include "board/ScoreRules.h"
#include "board/TutorialPair.h"
#include "engine/actions/Actions.h"
#include "engine/base/CheckedFormat.h"
#include "engine/base/Log.h"
#include "engine/base/Saturate.h"
#include "engine/label/Label.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"

using namespace engine;

namespace {

constexpr const char* kPraisePictures[] = {"play/partid1.png", "play/partid2.png", "play/partid3.png",
                                           "play/partid10.png"};

// Lock reasons shown on the hidden diagnostic label.
constexpr const char* kLockStart = "开始锁死";
constexpr const char* kLockOneTap = "1消除锁死";
constexpr const char* kLockTwoTap = "2消除锁死";
constexpr const char* kUnlockFall = "下落解锁";
constexpr const char* kUnlockShift = "左移解锁";
constexpr const char* kLockEnd = "结束锁死";
constexpr const char* kLockExit = "退出锁死";

// Seconds from creating the dealt tiles to initFinish. It is fixed and takes no account of how
// long the entry animations last.
constexpr float kDealSettleDelay = 0.5f;
// Groups of this size or more get the larger selection message.
constexpr int kBigSelection = 12;

// Idle hint: six scalings of 0.3 s.
constexpr float kPulseTime = 0.3f;
constexpr float kPulseSmall = 0.6f;

// Recolour.
constexpr float kRecolourGrowTime = 0.05f;
constexpr float kRecolourGrowScale = 1.1f;
constexpr float kRecolourShrinkTime = 0.2f;
constexpr float kRecolourShrinkScale = 0.5f;
constexpr const char* kRecolourSound = "music/useboy.mp3";
constexpr const char* kRecolourParticle = "particle/change_.plist";
constexpr const char* kRecolourProp = "魔法星星";

// Shuffle.
constexpr float kShuffleUnlockExtra = 0.1f;

// Board clearing: past this many tiles only every second one bursts.
constexpr int kAllBurstCount = 30;

using board::bonusFigure;
using board::groupScore;

// The steps below hand themselves to actions on other nodes; they look the driver up again when
// they run, so a scene torn down in between finds nothing instead of a dead object.
void onCore(void (ChessCore::*step)()) {
    if (ChessCore* core = ChessCore::getInstance()) (core->*step)();
}

std::string localized(const char* key, std::initializer_list<FormatArg> args) {
    return GameBase::getFormatted(key, args);
}

}  // namespace

ChessCore* ChessCore::create() { return createWithInit<ChessCore>(); }

ChessCore* ChessCore::getInstance() { return current(); }

ChessCore::~ChessCore() = default;

bool ChessCore::init() {
    if (!Node::init()) return false;
    becomeCurrent();

    // The frames have to be cached before a tile picture asks for one by name, and a batch node
    // can only draw sprites that use its own texture.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile(kTileAtlas, kTileTexture);
    tileBatch_ = SpriteBatchNode::create(kTileTexture, kTileBatchCapacity);
    if (tileBatch_ == nullptr) return false;
    addChild(tileBatch_);

    // Loads the pictures into the cache now, so that their first appearance does not wait for the
    // file in the middle of a turn.
    for (const char* picture : kPraisePictures) TextureCache::getInstance().addImage(picture);

    cells_.reserve(board::kCellCount);
    // Row by row, so that a cell's place in cells_ equals board::cellIndex(x, y): with ten
    // columns, cell (3, 2) is number 23.
    for (int y = 0; y < board::kBoardRows; ++y) {
        for (int x = 0; x < board::kBoardColumns; ++x) {
            ChessNode* cell = ChessNode::create();
            cell->setFatherNode(tileBatch_);
            cell->setPoint(x, y);
            addChild(cell);
            cells_.emplace_back(cell);
        }
    }
    // One shared cell answers for every coordinate off the board. It carries its own colour and is
    // not added as a child; only outside_ holds it.
    outside_ = ChessNode::create();
    outside_->setFatherNode(tileBatch_);
    outside_->setPoint(board::kOutsideCoordinate, board::kOutsideCoordinate);
    outside_->setnColor(board::kOutsideColor);

    // The removal's actions outlive this node when the scene goes mid-turn; they find the driver
    // again when they run.
    image_.setRemovalSteps({
        [](const Vec2& from, int points) {
            if (ChessCore* core = ChessCore::getInstance(); core && core->effects_)
                core->effects_->scoreAnimate(from, points);
        },
        [](const Vec2& from, int total) {
            ChessCore* core = ChessCore::getInstance();
            if (!core) return;
            core->moveDownStep();
            if (core->effects_) core->effects_->bigScoreJump(from, total);
        },
    });

    stageState_ = kNoStage;
    dealt_ = false;
    schedule([this](float dt) { update(dt); }, kUpdateInterval, "ChessCore::update");

    const Size visible = Director::getInstance()->getVisibleSize();
    lockLabel_ = Label::createWithSystemFont("锁死", "arial", 20);
    // An empty label takes the place of one that could not be made, so later setString calls need
    // no null test.
    if (lockLabel_ == nullptr) lockLabel_ = Label::create();
    lockLabel_->setPosition(0.1f * visible.width, 0.8f * visible.height);
    lockLabel_->setVisible(false);
    addChild(lockLabel_, 10);

    tipLabel_ = APLabel::create(1, "font/Marker Felt", "", 35, false);
    if (tipLabel_ == nullptr) tipLabel_ = Label::create();
    tipLabel_->setPosition(0.5f * visible.width, 0.8f * visible.height);
    tipLabel_->setAnchorPoint({0.5f, 0.5f});
    tipLabel_->setAlignment(TextHAlignment::Center);
    tipLabel_->setWidth(visible.width);
    // Starts invisible; the tip sequences fade it in and out again.
    tipLabel_->setOpacity(0);
    addChild(tipLabel_);
    return true;
}

// ---- Services for the board rules -----------------------------------------------------------------

ChessNode* ChessCore::getObject(int x, int y) {
    // Neighbours past an edge get the outside cell instead of null, so the caller can read its
    // colour without a bounds test.
    if (x < 0 || x >= board::kBoardColumns || y < 0 || y >= board::kBoardRows) return outside_.get();
    return cells_[board::cellIndex(x, y)].get();
}

void ChessCore::pushImageVector(ChessNode* cell) { imageList_.push_back(cell); }

void ChessCore::setCleanTipArray(const std::vector<ChessNode*>& cells) { cleanTip_ = cells; }

void ChessCore::showSelectMarker(ChessNode* cell) { cell->setStuts(true); }

void ChessCore::playEffect(const std::string& path) { APSound::getInstance()->playEffect(path); }

int ChessCore::getCurrentStage() { return host_ ? host_->getCurrentStage() : 0; }

void ChessCore::createTutorialController(int stage) {
    if (host_) host_->createTutorialController(stage);
}

// Either pointer may be null. The steps test before each use, and nothing here deletes them.
void ChessCore::attach(TurnHost* host, TurnEffects* effects) {
    host_ = host;
    effects_ = effects;
}

void ChessCore::setLockReason(const char* reason) { lockLabel_->setString(reason); }

void ChessCore::after(float delay, std::function<void()> step) {
    // The wait is an action of this node, so stopping the node's actions also drops the pending
    // step, and a turn waiting for it would stay locked.
    runAction(Sequence::create(DelayTime::create(delay), CallFunc::create(std::move(step))));
}

// ---- Lock --------------------------------------------------------------------------------------------

void ChessCore::toLock() {
    if (host_) host_->toLock();
}

void ChessCore::unLock() {
    // Each settled turn arrives here. If overCheck finds the stage is over, the host is not
    // unlocked and the ending starts instead.
    if (!rules_.overCheck()) {
        if (host_) {
            host_->unLock();
            // Every settled turn is saved, so a kill loses at most the move being made.
            DataController::getInstance()->saveData();
        }
        return;
    }
    // Without this the idle hint could go on pulsing tiles during the count-down.
    cleanTip_.clear();
    endGameStep();
}

// ---- Stage start and deal ---------------------------------------------------------------------------

void ChessCore::initStart(int stage, int target, bool fresh) {
    tools::uMengStartLevel(stage);
    setLockReason(kLockStart);
    stageState_ = kStageInPlay;
    cleanTip_.clear();
    idleTime_ = 0;
    // Captures only the flag and looks the driver up when called, because the effects may run it
    // after their opening labels, when the scene could be gone.
    auto deal = [fresh] {
        if (ChessCore* core = ChessCore::getInstance()) core->initData(fresh);
    };
    if (effects_)
        effects_->startLabelPart(deal, stage, target);
    else
        deal();
}

void ChessCore::initData(bool fresh) {
    DataController::getInstance()->setContiEnable(true);
    dealt_ = true;
    // Left empty for a fresh stage or an unreadable save; the loop then draws a random colour for
    // each cell.
    std::optional<BoardColors> stored;
    if (!fresh) {
        stored = readChessData(UserDefault::getInstance()->getStringForKey(kChessDataKey, ""));
        // Garbage must not count as a cleared board: the stage goes on at its score with new tiles.
        if (!stored)
            log("ChessCore: the saved board cannot be read; dealing a fresh board at the saved score");
    }
    for (int y = 0; y < board::kBoardRows; ++y) {
        for (int x = 0; x < board::kBoardColumns; ++x) {
            const int color = stored ? (*stored)[board::cellIndex(x, y)] : CoreData::randomColor();
            // A stored 0 leaves the cell as it was, so restoring a board with gaps relies on the
            // cells being empty already.
            if (!board::isTileColor(color)) continue;
            ChessNode* cell = getObject(x, y);
            cell->createChess(color, {x, y});
            image_.InitAction(cell->getChessImage());
        }
    }
    after(kDealSettleDelay, [] { onCore(&ChessCore::initFinish); });
}

void ChessCore::initFinish() {
    // A continued stage may already have reached its target, so this is checked before settling.
    // On a full board nothing falls or shifts, and moveDownStep runs straight through to unLock
    // before the tutorial calls below.
    checkComplete();
    moveDownStep();
    const int stage = getCurrentStage();
    if (host_) host_->startTutorial(stage);
    // The stage-3 lesson opens later, from the move check, when only one move is left.
    if (stage != 3) createTutorialController(stage);
}

// ---- A tap ----------------------------------------------------------------------------------------------

void ChessCore::touchPoint(GridPoint point) {
    idleTime_ = 0;
    ChessNode* cell = getObject(point.x, point.y);
    const bool twoTap = DataController::getInstance()->getTouchMode();
    // A tap on a cell outside the current selection drops the old group and lets checkToClean
    // collect a new one through pushImageVector. In one-tap mode a group of two or more goes at
    // once; in two-tap mode it only stays highlighted.
    if (!cell->getbSelect()) {
        if (!imageList_.empty()) cancleSelect();
        rules_.checkToClean(point);
        _tipLabelAnimate();
        if (twoTap) return;
        if (imageList_.size() >= 2) {
            setLockReason(kLockOneTap);
            toLock();
            removeAnimate();
        }
        return;
    }
    // The second tap on a highlighted group confirms it; a selection of fewer than two is just
    // dropped.
    if (!twoTap) return;
    if (imageList_.size() >= 2) {
        setLockReason(kLockTwoTap);
        // Locks before the removal starts, since another tap would change imageList_ while the
        // running steps still depend on it.
        toLock();
        removeAnimate();
    } else {
        cancleSelect();
    }
}

void ChessCore::_tipLabelAnimate() {
    if (imageList_.empty()) return;
    const int n = static_cast<int>(imageList_.size());
    // A fade-out left from the previous selection would otherwise hide the new text.
    tipLabel_->stopAllActions();
    // 11 tiles use the first message and 12 the second; both receive the count and the points.
    tipLabel_->setString(localized(n < kBigSelection ? "xuanzhong" : "xuanzhong2", {n, groupScore(n)}));
    tipLabel_->runAction(Sequence::create(FadeIn::create(0.1f), ScaleTo::create(0.06f, 1.0f),
                                          ScaleTo::create(0.09f, 0.6f), ScaleTo::create(0.04f, 0.8f),
                                          DelayTime::create(1.0f), FadeOut::create(0.5f)));
}

void ChessCore::cancleSelect() {
    // The flags live on the cells, so they must be reset before the list that leads to them is
    // cleared.
    for (ChessNode* cell : imageList_) {
        cell->setbSelect(false);
        cell->setStuts(false);
    }
    imageList_.clear();
}

void ChessCore::removeAnimate() {
    const int n = static_cast<int>(imageList_.size());
    // The points are booked at once, before the tiles have vanished, and stop at the integer limit
    // instead of wrapping.
    if (host_) host_->setCurrentScore(engine::addSaturated(host_->getCurrentScore(), groupScore(n)));
    for (int i = 0; i < n; ++i) {
        ChessNode* cell = imageList_[i];
        // The colour is emptied now, so the rules see the gap while the picture is still
        // animating. imageList_ is kept because moveDownStep still reads the group's size from it.
        cell->setnColor(board::kEmptyColor);
        cell->setbSelect(false);
        image_.cleanAction(cell, i, n);
    }
}

// ---- Settling ---------------------------------------------------------------------------------------------

void ChessCore::moveDownStep() {
    // Must come before the clear below, as the size of the removed group is known only from the
    // list. After a deal the list is empty and the size is 0.
    if (effects_) effects_->fontParticle(static_cast<int>(imageList_.size()));
    checkComplete();
    imageList_.clear();
    // Refills imageList_ with the cells whose tiles fall; an empty list means there is nothing to
    // animate.
    rules_.vertialFall();
    if (imageList_.empty())
        moveLeftStep();
    else
        moveDownAnimate();
}

void ChessCore::moveDownAnimate() {
    float longest = 0;
    const int n = static_cast<int>(imageList_.size());
    // The falls run side by side, so the longest one sets the wait, not the sum: 0.2 s and 0.35 s
    // give 0.35 s.
    for (int i = 0; i < n; ++i) longest = std::max(longest, image_.moveDownAction(imageList_[i], i, n));
    after(longest, [] { onCore(&ChessCore::moveLeftStep); });
}

void ChessCore::moveLeftStep() {
    imageList_.clear();
    rules_.horizontalMove();
    // With no column to shift the turn is settled, so it unlocks without a wait.
    if (imageList_.empty()) {
        setLockReason(kUnlockFall);
        unLock();
    } else {
        moveLeftAnimate();
    }
}

void ChessCore::moveLeftAnimate() {
    float longest = 0;
    const int n = static_cast<int>(imageList_.size());
    for (int i = 0; i < n; ++i) longest = std::max(longest, image_.moveLeftAction(imageList_[i], i, n));
    after(longest, [] { onCore(&ChessCore::unLock); });
    // Can be cleared before the shift ends, because the actions have already been started and
    // unLock does not read the list.
    imageList_.clear();
    setLockReason(kUnlockShift);
}

void ChessCore::checkComplete() {
    // The state changes below, so the target effect plays once per stage however often the later
    // steps ask.
    if (host_ == nullptr || !host_->checkComplete() || stageState_ != kStageInPlay) return;
    if (effects_) effects_->fontParticle(board::kTargetReachedSize);
    stageState_ = kTargetReached;
}

// ---- Idle hint
// ---------------------------------------------------------------------------------------------

void ChessCore::update(float dt) {
    idleTime_ += dt;
    if (idleTime_ <= kIdleHintAfter || cleanTip_.empty()) return;
    // Restarting the clock makes the hint repeat for as long as the player stays idle.
    idleTime_ = 0;
    for (ChessNode* cell : cleanTip_) {
        ChessFather* picture = cell->getChessImage();
        // The hinted cells were noted earlier and may have lost their picture since then.
        if (picture == nullptr) continue;
        // Ends at scale 1, so the tile is back at its normal size after 1.8 s.
        picture->runAction(
            Sequence::create(ScaleTo::create(kPulseTime, kPulseSmall), ScaleTo::create(kPulseTime, 1.0f),
                             ScaleTo::create(kPulseTime, kPulseSmall), ScaleTo::create(kPulseTime, 1.0f),
                             ScaleTo::create(kPulseTime, kPulseSmall), ScaleTo::create(kPulseTime, 1.0f)));
    }
}

// ---- End of stage
// --------------------------------------------------------------------------------------------

void ChessCore::endGameStep() {
    setLockReason(kLockEnd);
    imageList_.clear();
    // Fills imageList_ with the tiles left over; the bonus and the count-down both work from it.
    rules_.endGameCheck();
    const int leftovers = static_cast<int>(imageList_.size());
    if (leftovers < board::kNoBonusLeftovers && host_ != nullptr) {
        const int bonus = bonusFigure(leftovers);
        host_->setCurrentScore(engine::addSaturated(host_->getCurrentScore(), bonus));
        // The bonus is already in the score, but is kept aside here so that the shown score can
        // catch up after the count-down.
        host_->setPendingBonus(bonus);
    }
    // Asked again because the bonus may have lifted the score to the target.
    checkComplete();
    const int stage = getCurrentStage();
    if (stageState_ == kTargetReached) {
        // The next board is drawn now, as data only, so a save during the count-down keeps it.
        for (int y = 0; y < board::kBoardRows; ++y) {
            for (int x = 0; x < board::kBoardColumns; ++x)
                getObject(x, y)->setnColor(CoreData::randomColor());
        }
        recordPassedStage();
        tools::uMengFinishLevel(stage);
    } else {
        // A failed stage must not be offered for continuing.
        DataController::getInstance()->setContiEnable(false);
        tools::uMengFailLevel(stage);
    }
    endGameAnimate();
}

void ChessCore::recordPassedStage() {
    TurnHost* b = host_;
    if (b == nullptr) return;
    b->updateLastScore();
    // The last stage is played again and again rather than overflowing into a stage without a target.
    const int next = board::clampStage(static_cast<long long>(b->getCurrentStage()) + 1);
    b->setCurrentStage(next);
    UserDefault* store = UserDefault::getInstance();
    store->setIntegerForKey(keys::kBestStage, next);
    // Keyed by the stage being entered: passing stage 4 with 5200 points stores 5200 for stage 5,
    // unless a higher score is there already.
    const std::string key = formatChecked(keys::kStageHighestFormat, {next});
    if (b->getCurrentScore() > store->getIntegerForKey(key, 0))
        store->setIntegerForKey(key, b->getCurrentScore());
}

void ChessCore::endGameAnimate() {
    if (effects_) effects_->endGameLabel(static_cast<int>(imageList_.size()));
    endAnimate(0);
}

void ChessCore::endAnimate(int k) {
    // Step k shows the bonus for k leftovers, then removes one tile and calls itself with k + 1.
    // Three leftovers show the figures for 0, 1, 2 and 3, and the last equals the bonus booked in
    // endGameStep.
    const int figure = bonusFigure(k);
    if (effects_) effects_->updateLabel(figure);
    // Once the figure is used up, the remaining tiles go together instead of one by one.
    if (figure < 1) {
        for (ChessNode* cell : imageList_) cell->removeImage(true);
        startBonusFlight();
    } else if (!imageList_.empty()) {
        ChessNode* cell = imageList_.front();
        imageList_.erase(imageList_.begin());
        cell->removeImage(true);
        after(board::kLeftoverStepDelay, [k] {
            if (ChessCore* core = ChessCore::getInstance()) core->endAnimate(k + 1);
        });
    } else {
        startBonusFlight();
    }
}

void ChessCore::startBonusFlight() {
    // Looks the driver up again, since the flight may end after the scene has gone.
    auto done = [] { onCore(&ChessCore::dealWithEndGame); };
    if (effects_)
        effects_->endLabelPart(done);
    else
        done();
}

void ChessCore::dealWithEndGame() {
    imageList_.clear();
    if (effects_) effects_->cleanLayer();
    // Every leftover picture has gone by now; whatever a cell still points at is off the board too.
    for (auto& cell : cells_) cell->setChessImage(nullptr);
    // Comes after the cells have let go of their pictures, so none is left pointing at a removed
    // sprite.
    tileBatch_->removeAllChildren();
    toolsAN::ShowInterstitialWithTimes(true);
    TurnHost* b = host_;
    if (b == nullptr) return;
    // Brings the shown score level with the real one; zeroing the bonus afterwards keeps it from
    // being added twice.
    b->setLabelScore(b->getLabelScore() + b->getPendingBonus());
    b->setPendingBonus(0);
    // Comes last, when the board is empty and the scores agree, because the host takes over from
    // here.
    if (stageState_ == kTargetReached)
        b->succGameHandle();
    else
        b->failGameHandle();
}

// ---- Clearing the board
// ------------------------------------------------------------------------------------------

void ChessCore::exitGameStep() {
    setLockReason(kLockExit);
    // Nothing in this method unlocks again, so the board stays locked on return.
    toLock();
    // A highlighted group would otherwise survive into the next deal with its cells still flagged.
    cancleSelect();
    playEffect(ChessNode::kRemoveSound);
    playEffect(ChessNode::kRemoveSound);
    int count = 0;
    for (int y = 0; y < board::kBoardRows; ++y) {
        for (int x = 0; x < board::kBoardColumns; ++x) {
            ChessNode* cell = getObject(x, y);
            if (cell->getnColor() == board::kEmptyColor) continue;
            ++count;
            ChessFather* picture = cell->getChessImage();
            // Forty tiles with pictures give 35 bursts: the first 30, then numbers 32, 34, 36, 38
            // and 40. The removal below applies to the others too.
            if (picture != nullptr && (count <= kAllBurstCount || count % 2 == 0)) {
                if (effects_) effects_->particleRemove(cell->getPos(), picture->getnColor());
            }
            cell->removeImage(false);
        }
    }
}

// ---- Saved board
// ------------------------------------------------------------------------------------------------

void ChessCore::saveData() {
    // Before the first deal the cells are still empty, and saving them would overwrite the stored
    // board with zeros.
    if (!dealt_) return;
    UserDefault::getInstance()->setStringForKey(kChessDataKey, encodeChessData(rules_.colorIndices()));
}

std::vector<int> ChessCore::loadData() {
    // Uses the lenient reader, so a damaged text still yields a full-length list with zeros in the
    // gaps. The cells on the board are not touched.
    const BoardColors colors =
        decodeChessData(UserDefault::getInstance()->getStringForKey(kChessDataKey, ""));
    return {colors.begin(), colors.end()};
}

// ---- Props
// ----------------------------------------------------------------------------------------------------------

void ChessCore::boyChange(GridPoint point, int color) {
    ChessNode* cell = getObject(point.x, point.y);
    cancleSelect();
    // Refusing here, before the lock, means a tap on an unsuitable cell costs no coin and leaves
    // nothing to unlock.
    if (!CoreData::canRecolor(cell, color) || cell->getChessImage() == nullptr) return;
    toLock();
    cell->getChessImage()->runAction(Sequence::create(
        ScaleTo::create(kRecolourGrowTime, kRecolourGrowScale),
        ScaleTo::create(kRecolourShrinkTime, kRecolourShrinkScale), CallFunc::create([cell, color] {
            // The cell pointer is used only after the driver has been found, because the cells are
            // held by the driver.
            if (ChessCore* core = ChessCore::getInstance()) core->changeAnimate(cell, color);
        })));
}

void ChessCore::changeAnimate(ChessNode* cell, int color) {
    playEffect(kRecolourSound);
    // The old picture has to go before createChess gives the cell its new one.
    cell->removeImage(false);
    cell->createChess(color, cell->getPoint());
    if (ParticleSystemQuad* burst = ParticleSystemQuad::create(kRecolourParticle)) {
        burst->setAnchorPoint({0.5f, 0.5f});
        burst->setPosition(cell->getPos());
        burst->setAutoRemoveOnFinish(true);
        addChild(burst, 2);
    }
    DataController* data = DataController::getInstance();
    // The coin is taken only once the new colour is in place, so leaving the scene during the
    // animation costs nothing.
    data->setCoinsNum(data->getCoinsNum() - 1);
    tools::uMengBuyProps(kRecolourProp, 1, 1);
    tools::uMengUseProps(kRecolourProp, 1, 1);
    // A new colour can create or destroy moves, so the board goes through the same end-of-stage
    // test and save as after a normal turn.
    unLock();
}

void ChessCore::reArrange() {
    toLock();
    // Empties the list and resets the flags first, as rearrangeChess gets the same list to fill
    // with the cells to animate.
    cancleSelect();
    rules_.rearrangeChess(imageList_);
    float longest = 0;
    const int n = static_cast<int>(imageList_.size());
    for (int i = 0; i < n; ++i)
        longest = std::max(longest, image_.rearrangeAction(imageList_[i], i, n, i + 1));
    // The tiles move at the same time, so the slowest one decides; the extra 0.1 s lets it come to
    // rest before the unlock.
    after(longest + kShuffleUnlockExtra, [] { onCore(&ChessCore::unLock); });
    tipLabel_->setString(GameBase::getCString("props2tip"));
    tipLabel_->stopAllActions();
    tipLabel_->runAction(
        Sequence::create(FadeIn::create(0.1f), DelayTime::create(longest), FadeOut::create(0.5f)));
    imageList_.clear();
}

void ChessCore::tutorialPair() {
    // The tiles are placed directly, with no entry animation and no settling step afterwards.
    for (const TilePlacement& tile : tutorialPairTiles())
        getObject(tile.point.x, tile.point.y)->createChess(tile.color, tile.point);
}
