/*
 * Plays the colour panel through real taps on a small continued game and checks the tiles, the
 * coins and the panel itself. The usual path is `openPanel`, a tap on a swatch to pick a colour,
 * then a tap on a board cell to spend the pick. Panel and board are reached through their static
 * instances, and a closed panel is one whose `getInstance` is null. Slides and recolours take
 * scene time, so the tests advance the clock before they look at the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "board/ChessCore.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "game/support/PlaySceneTest.h"
#include "platform/toolsAN.h"
#include "play/BoardPropsBar.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"

using namespace engine;

namespace {

// Red pair, green pair, and a lone red tile at (4, 0) that a recolour can turn blue without ending
// the stage.
const PlaySceneTest::Tiles kRow = {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 2}, {{3, 0}, 2}, {{4, 0}, 1}};

// Holds the steps shared by the tests: opening the panel, finding a swatch on screen and reading a
// tile's colour.
class PropsBarTest : public PlaySceneTest {
  protected:
    // Continues a game on kRow and opens the panel with the magic button.
    void openPanel() {
        board_ = continueGame(1, 0, kRow);
        ASSERT_NE(board_, nullptr);
        tapNode(board_->getButtonMenu()->getChildByTag(ChessBoard::kMagicTag));
        // Long enough for the slide to end, so the swatches are at the places `swatch` computes
        // when the first tap comes.
        advance(0.35);
        ASSERT_NE(BoardPropsBar::getInstance(), nullptr);
    }

    // The centre to tap for a colour counted from 1. Swatches are 68 apart, so colour 3 lies at
    // `ipadAdaptation` + 201, and the row is 120 below the top of the visible area.
    Vec2 swatch(int colour) const {
        return {ipadAdaptation + 68.0f * colour - 3, director()->getVisibleSize().height - 120};
    }
    // Ask only about cells that hold a tile: the returned pointer is used unchecked.
    int colourAt(int x, int y) const { return ChessCore::getInstance()->getObject(x, y)->getnColor(); }
    // Taps and lets a closing panel finish its slide.
    void tapAndSettle(Vec2 point) {
        tap(point);
        advance(0.6);
    }

    // Set by `openPanel`, null until then.
    ChessBoard* board_ = nullptr;
};

TEST_F(PropsBarTest, OpensFromTheMagicButtonAndSlidesIn) {
    int lessons = 0;
    // Installed before the panel opens, because opening is what triggers the call.
    PlayHooks::get().tutorialCreate = [&](int stage) {
        EXPECT_EQ(stage, 2);
        ++lessons;
    };
    openPanel();
    EXPECT_EQ(lessons, 1);
    EXPECT_EQ(BoardPropsBar::getInstance()->getPosition(), Vec2(0, 0));
    EXPECT_EQ(BoardPropsBar::getInstance()->getLocalZOrder(), 11);
}

TEST_F(PropsBarTest, WithoutCoinsASwatchClosesThePanel) {
    openPanel();
    // Coins are taken away after the panel is up, so it is the tap on the swatch that meets the
    // empty balance.
    setCoins(0);
    tapAndSettle(swatch(3));
    EXPECT_EQ(BoardPropsBar::getInstance(), nullptr);
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].text, "你的金币不足");
    EXPECT_EQ(MessageBox::shown()[0].title, "提示");
    // The panel has left the scene.
    EXPECT_EQ(findByTag(director()->getRunningScene(), BoardPropsBar::kSwatchBatchTag), nullptr);
}

TEST_F(PropsBarTest, OnePickRecoloursOneTileForACoin) {
    openPanel();
    setCoins(3);
    tap(swatch(3));
    EXPECT_EQ(BoardPropsBar::getInstance()->getPickedColour(), 3);
    tap(cellCentre(4, 0));
    // The pick is used up by the tap itself, before the recolour has had any time to run.
    EXPECT_EQ(BoardPropsBar::getInstance()->getPickedColour(), 0);
    advance(0.5);
    EXPECT_EQ(colourAt(4, 0), 3);
    EXPECT_EQ(coins(), 2);
    EXPECT_EQ(BoardPropsBar::getInstance()->getCoinLine()->getString().find('2') != std::string::npos, true);

    // A second tile needs a second pick: without one the touch closes the panel.
    ASSERT_TRUE(waitUntilUnlocked());
    tapAndSettle(cellCentre(0, 0));
    EXPECT_EQ(BoardPropsBar::getInstance(), nullptr);
    EXPECT_EQ(colourAt(0, 0), 1);
    EXPECT_EQ(coins(), 2);
}

TEST_F(PropsBarTest, RecolourToTheSameColourOrOnAnEmptyCellCostsNothing) {
    openPanel();
    setCoins(3);
    // The first two picks match the tile already there, 1 on (0, 0) and 2 on (3, 0), and the third
    // goes to a cell outside `kRow`. Each must use up the pick, leave the panel open and leave the
    // board accepting touches, or the next round could not go on.
    struct Case {
        int pick, x, y;
    } cases[] = {{1, 0, 0}, {2, 3, 0}, {4, 7, 5}};
    for (const Case& c : cases) {
        tap(swatch(c.pick));
        tap(cellCentre(c.x, c.y));
        advance(0.5);
        EXPECT_EQ(coins(), 3) << c.pick << " on " << c.x << "," << c.y;
        ASSERT_NE(BoardPropsBar::getInstance(), nullptr);
        EXPECT_EQ(BoardPropsBar::getInstance()->getPickedColour(), 0);
        EXPECT_TRUE(board_->isBoardTouchEnabled());
    }
    EXPECT_EQ(colourAt(0, 0), 1);
}

TEST_F(PropsBarTest, OnlyTheLastPickIsEnlargedAndMarked) {
    openPanel();
    // Two picks in a row: the second must also undo the enlargement and the marker of the first.
    tap(swatch(2));
    tap(swatch(1));
    BoardPropsBar* panel = BoardPropsBar::getInstance();
    EXPECT_EQ(panel->getPickedColour(), 1);
    for (int colour = 1; colour <= 5; ++colour) {
        Sprite* s = panel->getSwatch(colour);
        ASSERT_NE(s, nullptr);
        const bool picked = colour == 1;
        EXPECT_FLOAT_EQ(s->getScaleX(), picked ? 1.15f : 1.0f) << colour;
        EXPECT_EQ(s->getChildByTag(BoardPropsBar::kMarkerTag) != nullptr, picked) << colour;
    }
}

TEST_F(PropsBarTest, PanelBackgroundTouchesChangeNothing) {
    openPanel();
    const float h = director()->getVisibleSize().height;
    // Both points lie on the panel but to the right of the swatches. A touch there must not close
    // the panel, unlike a touch on the board without a pick.
    tapAndSettle({ipadAdaptation + 420.0f, h - 60});
    tapAndSettle({ipadAdaptation + 620.0f, h - 140});
    ASSERT_NE(BoardPropsBar::getInstance(), nullptr);
    EXPECT_EQ(BoardPropsBar::getInstance()->getPickedColour(), 0);
    EXPECT_EQ(coins(), 20);
}

TEST_F(PropsBarTest, CoinLineAndPopUpFollowTheCoins) {
    openPanel();
    BoardPropsBar* panel = BoardPropsBar::getInstance();
    const std::string before = panel->getCoinLine()->getString();
    EXPECT_NE(before.find("20"), std::string::npos);
    setCoins(7);
    // One step is enough for the coin line to pick up the new balance.
    step();
    EXPECT_NE(panel->getCoinLine()->getString().find('7'), std::string::npos);
    EXPECT_EQ(panel->getCoinLine()->getString().find("20"), std::string::npos);
    // The record's pop-up lands on the panel too.
    bool popUp = false;
    for (Node* child : panel->getChildren()) {
        auto* label = dynamic_cast<Label*>(child);
        // The balance went from 20 to 7, so the pop-up shows the difference, -13.
        if (label && label->getString() == "-13") {
            popUp = true;
            EXPECT_FLOAT_EQ(label->getPosition().x, ipadAdaptation + 490);
        }
    }
    EXPECT_TRUE(popUp);
}

// Maps two opposite corners of a local rectangle to world space and rebuilds an upright box from
// them. Taking the minimum and the absolute difference keeps the size positive under a mirroring
// scale. With a slanted node two corners would not be enough.
Rect worldBox(const Node* node, const Rect& local) {
    AffineTransform m = node->getNodeToWorldTransform();
    Vec2 a = m.apply(local.origin), b = m.apply({local.getMaxX(), local.getMaxY()});
    return Rect(std::min(a.x, b.x), std::min(a.y, b.y), std::abs(b.x - a.x), std::abs(b.y - a.y));
}

// In every language, with a five-digit balance, the coin line stays on screen and clear of the
// swatches and of the coin picture.
TEST_F(PropsBarTest, CoinLineKeepsClearOfTheSwatchesAndTheCoin) {
    for (const char* code : {"en", "zh", "zh-Hant-CN", "ja", "ko", "th", "fr", "es", "it", "vi", "hi"}) {
        SCOPED_TRACE(code);
        // Language and balance are set before the panel opens, so it is built with them.
        Language::setCurrentCode(code);
        toolsAN::setPhoneLanguage(code);
        setCoins(12345);
        openPanel();
        BoardPropsBar* panel = BoardPropsBar::getInstance();
        Label* line = panel->getCoinLine();
        ASSERT_NE(line->getString().find("12345"), std::string::npos) << line->getString();
        Rect text = worldBox(line, line->getTextBounds());
        EXPECT_GE(text.getMinX(), 0);
        EXPECT_LE(text.getMaxX(), director()->getVisibleSize().width);
        // Bounds the shrinking: the line may be scaled down to fit, but its height after scaling
        // must stay at 18 or more.
        EXPECT_GE(line->getScaleY() * line->getTextBounds().size.height, 18) << "still readable";
        for (int colour = 1; colour <= BoardPropsBar::kColours; ++colour) {
            Sprite* s = panel->getSwatch(colour);
            EXPECT_FALSE(text.intersectsRect(worldBox(s, Rect(Vec2(), s->getContentSize())))) << colour;
        }
        Node* coin = panel->getChildByTag(BoardPropsBar::kCoinImageTag);
        ASSERT_NE(coin, nullptr);
        EXPECT_FALSE(text.intersectsRect(worldBox(coin, Rect(Vec2(), coin->getContentSize()))));
        // The panel has to be closed and gone before the next round opens one in another language.
        BoardPropsBar::close();
        advance(0.6);
    }
}

TEST_F(PropsBarTest, ClosingWithoutAPanelOnlyLogs) {
    BoardPropsBar::close();
    EXPECT_TRUE(logged("Error::GameProps界面不能有重复关闭的情况"));
    openPanel();
    BoardPropsBar::close();
    EXPECT_EQ(BoardPropsBar::getInstance(), nullptr);
    // Without this the line logged by the first `close` would satisfy the check below. The
    // instance is already null here while the panel may still be sliding out, so this covers a
    // second close during the animation.
    clearLog();
    BoardPropsBar::close();
    EXPECT_TRUE(logged("Error::GameProps界面不能有重复关闭的情况"));
    advance(0.6);
    EXPECT_EQ(findByTag(director()->getRunningScene(), BoardPropsBar::kSwatchBatchTag), nullptr);
}

// A recolour may not start while a turn runs: its unlock would cut that turn short.
TEST_F(PropsBarTest, RecolourWaitsWhileTheBoardIsLocked) {
    openPanel();
    tap(swatch(3));
    board_->toLock();
    tap(cellCentre(4, 0));
    advance(0.5);
    EXPECT_EQ(colourAt(4, 0), 1);
    EXPECT_EQ(coins(), 20);
    // The pick survives the refused tap, no coin is spent, and the board is still locked: the tap
    // must not release a lock it did not take.
    EXPECT_EQ(BoardPropsBar::getInstance()->getPickedColour(), 3);
    EXPECT_FALSE(board_->isBoardTouchEnabled());
}

}  // namespace
