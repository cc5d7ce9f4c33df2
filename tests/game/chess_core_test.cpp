// Tiles as drawn nodes, and the turn driver's whole-board operations outside a turn: recolour,
// shuffle and the lesson layout.

#include <gtest/gtest.h>

#include <algorithm>
#include <map>
#include <string>

#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "board/ChessColors.h"
#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/storage/UserDefault.h"
#include "game/support/TurnFixture.h"
#include "play/ChessBoard.h"
#include "play/EffectManager.h"

using game::testing::Rows;

namespace {

class ChessCoreTest : public game::testing::TurnTest {
  protected:
    // The base fixture is set up first, and the sound switch is stored as on before buildPlay()
    // runs, so tests that count effects do not depend on whatever value the switch had before.
    void SetUp() override {
        TurnTest::SetUp();
        engine::UserDefault::getInstance()->setBoolForKey(keys::kSoundSwitch, true);
        buildPlay();
    }

    // Counts exact path matches in the audio engine's list of played effects, so an expected 1
    // fails both on silence and on a sound played twice.
    int played(const std::string& path) const {
        const auto& all = engine::AudioEngine::getInstance()->playedEffects();
        return static_cast<int>(std::count(all.begin(), all.end(), path));
    }

    // Looks at direct children only; a particle system nested deeper is not counted. dynamic_cast
    // gives null for other node types, so the comparison adds 0 or 1.
    static int particlesOn(engine::Node* node) {
        int n = 0;
        for (engine::Node* child : node->getChildren())
            n += dynamic_cast<engine::ParticleSystem*>(child) != nullptr;
        return n;
    }
};

TEST_F(ChessCoreTest, ColourClassesMakeTheirFrame) {
    for (int color = 1; color <= 5; ++color) {
        ChessFather* picture = createChessPicture(color);
        ASSERT_NE(picture, nullptr) << color;
        EXPECT_EQ(picture->getnColor(), color);
        EXPECT_EQ(picture->getChessName(), "unit_" + std::to_string(color) + ".png");
        EXPECT_GT(picture->getContentSize().width, 0);
    }
    EXPECT_NE(dynamic_cast<ChessBlue*>(createChessPicture(3)), nullptr);
    // Colours just outside 1 to 5 yield null instead of a default picture, so a caller has to test
    // the result before using it.
    EXPECT_EQ(createChessPicture(0), nullptr);
    EXPECT_EQ(createChessPicture(6), nullptr);
}

TEST_F(ChessCoreTest, NewTileReplacesTheOldPictureAtTheCellCentre) {
    ChessNode* c = cell(3, 4);
    c->createChess(2, {3, 4});
    // The RefPtr keeps the replaced picture alive. Without it the second createChess() could free
    // the object, and the getParent() call below would read released memory.
    engine::RefPtr<ChessFather> old = c->getChessImage();
    c->createChess(5, {3, 4});
    ChessFather* now = c->getChessImage();
    EXPECT_NE(now, old.get());
    EXPECT_EQ(old->getParent(), nullptr) << "the old picture leaves the batch";
    EXPECT_EQ(now->getParent(), core->getTileBatch());
    EXPECT_EQ(pictureCount(), 1);
    // Cells are 64 wide and the position is the centre: x is 3.5 * 64 = 224, and y is 4.5 * 64 =
    // 288 plus 100, which gives 388.
    EXPECT_EQ(now->getPosition(), engine::Vec2(3.5f * 64, 4.5f * 64 + 100));
    EXPECT_EQ(now->getnX(), 3);
    EXPECT_EQ(now->getnY(), 4);
    EXPECT_EQ(c->getnColor(), 5);
    EXPECT_EQ(c->getnValue(), 5);

    // Colour 7 has no class. The picture of colour 5 goes all the same, so the cell does not keep
    // showing a tile that was replaced.
    c->createChess(7, {3, 4});
    EXPECT_TRUE(logged("Error::不存在这个color"));
    EXPECT_EQ(c->getChessImage(), nullptr) << "no colour class, no picture";
}

TEST_F(ChessCoreTest, SelectionMarkerRidesOnThePicture) {
    ChessNode* c = cell(0, 0);
    c->createChess(1, {0, 0});
    c->setStuts(true);
    ChessFather* picture = c->getChessImage();
    engine::Node* marker = picture->getChildByTag(ChessNode::kSelectMarkerTag);
    ASSERT_NE(marker, nullptr);
    EXPECT_EQ(marker->getLocalZOrder(), 1);
    EXPECT_EQ(marker->getPosition(),
              engine::Vec2(picture->getContentSize().width / 2, picture->getContentSize().height / 2));
    c->setStuts(false);
    EXPECT_TRUE(picture->getChildren().empty());
}

TEST_F(ChessCoreTest, RemovingAPictureWithEffectBurstsAndSounds) {
    cell(1, 1)->createChess(4, {1, 1});
    cell(2, 2)->createChess(4, {2, 2});
    cell(1, 1)->removeImage(true);
    cell(2, 2)->removeImage(false);
    EXPECT_EQ(pictureCount(), 0);
    EXPECT_EQ(cell(1, 1)->getChessImage(), nullptr);
    EXPECT_EQ(cell(1, 1)->getnColor(), 4) << "the colour is the caller's";
    // Both pictures are gone, but only the call with true leaves a sound and a particle system,
    // hence one of each for two removals.
    EXPECT_EQ(played(ChessNode::kRemoveSound), 1);
    EXPECT_EQ(particlesOn(effects), 1);
}

TEST_F(ChessCoreTest, CellsSitOnTheMarginOfAWideScreen) {
    // ipadAdaptation is a global, so it is put back at the end. The checks between are EXPECT,
    // which carry on after a failure; a failing ASSERT would return early and leave the margin set
    // for later tests.
    const int saved = ipadAdaptation;
    ipadAdaptation = (760 - 640) / 2;
    // With a margin of 60, x is 32 + 60 = 92 for column 0 and 608 + 60 = 668 for column 9. The
    // margin does not enter y: 32 + 100 = 132.
    EXPECT_EQ(cell(0, 0)->getPos(), engine::Vec2(92, 132));
    EXPECT_EQ(cell(9, 9)->getPos(), engine::Vec2(668, 708));
    ipadAdaptation = saved;
}

TEST_F(ChessCoreTest, OffBoardPointsGiveTheOutsideCell) {
    // A point off the left edge and one off the top give the same cell object. Its colour -99
    // differs from the tile colours 1 to 5 and from the 0 of an empty cell.
    ChessNode* outside = core->getObject(-1, 3);
    EXPECT_EQ(outside, core->getObject(4, 10));
    EXPECT_EQ(outside->getnColor(), -99);
    EXPECT_EQ(outside->getPointX(), -99);
    EXPECT_EQ(core->getObject(4, 5)->getPoint(), (GridPoint{4, 5}));
}

TEST_F(ChessCoreTest, RecolourChangesOneTileForOneCoin) {
    DataController::getInstance()->setCoinsNum(3);
    Rows rows = noGroups();
    std::string top = rows[0];
    top[9] = '2';  // pairs with (8, 9), so the board stays open
    rows[0] = top.c_str();
    lay(rows);
    core->unLock();
    ASSERT_TRUE(board->isBoardTouchEnabled());

    // Its own colour, an empty cell or off the board: nothing happens and nothing is charged.
    const int own = cell(5, 5)->getnColor();
    core->boyChange({5, 5}, own);
    core->boyChange({-1, 0}, 2);
    // Half a second is twice the 0.25 s in which the valid recolour below completes, so a change
    // that was merely delayed would still show in the coin count.
    advance(0.5);
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 3);
    EXPECT_TRUE(board->isBoardTouchEnabled());

    // (1, 0) next to (0, 0) becomes red, making the first group in scan order.
    ASSERT_EQ(cell(0, 0)->getnColor(), 1);
    ChessFather* old = cell(1, 0)->getChessImage();
    core->boyChange({1, 0}, 1);
    EXPECT_FALSE(board->isBoardTouchEnabled());
    EXPECT_EQ(cell(1, 0)->getChessImage(), old) << "the old tile shrinks first";
    advance(0.25);
    EXPECT_EQ(cell(1, 0)->getnColor(), 1);
    EXPECT_EQ(cell(1, 0)->getChessImage()->getnColor(), 1);
    EXPECT_FLOAT_EQ(cell(1, 0)->getChessImage()->getScaleX(), 1.0f);
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 2);
    EXPECT_EQ(played("music/useboy.mp3"), 1);
    EXPECT_EQ(particlesOn(core), 1);
    EXPECT_TRUE(board->isBoardTouchEnabled());
    // The scan examines (0, 0) and floods from its equal neighbour, which is why the hint starts
    // at (1, 0) and not at the examined cell.
    ASSERT_EQ(core->getCleanTipArray().size(), 2u);
    EXPECT_EQ(core->getCleanTipArray()[0], cell(1, 0)) << "the move check ran again";
}

TEST_F(ChessCoreTest, RecolourCancelsAHighlightEvenWhenItChangesNothing) {
    DataController::getInstance()->setTouchMode(true);
    Rows rows = noGroups();
    std::string bottom = rows[9];
    bottom[1] = '1';
    rows[9] = bottom.c_str();
    lay(rows);
    core->unLock();
    core->touchPoint({0, 0});
    ASSERT_TRUE(cell(0, 0)->getbSelect());
    // Colour 1 is the tile's own, so no recolour follows, yet the call still has to undo the flag,
    // the image list and the marker left by the touch.
    core->boyChange({0, 0}, 1);
    EXPECT_FALSE(cell(0, 0)->getbSelect());
    EXPECT_TRUE(core->getImageList().empty());
    EXPECT_EQ(cell(0, 0)->getChessImage()->getChildByTag(ChessNode::kSelectMarkerTag), nullptr);
}

TEST_F(ChessCoreTest, RecolouringTheLastGroupAwayEndsTheStage) {
    DataController::getInstance()->setCoinsNum(1);
    Rows rows = noGroups();
    std::string bottom = rows[9];
    bottom[1] = '1';
    rows[9] = bottom.c_str();
    lay(rows);
    core->unLock();
    core->boyChange({1, 0}, 2);  // (1, 0) and (0, 0) were the only pair; green matches no neighbour
    advance(0.25);
    EXPECT_EQ(core->getLockLabel()->getString(), "结束锁死");
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 0);
}

TEST_F(ChessCoreTest, ShuffleKeepsTheTilesAndUnlocksAfterTheLastMove) {
    // Forty tiles in the bottom four rows, no group among them.
    Rows rows = noGroups();
    // Rows run from the top down, so indices 0 to 5 clear y = 9 to 4 and leave y = 0 to 3.
    for (size_t i = 0; i < 6; ++i) rows[i] = "..........";
    lay(rows);
    std::map<int, int> before;
    // Index i maps to x = i % 10 and y = i / 10. Empty cells are tallied under colour 0, so a lost
    // or doubled tile upsets two counts.
    for (int i = 0; i < 100; ++i) ++before[cell(i % 10, i / 10)->getnColor()];
    const int coins = DataController::getInstance()->getCoinsNum();

    core->reArrange();
    EXPECT_FALSE(board->isBoardTouchEnabled());
    EXPECT_TRUE(core->getImageList().empty());
    std::map<int, int> after;
    for (int i = 0; i < 100; ++i) ++after[cell(i % 10, i / 10)->getnColor()];
    EXPECT_EQ(after, before) << "only which cell holds which tile changes";
    EXPECT_FALSE(core->getCleanTipArray().empty()) << "the shuffled board has a group";
    EXPECT_EQ(core->getTipLabel()->getString(), GameBase::getCString("props2tip"));

    // The 40th tile starts at 0.4 s and arrives at 1.2 s; the board opens 0.1 s later.
    advance(1.28);
    EXPECT_FALSE(board->isBoardTouchEnabled());
    // 1.28 s falls just short of the opening at 1.3 s and 1.32 s just past it, so the pair of
    // checks pins the unlock to a 0.04 s window.
    advance(0.04);
    EXPECT_TRUE(board->isBoardTouchEnabled());
    for (int i = 0; i < 40; ++i) {
        ChessNode* c = cell(i % 10, i / 10);
        EXPECT_EQ(c->getChessImage()->getPosition(), c->getPos()) << i;
    }
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), coins) << "the price is the play scene's";
}

TEST_F(ChessCoreTest, LessonLayoutPutsTheBlueBlockOverTheDealtBoard) {
    lay(noGroups());
    std::array<std::string, 10> expected = shape();
    auto put = [&](int x, int y, char c) {
        expected[static_cast<size_t>(9 - y)][static_cast<size_t>(x)] = c;
    };
    for (int y = 2; y <= 4; ++y) {
        for (int x = 4; x <= 8; ++x) put(x, y, '3');
    }
    // These five go in after the blue block because (6, 2), (6, 3) and (6, 4) lie inside it and
    // must overwrite blue. The other two extend the column below and above it.
    put(6, 1, '2');
    put(6, 2, '1');
    put(6, 3, '4');
    put(6, 4, '5');
    put(6, 5, '2');
    const int pictures = pictureCount();
    core->tutorialPair();
    EXPECT_EQ(shape(), expected);
    EXPECT_EQ(pictureCount(), pictures) << "each new tile replaces the dealt one";
}

}  // namespace
