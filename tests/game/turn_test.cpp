// Whole turns on the headless director with a fixed step: taps, removal and settling, the lock, the
// idle hint, the end of a stage and the saved board.

#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <string>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "board/BoardSave.h"
#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "board/CoreImage.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/UserDefault.h"
#include "game/support/TurnFixture.h"
#include "play/ChessBoard.h"
#include "play/EffectManager.h"
#include "play/PlayHooks.h"

using game::testing::Rows;

namespace {

// Builds a play layer at the fixture's default stage with sound switched on. Most tests lay a
// picture, unlock the board, tap through touchPoint and step frames until the state they want to
// see.
class Turn : public game::testing::TurnTest {
  protected:
    void SetUp() override {
        TurnTest::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey(keys::kSoundSwitch, true);
        buildPlay();
    }

    // A board without groups, with some cells replaced: each entry is "x,y=c" ('.' for empty).
    Rows noGroupsWith(std::initializer_list<const char*> changes) {
        Rows base = noGroups();
        for (size_t i = 0; i < 10; ++i) rows_[i] = base[i];
        for (const char* change : changes) {
            int x = 0, y = 0;
            char c = 0;
            // "0,1=1" gives x = 0, y = 1 and '1', which lands in rows_[8][0], since row 9 of the
            // picture is the bottom of the board.
            std::sscanf(change, "%d,%d=%c", &x, &y, &c);
            rows_[static_cast<size_t>(9 - y)][static_cast<size_t>(x)] = c;
        }
        Rows out;
        for (size_t i = 0; i < 10; ++i) out[i] = rows_[i].c_str();
        return out;
    }

    // Lays the board and unlocks it the way the end of a settling does.
    void play(const Rows& rows) {
        // unLock also looks for moves: a picture that contains a group opens for touches, while
        // one without a group goes straight into the end of the stage.
        lay(rows);
        core->unLock();
    }

    // Steps frames until the condition holds; the game time it took, or -1 after `limit` seconds.
    double timeUntil(const std::function<bool()>& condition, double limit = 10) {
        const int frames = framesFor(limit);
        for (int f = 1; f <= frames; ++f) {
            step();
            // The condition is first looked at after one step, so the result is at least kStep and
            // is counted from this call, not from the tap.
            if (condition()) return f * static_cast<double>(kStep);
        }
        return -1;
    }

    std::string lockReason() const { return core->getLockLabel()->getString(); }

    // Owns the text that the Rows from noGroupsWith point into. The next call rewrites it, so a
    // picture has to be laid before another one is asked for.
    std::array<std::string, 10> rows_;
};

// Each action lands on the first frame at or after its time.
void expectAtFrameOf(double actual, double expected) {
    // A time of 0.099 s falls between frames 5 and 6 at 60 frames a second, so the action shows at
    // 0.1 s. The small margin on both sides covers rounding in the summed steps.
    EXPECT_GE(actual, expected - 1e-4);
    EXPECT_LT(actual, expected + 1.0 / 60 + 1e-4);
}

TEST_F(Turn, PairIsRemovedTileByTileWithFlyingScoresAndABigScore) {
    play(noGroupsWith({"0,1=1"}));
    ASSERT_TRUE(board->isBoardTouchEnabled());
    // Cells stay; the falling tiles refill them as soon as the pair is gone, so watch the pictures.
    engine::RefPtr<ChessFather> first = cell(0, 0)->getChessImage();
    engine::RefPtr<ChessFather> second = cell(0, 1)->getChessImage();

    core->touchPoint({0, 0});
    EXPECT_EQ(board->getCurrentScore(), 20) << "the score changes at once";
    EXPECT_FALSE(board->isBoardTouchEnabled());
    EXPECT_EQ(lockReason(), "1消除锁死");
    ASSERT_EQ(core->getImageList().size(), 2u);
    // The touched cell leads the list, and the list's order is the order of removal.
    EXPECT_EQ(core->getImageList()[0], cell(0, 0));

    step();
    EXPECT_EQ(first->getParent(), nullptr);
    EXPECT_NE(second->getParent(), nullptr);
    EXPECT_EQ(effectTexts(), std::vector<std::string>{"5"});
    // One frame has already run since the tap, and timeUntil does not know of it.
    const double secondGone = kStep + timeUntil([&] { return second->getParent() == nullptr; });
    expectAtFrameOf(secondGone, 0.099);
    // The tiles' own points, 5 and 15, add up to the 20 of the group, whose figure joins them when
    // the last tile goes.
    EXPECT_EQ(effectTexts(), (std::vector<std::string>{"5", "15", "20"}));
}

TEST_F(Turn, LargeGroupsSlowDownTowardsAFixedStep) {
    struct Case {
        int index;
        double delay;
    };
    // The delays fit i * (0.1 - 0.001 * i) up to index 30, as in 9 * 0.091 = 0.819. Past it each
    // tile adds a fixed 0.04 s, so index 99 comes to 2.1 + 69 * 0.04 = 4.86.
    const Case cases[] = {{0, 0}, {1, 0.099}, {9, 0.819}, {30, 2.1}, {31, 2.14}, {99, 4.86}};
    for (const Case& c : cases) EXPECT_NEAR(CoreImage::removeDelay(c.index), c.delay, 1e-5) << c.index;

    Rows full;
    full.fill("1111111111");
    play(full);
    core->touchPoint({0, 0});
    EXPECT_EQ(board->getCurrentScore(), 50000);
    // A copy, so the indices below stay valid whatever the driver does with its own list while
    // tiles go.
    const std::vector<ChessNode*> order = core->getImageList();
    ASSERT_EQ(order.size(), 100u);
    double elapsed = 0;
    // The last three cases are indices 30, 31 and 99, on both sides of the change of pace. Each
    // wait starts where the one before ended, so elapsed adds them up to the time since the tap.
    for (const Case& c : {cases[3], cases[4], cases[5]}) {
        engine::RefPtr<ChessFather> target = order[static_cast<size_t>(c.index)]->getChessImage();
        elapsed += timeUntil([&] { return target->getParent() == nullptr; });
        expectAtFrameOf(elapsed, c.delay);
    }
    EXPECT_EQ(effectTexts().back(), "50000");
}

// After the last tile goes the tiles fall, emptied columns close, and the board unlocks once the
// longest animation of each step is over.
TEST_F(Turn, RemovalSettlesThenUnlocks) {
    struct Case {
        const char* name;
        Rows rows;
        double unlockAt;  // last removal at 0.099 s, then fall and shift
        const char* reason;
        std::array<const char*, 2> bottomAfter;  // rows 1 and 0 after settling
    };
    // In the first case the pair at x = 0 goes and the 2 above it drops from y = 2 to y = 0, which
    // leaves "22". In the second the whole first column goes without a fall, so the shift by one
    // is the only wait. Both results still hold a pair of 2s; without one the stage would end
    // instead of unlocking.
    const Case cases[] = {
        {"fall of two rows",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "2.........", "1.........", "12........"},
         0.099 + 0.33,
         "下落解锁",
         {"..........", "22........"}},
        {"column closing by one",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "12........", "123......."},
         0.099 + 0.06,
         "左移解锁",
         {"2.........", "23........"}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        play(c.rows);
        core->touchPoint({0, 0});
        const double unlocked = timeUntil([&] { return board->isBoardTouchEnabled(); }, 2);
        // Each chained delay starts on the frame the step before ended, so a frame may be lost per step.
        EXPECT_GE(unlocked, c.unlockAt - 1e-4);
        EXPECT_LT(unlocked, c.unlockAt + 3 * kStep);
        EXPECT_EQ(lockReason(), c.reason);
        EXPECT_EQ(shape()[8], c.bottomAfter[0]);
        EXPECT_EQ(shape()[9], c.bottomAfter[1]);
        advance(0.1);  // the overshoot of the slide settles
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 2; ++y) {
                if (ChessFather* picture = cell(x, y)->getChessImage()) {
                    // Colours move in the cells' data while pictures are animated, so a picture
                    // that stopped beside its cell would not show up in shape().
                    EXPECT_EQ(picture->getPosition(), cell(x, y)->getPos()) << x << "," << y;
                }
            }
        }
    }
}

int markerCount(ChessNode* c) {
    ChessFather* picture = c->getChessImage();
    if (picture == nullptr) return 0;
    int n = 0;
    // Counts the markers, where a yes or no would hide a second one stacked on the first. A cell
    // without a picture counts as 0.
    for (engine::Node* child : picture->getChildren()) n += child->getTag() == ChessNode::kSelectMarkerTag;
    return n;
}

TEST_F(Turn, TwoTapModeHighlightsFirstAndRemovesOnASecondTap) {
    DataController::getInstance()->setTouchMode(true);
    play(noGroupsWith({"0,1=1", "1,0=1"}));
    const auto before = shape();

    core->touchPoint({0, 0});
    EXPECT_TRUE(board->isBoardTouchEnabled()) << "a highlight keeps the board open";
    EXPECT_EQ(core->getImageList().size(), 3u);
    for (ChessNode* c : {cell(0, 0), cell(0, 1), cell(1, 0)}) {
        EXPECT_TRUE(c->getbSelect());
        EXPECT_EQ(markerCount(c), 1);
    }
    EXPECT_EQ(board->getCurrentScore(), 0);

    // A lone tile drops the highlight and selects nothing.
    core->touchPoint({5, 5});
    EXPECT_TRUE(core->getImageList().empty());
    for (ChessNode* c : {cell(0, 0), cell(0, 1), cell(1, 0), cell(5, 5)}) {
        EXPECT_FALSE(c->getbSelect());
        EXPECT_EQ(markerCount(c), 0);
    }

    // The second tap may land on another tile of the highlighted group. Three tiles give 5 * 3 * 3
    // = 45 points.
    core->touchPoint({0, 1});
    core->touchPoint({1, 0});
    EXPECT_EQ(board->getCurrentScore(), 45);
    EXPECT_FALSE(board->isBoardTouchEnabled());
    EXPECT_EQ(lockReason(), "2消除锁死");
    // No frame has run since the tap: the colours leave the cells at once, while the pictures wait
    // for their delays.
    EXPECT_NE(shape(), before);
}

TEST_F(Turn, OneTapModeRemovesAtOnceAndIgnoresLoneTiles) {
    DataController::getInstance()->setTouchMode(false);
    play(noGroupsWith({"0,1=1", "1,0=1"}));
    const auto before = shape();
    // Lets idle time build up, so that the 0 read after the tap is a real reset.
    advance(1);
    core->touchPoint({5, 5});
    EXPECT_EQ(shape(), before);
    EXPECT_TRUE(board->isBoardTouchEnabled());
    EXPECT_FLOAT_EQ(core->getIdleTime(), 0) << "the tap still counts as activity";
    EXPECT_FALSE(cell(5, 5)->getbSelect());

    core->touchPoint({1, 0});
    EXPECT_EQ(board->getCurrentScore(), 45);
    EXPECT_EQ(lockReason(), "1消除锁死");
}

TEST_F(Turn, SelectionMessageNamesTheSizeAndPoints) {
    Rows rows;
    rows.fill("1111111111");
    // rows[0] is y = 9, so the tap at {0, 9} finds ten 2s, worth 5 * 10 * 10 = 500, and the one at
    // {0, 0} finds ninety 1s, worth 40500.
    rows[0] = "2222222222";
    lay(rows);
    DataController::getInstance()->setTouchMode(true);
    core->unLock();
    core->touchPoint({0, 9});
    const std::string ten = core->getTipLabel()->getString();
    // A tap on a different group moves the highlight and the message there and removes nothing.
    core->touchPoint({0, 0});
    const std::string ninety = core->getTipLabel()->getString();
    EXPECT_NE(ten.find("10"), std::string::npos) << ten;
    EXPECT_NE(ten.find("500"), std::string::npos) << ten;
    EXPECT_NE(ninety.find("90"), std::string::npos) << ninety;
    EXPECT_NE(ninety.find("40500"), std::string::npos) << ninety;
}

// The largest group pulses after 5 s without a touch, also while the board is locked; a touch
// restarts the wait.
TEST_F(Turn, IdleHintPulsesTheLargestGroup) {
    play(noGroupsWith({"0,1=1", "1,0=1", "5,5=1", "5,6=1"}));
    core->touchPoint({8, 8});  // a lone tile: only resets the timer
    // The three tiles around (0, 0) win over the pair at (5, 5) and (5, 6).
    ASSERT_EQ(core->getCleanTipArray().size(), 3u);
    auto pulsing = [&] { return cell(0, 0)->getChessImage()->getNumberOfRunningActions() > 0; };
    advance(3);
    core->touchPoint({8, 8});
    // This is 7.9 s after the first tap but 4.9 s after the second, so a wait that had not been
    // restarted would already have set off the pulse.
    advance(4.9);
    EXPECT_FALSE(pulsing());
    const double started = timeUntil(pulsing, 1);
    EXPECT_GT(started, 0);
    EXPECT_LT(started, 0.2);
    EXPECT_FALSE(cell(5, 5)->getChessImage()->getNumberOfRunningActions() > 0) << "only the hint pulses";
    // Six scalings of 0.3 s last 1.8 s, and the first frame of the pulse is already behind.
    advance(1.8);
    EXPECT_FALSE(pulsing()) << "six scalings of 0.3 s";
    EXPECT_FLOAT_EQ(cell(0, 0)->getChessImage()->getScaleX(), 1.0f);
}

TEST_F(Turn, EndOfStageBonusDependsOnTheTilesLeft) {
    struct Case {
        int leftovers;
        int bonus;
    };
    // The bonus is 2000 - 20 * n * n for n tiles left: 1 gives 1980 and 9 gives 2000 - 1620 = 380.
    // From ten on there is none.
    for (const Case c : {Case{0, 2000}, Case{1, 1980}, Case{9, 380}, Case{10, 0}}) {
        SCOPED_TRACE(c.leftovers);
        buildPlay();
        board->setCurrentScore(100);
        board->setLabelScore(100);
        Rows rows = noGroups();
        // The first tiles of a group-free row, then empty cells, leave exactly the wanted number
        // of lone tiles.
        std::string bottom = std::string(rows[9]).substr(0, static_cast<size_t>(c.leftovers)) +
                             std::string(static_cast<size_t>(10 - c.leftovers), '.');
        Rows only;
        only.fill("..........");
        only[9] = bottom.c_str();
        lay(only);
        core->unLock();
        EXPECT_EQ(lockReason(), "结束锁死");
        // The score takes the bonus at once, while the displayed figure stays behind by the
        // pending amount until the hand-over.
        EXPECT_EQ(board->getCurrentScore(), 100 + c.bonus);
        EXPECT_EQ(board->getPendingBonus(), c.bonus);
        advance(3);
        EXPECT_EQ(board->getLabelScore(), 100 + c.bonus) << "the bonus reaches the display at the hand-over";
        EXPECT_EQ(board->getPendingBonus(), 0);
        EXPECT_EQ(fails, 1);
        EXPECT_EQ(pictureCount(), 0);
    }
}

// Ten leftovers go one by one, 0.2 s apart, while the figure counts down; the rest vanish together.
TEST_F(Turn, ThirteenLeftoversCountDownThenVanishTogether) {
    Rows rows;
    rows.fill("..........");
    rows[8] = "345.......";
    rows[9] = noGroups()[9];
    lay(rows);
    // The leftover order starts with the highest row: row 1 is odd, so from its left.
    engine::RefPtr<ChessFather> firstOut = cell(0, 1)->getChessImage();
    auto figure = [&] {
        auto* label = dynamic_cast<engine::Label*>(effects->getChildByTag(EffectManager::kBonusFigureTag));
        return label ? label->getString() : std::string("<none>");
    };
    // The unlock finds no move and takes the first leftover in the same call, before a frame has
    // run; hence 12 pictures and a figure still at 2000.
    core->unLock();
    EXPECT_EQ(firstOut->getParent(), nullptr);
    EXPECT_EQ(pictureCount(), 12);
    EXPECT_EQ(figure(), "2000");
    for (int k = 1; k <= 9; ++k) {
        advance(0.2);
        EXPECT_EQ(pictureCount(), 12 - k) << k;
        // At k = 1 the figure is 1980 and at k = 9 it is 380. By then ten tiles have gone and
        // three are left.
        EXPECT_EQ(figure(), std::to_string(2000 - 20 * k * k)) << k;
    }
    EXPECT_EQ(fails, 0);
    // The three remaining tiles go in a single step, and the figure drops from 380 to 0.
    advance(0.2);
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_EQ(figure(), "0");
    EXPECT_EQ(board->getCurrentScore(), 0) << "no bonus with ten or more left";
    advance(1);  // the bonus figure's flight
    EXPECT_EQ(fails, 1);
}

TEST_F(Turn, DealtBoardWithoutGroupsEndsTheStageAtOnce) {
    setStage(1);
    core->initStart(1, 1000, true);
    EXPECT_EQ(lockReason(), "开始锁死");
    EXPECT_EQ(core->getStageState(), ChessCore::kStageInPlay);
    EXPECT_FALSE(core->isDealt());
    // The banner takes 2.2 s and the check for moves comes 0.5 s after the deal. Stopping at 2.25
    // s falls between the two, which lets the test replace the dealt board before it is judged.
    advance(2.25);
    ASSERT_TRUE(core->isDealt());
    EXPECT_TRUE(DataController::getInstance()->getContiEnable());
    EXPECT_EQ(pictureCount(), 100);
    lay(noGroups());
    advance(0.5);
    EXPECT_EQ(lockReason(), "结束锁死");
    EXPECT_EQ(core->getImageList().size(), 99u) << "one of the 100 leftovers is already gone";
    EXPECT_FALSE(DataController::getInstance()->getContiEnable());
    // Enough for the remaining countdown in steps of 0.2 s, about 2 s, and the flight of the bonus
    // figure after it.
    advance(3.5);
    EXPECT_EQ(fails, 1);
    EXPECT_EQ(board->getCurrentScore(), 0);
}

TEST_F(Turn, PassedStageRecordsTheNextStageAndDrawsItsBoard) {
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey("bestStage", 9);
    // Lower than the 8020 this run reaches, so the stored figure has to be replaced.
    store->setIntegerForKey("qk_tessaly_highest_5", 7000);
    setStage(4);
    board->setCurrentScore(6000);  // stage 4 asks for 5500
    core->initStart(4, board->getCurrentTarget(), true);
    advance(2.25);
    Rows pair;
    pair.fill("..........");
    pair[9] = "11........";
    lay(pair);
    advance(0.5);
    EXPECT_EQ(core->getStageState(), ChessCore::kTargetReached) << "the carried-over score already counts";
    ASSERT_TRUE(board->isBoardTouchEnabled());
    core->touchPoint({0, 0});
    // The second tile goes at 0.099 s and nothing is left to fall, so the end of the stage has
    // begun by now.
    advance(0.2);
    EXPECT_EQ(lockReason(), "结束锁死");
    // 20 for the pair and the full 2000 for an empty board.
    EXPECT_EQ(board->getCurrentScore(), 6000 + 20 + 2000);
    EXPECT_EQ(board->getLastScore(), 8020);
    EXPECT_EQ(board->getCurrentStage(), 5);
    EXPECT_EQ(store->getIntegerForKey("bestStage", 0), 5) << "stored even when the player was further";
    EXPECT_EQ(store->getIntegerForKey("qk_tessaly_highest_5", 0), 8020);
    // The colours of stage 5 are already in the cells while the bonus is still in flight, though
    // no picture exists for them yet.
    for (int i = 0; i < 100; ++i) EXPECT_TRUE(board::isTileColor(cell(i % 10, i / 10)->getnColor())) << i;
    EXPECT_EQ(pictureCount(), 0) << "the next board is data only";
    advance(1);
    EXPECT_EQ(lockReason(), "开始锁死") << "the next stage starts at once";
    EXPECT_EQ(core->getStageState(), ChessCore::kStageInPlay);
    EXPECT_EQ(board->getCurrentTarget(), 7500);
    EXPECT_EQ(fails, 0);
}

TEST_F(Turn, ClearingTheBoardKeepsTheColours) {
    DataController::getInstance()->setTouchMode(true);
    play(noGroupsWith({"0,1=1", "1,0=1"}));
    // In two-tap mode this only highlights, so the board still has its 100 tiles when it is
    // cleared.
    core->touchPoint({0, 0});
    const auto colours = shape();
    // Drops sounds recorded up to here, so the count below belongs to the clearing alone.
    engine::AudioEngine::getInstance()->clearPlayedEffects();
    core->exitGameStep();
    EXPECT_EQ(lockReason(), "退出锁死");
    EXPECT_FALSE(board->isBoardTouchEnabled());
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_EQ(shape(), colours);
    EXPECT_FALSE(cell(0, 0)->getbSelect()) << "no highlight survives into the next deal";
    const auto& played = engine::AudioEngine::getInstance()->playedEffects();
    EXPECT_EQ(std::count(played.begin(), played.end(), "music/xiaochu.mp3"), 2);
    int bursts = 0;
    for (engine::Node* child : effects->getChildren())
        bursts += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
    // 100 tiles: the first 30 burst one by one, and of the other 70 every second one does, which
    // makes 35.
    EXPECT_EQ(bursts, 30 + 35) << "past the 30th tile only every second one bursts";
}

TEST_F(Turn, SavedBoardRoundTripsThroughTheStore) {
    auto* store = engine::UserDefault::getInstance();
    core->saveData();
    EXPECT_FALSE(store->hasKey(kChessDataKey)) << "nothing is stored before the first deal";

    // Deals the board as data, after which saveData has something to store.
    core->initData(true);
    // Two holes, which must come back as empty cells without a picture: 98 pictures after loading.
    Rows rows = noGroupsWith({"3,4=.", "9,9=."});
    lay(rows);
    core->saveData();
    const std::string saved = store->getStringForKey(kChessDataKey, "");
    EXPECT_EQ(saved.substr(0, 6), "1,2,3,");
    const auto dealt = shape();

    // Discards what is held in memory, so the board that follows can come from the store alone.
    restartProcess();
    buildPlay();
    core->initData(false);
    EXPECT_EQ(shape(), dealt);
    EXPECT_EQ(cell(3, 4)->getChessImage(), nullptr);
    EXPECT_EQ(pictureCount(), 98);

    lay({"..........", "..........", "..........", "..........", "..........", "..........", "..........",
         "..........", "..........", ".........."});
    core->saveData();
    std::string empty;
    for (int i = 0; i < 100; ++i) empty += "0,";
    // The store is asked for again because the pointer taken at the top dates from before
    // restartProcess. An empty board is written as 100 zeros, each with its comma.
    EXPECT_EQ(engine::UserDefault::getInstance()->getStringForKey(kChessDataKey, ""), empty);
}

// A stored board that is not 100 colour indices with a tile among them is no board to continue: it
// would count as cleared and pay the bonus. The stage gets a freshly dealt full board instead.
TEST_F(Turn, UnreadableSavedBoardDealsAFreshBoard) {
    std::string noTile;
    for (int i = 0; i < 100; ++i) noTile += "0,";
    // After the short and unreadable texts come three near misses: 100 zeros hold no tile, 99
    // zeros and a 7 have the right length but a colour outside 1 to 5, and 100 zeros followed by a
    // 1 make 101 entries.
    for (const std::string& text : {std::string("1,2,9,-1,x,3"), std::string(), std::string("abc"), noTile,
                                    noTile.substr(2) + "7,", noTile + "1,"}) {
        SCOPED_TRACE(text);
        restartProcess();
        buildPlay();
        // Has to be stored before initData(false), which reads it.
        engine::UserDefault::getInstance()->setStringForKey(kChessDataKey, text);
        core->initData(false);
        EXPECT_EQ(pictureCount(), 100);
        EXPECT_TRUE(
            logged("ChessCore: the saved board cannot be read; dealing a fresh board at the saved score"));
    }
}

// What the player sees: after a seeded deal every cell's centre shows its tile's colour; after a
// tap through the touch path the removed cells show the background again.
TEST_F(Turn, ScreenShowsTheDealtTilesAndTheGapsATapLeaves) {
    auto renderer = engine::SdlRenderer::createHeadless(640, 960);
    ASSERT_NE(renderer, nullptr);
    auto frame = [&] {
        renderer->beginFrame({0, 0, 0, 255});
        director()->drawScene(*renderer);
        renderer->endFrame();
        return renderer->readPixels();
    };
    auto pixelAt = [](const engine::Image& image, engine::Vec2 p) {
        // Scene y grows upwards and image rows grow downwards, so y = 100 is read from row 860.
        return image.at(static_cast<int>(p.x), 960 - static_cast<int>(p.y));
    };
    auto near = [](engine::Color4B a, engine::Color4B b) {
        // Eight steps per channel allow for small differences from drawing and scaling; alpha is
        // not compared.
        return std::abs(a.r - b.r) <= 8 && std::abs(a.g - b.g) <= 8 && std::abs(a.b - b.b) <= 8;
    };
    // The colour at the centre of each tile's frame in the atlas.
    std::map<int, engine::Color4B> tileColour;
    // The expected colours are read from the atlas itself, so a change of tile art needs no change
    // here.
    for (int c = 1; c <= 5; ++c) {
        engine::SpriteFrame* f =
            engine::SpriteFrameCache::getInstance().getSpriteFrameByName(ChessFather::frameName(c));
        ASSERT_NE(f, nullptr);
        const engine::Rect r = f->getRect();
        tileColour[c] = f->getTexture()->getPixel(static_cast<int>(r.origin.x + r.size.width / 2),
                                                  static_cast<int>(r.origin.y + r.size.height / 2));
    }
    // Taken before the deal, as the picture of the bare background that gaps are compared with
    // later.
    const engine::Image empty = frame();

    setStage(1);
    core->initStart(1, board->getCurrentTarget(), true);
    advance(2.2 + 0.5 + 0.75);  // banner, deal, the slowest pop-in
    const engine::Image dealt = frame();
    for (int i = 0; i < 100; ++i) {
        ChessNode* c = cell(i % 10, i / 10);
        ASSERT_TRUE(board::isTileColor(c->getnColor()));
        const engine::Color4B seen = pixelAt(dealt, c->getPos());
        EXPECT_TRUE(near(seen, tileColour[c->getnColor()]))
            << "cell " << i << " colour " << c->getnColor() << " shows " << int(seen.r) << "," << int(seen.g)
            << "," << int(seen.b);
        // A tile that looked like the background would make the check for gaps further down pass
        // without a removal.
        EXPECT_FALSE(near(seen, pixelAt(empty, c->getPos()))) << i;
    }

    // A pair in the top row: nothing falls into it and its columns stay occupied. A second pair
    // keeps the stage going.
    Rows rows = noGroupsWith({"1,9=4", "9,1=5"});
    play(rows);
    ASSERT_TRUE(board->isBoardTouchEnabled());
    DataController::getInstance()->setTouchMode(false);
    // Goes through the touch input at the cell's position, unlike the direct touchPoint calls of
    // the other tests.
    tap(cell(1, 9)->getPos());
    advance(3);
    const engine::Image after = frame();
    for (GridPoint p : {GridPoint{0, 9}, GridPoint{1, 9}}) {
        EXPECT_EQ(cell(p.x, p.y)->getnColor(), 0);
        const engine::Color4B seen = pixelAt(after, cell(p.x, p.y)->getPos());
        const engine::Color4B background = pixelAt(empty, cell(p.x, p.y)->getPos());
        EXPECT_TRUE(near(seen, background)) << p.x << "," << p.y;
    }
    // The neighbour of the gap keeps its tile, so the tap removed the pair and not the whole row.
    EXPECT_TRUE(near(pixelAt(after, cell(2, 9)->getPos()), tileColour[cell(2, 9)->getnColor()]));
}

// The target-reached praise shows once per stage, however often the score is found above target.
TEST_F(Turn, TargetPraiseShowsOncePerStage) {
    auto targetMarks = [&] {
        int n = 0;
        for (engine::Node* child : effects->getChildren()) {
            auto* sprite = dynamic_cast<engine::Sprite*>(child);
            // The praise picture is told from other sprites by its texture's path; a sprite
            // without a texture is skipped before the path is read.
            n += sprite && sprite->getTexture() &&
                 sprite->getTexture()->getPath().find("partid10") != std::string::npos;
        }
        return n;
    };
    setStage(1);
    board->setCurrentScore(900);
    core->initStart(1, board->getCurrentTarget(), true);
    advance(2.25);
    // Three separate groups: after each of the first two taps another one is left, so the stage
    // does not end in between.
    lay(noGroupsWith({"0,1=1", "1,0=1", "5,6=1", "7,7=4", "7,8=4"}));
    advance(0.5);
    ASSERT_TRUE(board->isBoardTouchEnabled());
    core->touchPoint({0, 0});  // 45 points: 945, still short
    advance(1);
    EXPECT_EQ(core->getStageState(), ChessCore::kStageInPlay);
    core->touchPoint({5, 5});  // 20 more: 965
    advance(1);
    EXPECT_EQ(targetMarks(), 0);
    // Lifts the score to the target by hand, without a check; the settling after the next pair is
    // what finds it reached.
    board->setCurrentScore(1000);
    core->touchPoint({7, 7});
    advance(2);
    EXPECT_EQ(core->getStageState(), ChessCore::kTargetReached);
    EXPECT_EQ(targetMarks(), 1);
    // Two more checks above the target, which must not add a second mark.
    core->checkComplete();
    core->checkComplete();
    advance(2);
    EXPECT_EQ(targetMarks(), 1);
}

// The lesson of a stage opens after its deal; stage 3's waits for the move check to find a single
// move left.
TEST_F(Turn, LessonsOpenAfterTheDealAndOnStageThreesLastMove) {
    std::vector<int> opened;
    // Takes the place of the real controller and notes which stage asked for it.
    PlayHooks::get().tutorialCreateController = [&](int stage) { opened.push_back(stage); };
    for (int stage : {2, 3}) {
        SCOPED_TRACE(stage);
        opened.clear();
        buildPlay(stage);
        core->initStart(stage, board->getCurrentTarget(), true);
        advance(2.25);
        // A group of three and a separate pair: two moves, so the stage 3 condition is not met
        // yet.
        lay(noGroupsWith({"0,1=1", "1,0=1", "5,6=1"}));
        advance(0.5);
        ASSERT_TRUE(board->isBoardTouchEnabled());
        if (stage == 2) {
            EXPECT_EQ(opened, std::vector<int>{2});
            continue;
        }
        EXPECT_TRUE(opened.empty()) << "two cells with a partner: not yet";
        // Removes the group of three and leaves the pair at (5, 5) and (5, 6), which the check
        // after settling finds as the single move.
        core->touchPoint({0, 0});
        advance(1);
        EXPECT_EQ(opened, std::vector<int>{3}) << "one pair left";
    }
}

}  // namespace
