/*
 * Checks the board rules of CoreData without a scene, audio or a running game. TestBoard plays the
 * host: it owns the cells, answers the rules' questions and records what they ask for in plain
 * lists. A typical test draws a board as ten strings, loads it, calls one rule and compares the
 * resulting shape and the recorded cells, order included. Those lists only grow or get replaced by
 * the rules, so table-driven tests build a new board for each case. Random tests seed the engine's
 * generator first, which makes a failure repeatable.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <map>
#include <string>
#include <vector>

#include "board/ChessNode.h"
#include "board/CoreData.h"
#include "board/CoreDataHost.h"
#include "board/TutorialPair.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"

namespace {

using Rows = std::array<const char*, 10>;  // top row (y = 9) first; '.' empty, '1'..'5' tiles
using Points = std::vector<GridPoint>;

// Stand-in tile pictures: distinct addresses that identify a tile while it travels between cells.
// They are never dereferenced.
char g_pictureSlots[board::kCellCount];
ChessFather* pictureOf(int index) { return reinterpret_cast<ChessFather*>(&g_pictureSlots[index]); }

// The turn driver's side of the rules: 100 cells, the outside cell, the image and clean-tip lists,
// and a record of the effects the rules asked for.
class TestBoard : public CoreDataHost {
public:
    TestBoard() {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                // Cells are created with x running fastest, and at() finds them through
                // board::cellIndex, so this order has to agree with that index.
                cells_.emplace_back(ChessNode::create());
                cells_.back()->setPoint(x, y);
            }
        }
        // The outside cell carries a position and a colour of its own, so a rule that reads it by
        // accident does not mistake it for an empty cell.
        outside_ = ChessNode::create();
        outside_->setPoint(board::kOutsideCoordinate, board::kOutsideCoordinate);
        outside_->setnColor(board::kOutsideColor);
        // No director drains the release pool here; the RefPtrs are the only owners.
        engine::AutoreleasePool::current().clear();
    }

    // Fills the board from a picture; every tile gets its own picture, numbered by cell index.
    void load(const Rows& rows) {
        // Rows are drawn top first while y grows upwards, so y = 0 reads rows[9]. Loading sets
        // colours and pictures only: selected flags and recorded lists survive, which lets a test
        // load a second board and see what the rules kept.
        for (int y = 0; y < 10; ++y) {
            const std::string row = rows[static_cast<size_t>(9 - y)];
            for (int x = 0; x < 10; ++x) {
                ChessNode* cell = at(x, y);
                // at() throws when a drawn row has fewer than ten characters, so a mistyped board
                // fails at once. The character gives the colour by its distance from '0': '3'
                // becomes 3.
                const int color =
                    row.at(static_cast<size_t>(x)) == '.' ? 0 : row[static_cast<size_t>(x)] - '0';
                cell->setnColor(color);
                cell->setChessImage(color == 0 ? nullptr : pictureOf(board::cellIndex(x, y)));
            }
        }
    }

    // Draws the current colours back into the form load() takes. The returned pointers refer to
    // shapeRows_, so they hold until the next shape() call or the end of this board; callers copy
    // them through rowsOf() straight away.
    Rows shape() {
        for (int y = 0; y < 10; ++y) {
            std::string& row = shapeRows_[static_cast<size_t>(9 - y)];
            row.assign(10, '.');
            for (int x = 0; x < 10; ++x) {
                if (at(x, y)->getnColor() != 0)
                    row[static_cast<size_t>(x)] = static_cast<char>('0' + at(x, y)->getnColor());
            }
        }
        Rows out;
        for (size_t i = 0; i < 10; ++i) out[i] = shapeRows_[i].c_str();
        return out;
    }

    // Does no range check and is meant for coordinates the test knows to be on the board. The
    // rules go through getObject() instead, which answers the outside cell for anything beyond 0
    // to 9.
    ChessNode* at(int x, int y) { return cells_[static_cast<size_t>(board::cellIndex(x, y))].get(); }
    ChessNode* outside() { return outside_.get(); }

    ChessNode* getObject(int x, int y) override {
        if (x < 0 || x > 9 || y < 0 || y > 9) return outside_.get();
        return at(x, y);
    }
    // Appends, so cells from several rule calls would pile up in one list, whereas
    // setCleanTipArray() below replaces the previous hint as a whole.
    void pushImageVector(ChessNode* cell) override { images.push_back(cell); }
    void setCleanTipArray(const std::vector<ChessNode*>& cells) override { cleanTip = cells; }
    void showSelectMarker(ChessNode* cell) override { markers.push_back(cell); }
    void playEffect(const std::string& path) override { sounds.push_back(path); }
    int getCurrentStage() override { return stage; }
    void createTutorialController(int s) override { tutorials.push_back(s); }

    std::vector<ChessNode*> images, cleanTip, markers;
    std::vector<std::string> sounds;
    std::vector<int> tutorials;
    // Stage 1 keeps the stage-3 lesson closed unless a test sets another stage.
    int stage = 1;

private:
    std::vector<engine::RefPtr<ChessNode>> cells_;
    engine::RefPtr<ChessNode> outside_;
    // Owns the text that the pointers returned by shape() refer to.
    std::array<std::string, 10> shapeRows_;
};

Points pointsOf(const std::vector<ChessNode*>& cells) {
    Points points;
    for (const ChessNode* c : cells) points.push_back(c->getPoint());
    return points;
}

// Turns a cell order into text such as "(0,0)(0,1)", so a failed comparison prints both orders in
// readable form.
std::string describe(const Points& points) {
    std::string s;
    for (GridPoint p : points) s += "(" + std::to_string(p.x) + "," + std::to_string(p.y) + ")";
    return s;
}

// Rows holds character pointers, and comparing two of them would compare addresses. Copying into
// strings makes the comparison one of text.
std::vector<std::string> rowsOf(const Rows& rows) { return {rows.begin(), rows.end()}; }

// A full board without two equal neighbours: colour (x + 2y) mod 5 + 1 changes by 1 or 2 between
// neighbours.
Rows noPairBoard() {
    // For example (0, 0) is 1, its right neighbour is 2 and the tile above it is 3. A step right
    // adds 1 and a step up adds 2, and neither is 0 modulo 5, so two neighbours cannot be equal.
    return {"4512345123", "2345123451", "5123451234", "3451234512", "1234512345",
            "4512345123", "2345123451", "5123451234", "3451234512", "1234512345"};
}

// The same board with one pair, (0, 0) and (1, 0).
Rows onePairBoard() {
    // (0, 0) changes from 1 to 2 and so matches (1, 0). The tiles above them are 3 and 4, so the
    // group stays at two.
    Rows rows = noPairBoard();
    rows[9] = "2234512345";
    return rows;
}

class CoreDataTest : public ::testing::Test {
protected:
    // Members are constructed in declaration order, so board has to stand before rules, which is
    // built from it.
    TestBoard board;
    CoreData rules{board};
};

}  // namespace

TEST(ChessNodeTest, TileColourIsRememberedAndTravelsWithItsPicture) {
    engine::RefPtr<ChessNode> full = ChessNode::create();
    engine::RefPtr<ChessNode> empty = ChessNode::create();
    engine::AutoreleasePool::current().clear();
    full->setnColor(3);
    full->setChessImage(pictureOf(1));
    full->setbSelect(true);
    EXPECT_EQ(full->getnValue(), 3);
    empty->setnColor(2);
    empty->setnColor(0);
    EXPECT_EQ(empty->getnValue(), 2) << "emptying a cell keeps its last tile colour";

    // Before the swap one cell has colour 3, the other colour 0 with 2 remembered. Colour and
    // picture change places, but the remembered value does not simply follow: the cell that is now
    // empty reads 3, not 2.
    full->swapChessInfo(empty.get());
    EXPECT_EQ(empty->getnColor(), 3);
    EXPECT_EQ(empty->getnValue(), 3);
    EXPECT_EQ(empty->getChessImage(), pictureOf(1));
    EXPECT_EQ(full->getnColor(), 0);
    EXPECT_EQ(full->getnValue(), 3) << "the emptied cell remembers the tile that left";
    EXPECT_EQ(full->getChessImage(), nullptr);
    EXPECT_TRUE(full->getbSelect()) << "selected flags stay with the cells";
    EXPECT_FALSE(empty->getbSelect());
}

TEST(ChessNodeTest, CellCentresOnAWideScreen) {
    const int margin = (760 - 640) / 2;
    EXPECT_EQ(ChessNode::cellCentre({0, 0}, margin), engine::Vec2(92, 132));
    EXPECT_EQ(ChessNode::cellCentre({9, 9}, margin), engine::Vec2(668, 708));
    // With no margin x falls from 92 to 32 while y stays at 132, so the margin shifts columns and
    // leaves rows alone.
    EXPECT_EQ(ChessNode::cellCentre({0, 0}, 0), engine::Vec2(32, 132));
}

TEST_F(CoreDataTest, CheckOutAndCheckColorBoundaries) {
    // Both helpers answer true for a bad value: checkOut for a point off the board, checkColor for
    // a number that is not a tile colour. Callers therefore use them as reasons to stop.
    for (GridPoint p : Points{{-1, 0}, {10, 0}, {0, -1}, {0, 10}, {-99, -99}})
        EXPECT_TRUE(CoreData::checkOut(p));
    for (GridPoint p : Points{{0, 0}, {9, 9}, {9, 0}, {0, 9}}) EXPECT_FALSE(CoreData::checkOut(p));
    for (int c : {-99, -1, 0, 6}) EXPECT_TRUE(CoreData::checkColor(c)) << c;
    for (int c : {1, 2, 3, 4, 5}) EXPECT_FALSE(CoreData::checkColor(c)) << c;
}

// The selection order is the removal order: depth first from the tapped tile, always trying up,
// down, left, right.
TEST_F(CoreDataTest, TapSelectsTheGroupInFloodFillOrder) {
    struct Case {
        const char* name;
        Rows rows;
        GridPoint tap;
        Points order;
    };
    // The hook shows the backtracking. From (2, 0) the fill goes left to (1, 0), then up to (1, 1)
    // and (1, 2) and left to (0, 2), where the 4 at (0, 1) blocks the way down. Only then does it
    // return to (1, 0) and take (0, 0), although that tile is a direct neighbour.
    const Case cases[] = {
        {"2x2 from bottom-left",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "11........", "11........"},
         {0, 0},
         {{0, 0}, {0, 1}, {1, 1}, {1, 0}}},
        {"2x2 from top-right",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "11........", "11........"},
         {1, 1},
         {{1, 1}, {1, 0}, {0, 0}, {0, 1}}},
        {"plus from its centre",
         {"..........", "..........", "..........", "..........", "..........", "..........", "....2.....",
          "...222....", "....2.....", ".........."},
         {4, 2},
         {{4, 2}, {4, 3}, {4, 1}, {3, 2}, {5, 2}}},
        {"hook around other colours",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "55........", "45........", "555......."},
         {2, 0},
         {{2, 0}, {1, 0}, {1, 1}, {1, 2}, {0, 2}, {0, 0}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b;
        CoreData r{b};
        b.load(c.rows);
        r.checkToClean(c.tap);
        EXPECT_EQ(describe(pointsOf(b.images)), describe(c.order));
        EXPECT_EQ(pointsOf(b.markers), pointsOf(b.images)) << "each selected cell gets its marker, in order";
        // One sound is expected for the whole tap, however many tiles the group has.
        EXPECT_EQ(b.sounds, std::vector<std::string>{"music/selectboy.mp3"});
        for (ChessNode* cell : b.images) EXPECT_TRUE(cell->getbSelect());
    }
}

TEST_F(CoreDataTest, TapOnNothingSelectableSelectsNothingSilently) {
    board.load({"..........", "..........", "..........", "..........", "..........", "..........",
                "..........", "..........", "..........", "12........"});
    // The taps cover a tile with no equal neighbour, an empty cell and three points off the board.
    // The lone tile must not stay flagged either, or it would look selected without being in the
    // image list.
    for (GridPoint tap : Points{{0, 0}, {5, 5}, {-1, 0}, {0, 10}, {-99, -99}}) {
        rules.checkToClean(tap);
        EXPECT_FALSE(board.at(0, 0)->getbSelect());
    }
    EXPECT_TRUE(board.images.empty());
    EXPECT_TRUE(board.markers.empty());
    EXPECT_TRUE(board.sounds.empty());
    // Off-board taps all reach the same outside cell, so a rule that wrote to it would spoil later
    // lookups.
    EXPECT_EQ(board.outside()->getnColor(), board::kOutsideColor);
}

TEST_F(CoreDataTest, GravityCompactsEachColumnInScanOrder) {
    struct Case {
        const char* name;
        Rows before;
        Rows after;
        Points received;
    };
    // In the first case the tile at row 0 is already in place and is not listed; row 3 drops to 1
    // and row 7 to 2. In the second, cells are listed by destination row by row, so (1, 0) comes
    // before (1, 1) and after (0, 0).
    const Case cases[] = {
        {"tiles at rows 0, 3 and 7",
         {"..........", "..........", "...3......", "..........", "..........", "..........", "...2......",
          "..........", "..........", "...1......"},
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "...3......", "...2......", "...1......"},
         {{3, 1}, {3, 2}}},
        {"row by row, left to right",
         {"..........", "..........", "..........", "..........", "4.........", "..........", "..........",
          ".5........", ".3........", ".........."},
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", ".5........", "43........"},
         {{0, 0}, {1, 0}, {1, 1}}},
        {"settled board", noPairBoard(), noPairBoard(), {}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b;
        CoreData r{b};
        b.load(c.before);
        r.vertialFall();
        EXPECT_EQ(rowsOf(b.shape()), rowsOf(c.after));
        EXPECT_EQ(describe(pointsOf(b.images)), describe(c.received));
        for (ChessNode* cell : b.images) EXPECT_NE(cell->getChessImage(), nullptr);
    }
    // The picture travels with its tile: the tile from row 7 lands at row 2.
    TestBoard b;
    CoreData r{b};
    b.load(cases[0].before);
    r.vertialFall();
    // Cell index identifies the picture given by load(), so this proves that the tile itself moved
    // and that its colour was not just redrawn lower down.
    EXPECT_EQ(b.at(3, 2)->getChessImage(), pictureOf(board::cellIndex(3, 7)));
    EXPECT_EQ(b.at(3, 7)->getChessImage(), nullptr);
}

TEST_F(CoreDataTest, ClosingColumnsKeepsTheirOrderAndListsCellsColumnByColumn) {
    struct Case {
        const char* name;
        Rows before;
        Rows after;
        Points received;
    };
    // A column moves left by the number of empty columns before it: in the first case column 2
    // shifts by two and columns 4 to 9 by three. Cells are listed by new column and upwards within
    // it, so (5, 1) follows (5, 0) and precedes (6, 0).
    const Case cases[] = {
        {"columns 0, 1 and 3 empty",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "..4.....2.", "..1.234512"},
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "4....2....", "1234512..."},
         {{0, 0}, {0, 1}, {1, 0}, {2, 0}, {3, 0}, {4, 0}, {5, 0}, {5, 1}, {6, 0}}},
        {"no empty column", noPairBoard(), noPairBoard(), {}},
        {"only the last column occupied",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          ".........3", ".........2", ".........1"},
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "3.........", "2.........", "1........."},
         {{0, 0}, {0, 1}, {0, 2}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b;
        CoreData r{b};
        b.load(c.before);
        r.horizontalMove();
        EXPECT_EQ(rowsOf(b.shape()), rowsOf(c.after));
        EXPECT_EQ(describe(pointsOf(b.images)), describe(c.received));
    }
}

TEST_F(CoreDataTest, MoveCheckFindsMovesAndHintsTheFirstLargestGroup) {
    struct Case {
        const char* name;
        Rows rows;
        bool over;
        int largest;
        Points hint;  // flood-fill order from the examined cell's neighbour
    };
    // The scan goes from the bottom row up, and a later group replaces the hint only if it is
    // strictly larger. So the four 2s at the bottom win over the four 1s at row 6, while the five
    // 5s displace the pair found before them. The lower group of 2s is entered at (6, 1), the
    // upper neighbour of the examined cell (6, 0).
    const Case cases[] = {
        {"full board without pairs", noPairBoard(), true, 0, {}},
        {"one pair", onePairBoard(), false, 2, {{1, 0}, {0, 0}}},
        {"two groups of four, lower row first",
         {"..........", "..........", "..........", "1111......", "..........", "..........", "..........",
          "..........", "......22..", "......22.."},
         false,
         4,
         {{6, 1}, {6, 0}, {7, 0}, {7, 1}}},
        {"two groups of four in one row, lower column first",
         {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "3.........", "333...4444"},
         false,
         4,
         {{0, 1}, {0, 0}, {1, 0}, {2, 0}}},
        {"a later larger group wins",
         {"..........", "..........", "..........", "55555.....", "..........", "..........", "..........",
          "..........", "..........", "11........"},
         false,
         5,
         {{1, 6}, {0, 6}, {2, 6}, {3, 6}, {4, 6}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b;
        CoreData r{b};
        b.load(c.rows);
        EXPECT_EQ(r.overCheck(), c.over);
        EXPECT_EQ(r.getMaxGroupSize(), c.largest);
        EXPECT_EQ(describe(pointsOf(b.cleanTip)), describe(c.hint));
        // Measuring groups must leave no trace: a flag left behind would make the tile look
        // selected, and an entry in the image list would look like part of a tap.
        for (int i = 0; i < board::kCellCount; ++i) EXPECT_FALSE(b.at(i % 10, i / 10)->getbSelect());
        EXPECT_TRUE(b.images.empty());
    }
}

// Each group is flooded once; the outcome must match measuring every examined cell's neighbours
// one by one: the verdict, the largest size, the hint in its flood order and the lesson trigger.
TEST_F(CoreDataTest, MoveCheckMatchesMeasuringEveryCellOnRandomBoards) {
    using Grid = std::array<int, board::kCellCount>;
    // A plain flood fill written apart from the rules, sharing only checkOut and the cell index
    // with them. It returns the group in visiting order, start cell included, because the hint is
    // compared by order and not just by content.
    auto flood = [](const Grid& g, GridPoint start) {
        Points order;
        std::array<bool, board::kCellCount> seen{};
        const int color = g[static_cast<size_t>(board::cellIndex(start.x, start.y))];
        // A lambda cannot name itself, so it receives itself as the first argument and passes that
        // on at each recursive call.
        auto visit = [&](auto&& self, GridPoint p) -> void {
            seen[static_cast<size_t>(board::cellIndex(p.x, p.y))] = true;
            order.push_back(p);
            // Up, down, left, right, the same order the rules follow. Another order would find the
            // same cells but list them differently and fail the hint comparison.
            for (GridPoint d : {GridPoint{0, 1}, GridPoint{0, -1}, GridPoint{-1, 0}, GridPoint{1, 0}}) {
                const GridPoint n{p.x + d.x, p.y + d.y};
                if (CoreData::checkOut(n)) continue;
                const auto i = static_cast<size_t>(board::cellIndex(n.x, n.y));
                if (g[i] == color && !seen[i]) self(self, n);
            }
        };
        visit(visit, start);
        return order;
    };
    engine::Random::seed(77);
    for (int round = 0; round < 300; ++round) {
        SCOPED_TRACE(round);
        // The number of colours cycles from 1 to 5 with the round, so the boards range from a few
        // very large groups to many small ones.
        const int colors = 1 + round % 5;
        Grid g{};
        TestBoard b;
        b.stage = 3;
        for (int i = 0; i < board::kCellCount; ++i) {
            // A remainder of 0 leaves the cell empty; the others are folded into the colours in
            // use. With three colours, 7 gives 1 + 7 % 3 = 2. Tiles may hang above gaps, which the
            // move check has to accept.
            const int r = engine::Random::next() % 8;
            g[static_cast<size_t>(i)] = r == 0 ? 0 : 1 + r % colors;
            b.at(i % 10, i / 10)->setnColor(g[static_cast<size_t>(i)]);
        }
        bool over = true;
        int largest = 0, withPartner = 0;
        Points hint;
        for (int y = 0; y < 10; ++y) {
            // Starting at y % 2 and stepping by two visits the cells where x + y is even. Of two
            // neighbours exactly one has an even sum, so half the board is enough to find every
            // pair.
            for (int x = y % 2; x < 10; x += 2) {
                const int color = g[static_cast<size_t>(board::cellIndex(x, y))];
                if (color == 0) continue;
                bool partner = false;
                for (GridPoint d : {GridPoint{0, 1}, GridPoint{0, -1}, GridPoint{-1, 0}, GridPoint{1, 0}}) {
                    const GridPoint n{x + d.x, y + d.y};
                    if (CoreData::checkOut(n) || g[static_cast<size_t>(board::cellIndex(n.x, n.y))] != color)
                        continue;
                    partner = true;
                    Points group = flood(g, n);
                    // Strictly greater keeps the first group of the largest size, so ties go to
                    // the earlier cell and, within a cell, to the earlier direction.
                    if (static_cast<int>(group.size()) > largest)
                        largest = static_cast<int>(group.size()), hint = group;
                }
                // Counted once per examined cell, however many equal neighbours it has, since the
                // lesson depends on the number of such cells and not on the number of pairs.
                if (partner) over = false, ++withPartner;
            }
        }
        CoreData r{b};
        EXPECT_EQ(r.overCheck(), over);
        EXPECT_EQ(r.getMaxGroupSize(), largest);
        EXPECT_EQ(describe(pointsOf(b.cleanTip)), describe(hint));
        EXPECT_EQ(b.tutorials, withPartner == 1 ? std::vector<int>{3} : std::vector<int>{});
    }
}

TEST_F(CoreDataTest, MoveCheckWithoutMovesKeepsTheOldHint) {
    board.load({"..........", "..........", "..........", "..........", "..........", "..........",
                "..........", "..........", "..........", "11........"});
    ASSERT_FALSE(rules.overCheck());
    const std::vector<ChessNode*> hint = board.cleanTip;
    board.load({"..........", "..........", "..........", "..........", "..........", "..........",
                "..........", "..........", "..........", "12........"});
    EXPECT_TRUE(rules.overCheck());
    // With no move left the check does not publish an empty list, so the old hint stays. The
    // return value is what tells that the moves have run out, not the state of the hint.
    EXPECT_EQ(board.cleanTip, hint);
}

// The stage-3 lesson opens when exactly one examined cell (x + y even) has an equal neighbour.
TEST_F(CoreDataTest, StageThreeLessonOpensWhenOneExaminedCellHasAPartner) {
    struct Case {
        const char* name;
        Rows rows;
        int stage;
        bool opens;
    };
    const Rows pair = {"..........", "..........", "..........", "..........", "..........",
                       "..........", "..........", "..........", "..........", "11........"};
    // Only the middle tile (1, 1) has an even sum, so a group of three still counts as one
    // examined cell with a partner.
    const Rows middleEven = {"..........", "..........", "..........", "..........", "..........",
                             "..........", "..........", ".4........", ".4........", ".4........"};
    // One column further left the two ends (0, 0) and (0, 2) are the examined cells. That makes
    // two with a partner, and the lesson stays closed for the same shape.
    const Rows endsEven = {"..........", "..........", "..........", "..........", "..........",
                           "..........", "..........", "4.........", "4.........", "4........."};
    const Case cases[] = {
        {"single pair on stage 3", pair, 3, true},
        {"line of three, middle examined", middleEven, 3, true},
        {"line of three, ends examined", endsEven, 3, false},
        {"single pair on stage 2", pair, 2, false},
        {"no pair on stage 3", noPairBoard(), 3, false},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b;
        CoreData r{b};
        b.load(c.rows);
        b.stage = c.stage;
        r.overCheck();
        EXPECT_EQ(b.tutorials, c.opens ? std::vector<int>{3} : std::vector<int>{});
    }
}

TEST_F(CoreDataTest, LeftoversSnakeDownFromTheTopRow) {
    struct Case {
        const char* name;
        Rows rows;
        Points order;
    };
    // Direction follows the parity of the row, odd rows left to right and even rows right to left,
    // and empty rows do not disturb it. In the first case row 7 gives 2 then 5, row 6 gives 8 then
    // 1, and row 0 gives 9 then 0.
    const Case cases[] = {
        {"highest row odd starts at its left",
         {"..........", "..........", "..1..2....", ".3......4.", "..........", "..........", "..........",
          "..........", "..........", "5........1"},
         {{2, 7}, {5, 7}, {8, 6}, {1, 6}, {9, 0}, {0, 0}}},
        {"highest row even starts at its right",
         {"..........", "..........", "..........", "..........", "..........", "...1..2...", "3..4......",
          "..........", "..........", ".........."},
         {{6, 4}, {3, 4}, {0, 3}, {3, 3}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        TestBoard b;
        CoreData r{b};
        b.load(c.rows);
        r.endGameCheck();
        EXPECT_EQ(describe(pointsOf(b.images)), describe(c.order));
        for (ChessNode* cell : b.images) {
            // The colour is cleared at once, but the remembered value and the picture remain, so
            // later steps can still tell which tile stood in the cell.
            EXPECT_EQ(cell->getnColor(), 0);
            EXPECT_NE(cell->getnValue(), 0);
            EXPECT_NE(cell->getChessImage(), nullptr) << "pictures stay for the count-down";
        }
    }
    TestBoard full;
    CoreData r{full};
    full.load(noPairBoard());
    r.endGameCheck();
    ASSERT_EQ(full.images.size(), 100u);
    // On a full board the path has no jumps: row 9 ends at column 9, row 8 begins right beneath
    // it, and row 0 runs leftwards to finish at (0, 0).
    EXPECT_EQ(full.images[9]->getPoint(), (GridPoint{9, 9}));
    EXPECT_EQ(full.images[10]->getPoint(), (GridPoint{9, 8}));
    EXPECT_EQ(full.images[99]->getPoint(), (GridPoint{0, 0}));
}

TEST_F(CoreDataTest, ShuffleAlwaysEndsWithAGroupAndKeepsEveryTile) {
    const Rows boards[] = {
        // one tile of each colour and one extra, laid out as a settled board
        {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
         "..........", "1.........", "13425....."},
        {"..........", "..........", "..........", "..........", "..........", "..........", "..........",
         "..........", "11........", "23........"},
        onePairBoard(),
    };
    for (const Rows& rows : boards) {
        // Several seeds per board, since a single shuffle could end with a group by luck, above
        // all on the small boards with just one equal pair.
        for (uint64_t seed = 1; seed <= 25; ++seed) {
            SCOPED_TRACE(std::string(rows[9]) + " seed " + std::to_string(seed));
            engine::Random::seed(seed);
            TestBoard b;
            CoreData r{b};
            b.load(rows);
            std::map<ChessFather*, int> colorOfPicture;
            Points occupied;
            for (int i = 0; i < board::kCellCount; ++i) {
                ChessNode* cell = b.at(i % 10, i / 10);
                if (cell->getnColor() == 0) continue;
                // load() gives each tile a different picture, so the map from picture to colour
                // identifies tiles. A lost or doubled tile, or a colour parted from its picture,
                // makes the two maps differ.
                colorOfPicture[cell->getChessImage()] = cell->getnColor();
                occupied.push_back(cell->getPoint());
            }
            std::vector<ChessNode*> out;
            r.rearrangeChess(out);
            EXPECT_EQ(pointsOf(out), occupied) << "occupied cells in scan order";
            std::map<ChessFather*, int> after;
            for (ChessNode* cell : out) after[cell->getChessImage()] = cell->getnColor();
            EXPECT_EQ(after, colorOfPicture) << "every tile keeps its colour and picture";
            EXPECT_FALSE(r.overCheck());
        }
    }
}

TEST_F(CoreDataTest, ShuffleReplaysUnderTheSameSeed) {
    auto shuffled = [](uint64_t seed) {
        engine::Random::seed(seed);
        TestBoard b;
        CoreData r{b};
        b.load(noPairBoard());
        std::vector<ChessNode*> out;
        r.rearrangeChess(out);
        return rowsOf(b.shape());
    };
    EXPECT_EQ(shuffled(42), shuffled(42));
    // Two different orders from these two fixed seeds rule out a shuffle that ignores the
    // generator.
    EXPECT_NE(shuffled(42), shuffled(43));
}

// A board where no arrangement has a group (two different tiles, or a diagonal pair on four cells
// whose pairings never bring it together) must not hang the game.
TEST_F(CoreDataTest, ShuffleOfAHopelessBoardGivesUpWithALogLine) {
    struct Case {
        Rows rows;
        size_t tiles;
    };
    const Case hopeless[] = {
        {{"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "..........", "12........"},
         2},
        {{"..........", "..........", "..........", "..........", "..........", "..........", "..........",
          "..........", "31........", "12........"},
         4},
    };
    for (const auto& [rows, tiles] : hopeless) {
        std::vector<std::string> lines;
        // The sink captures lines by reference, so the previous one has to be restored before
        // lines goes out of scope. That happens ahead of the assertions because a failing
        // ASSERT_EQ returns from the test immediately.
        auto previous = engine::setLogSink([&](const std::string& line) { lines.push_back(line); });
        TestBoard b;
        CoreData r{b};
        b.load(rows);
        std::vector<ChessNode*> out;
        r.rearrangeChess(out);
        engine::setLogSink(previous);
        // Giving up still fills the output with the occupied cells, so the caller gets a complete
        // list to work with.
        EXPECT_EQ(out.size(), tiles);
        ASSERT_EQ(lines.size(), 1u);
        EXPECT_NE(lines[0].find("no shuffle"), std::string::npos) << lines[0];
    }
}

TEST_F(CoreDataTest, RecolourAppliesOnlyToATileOfAnotherColour) {
    board.load({"..........", "..........", "..........", "..........", "..........", "..........",
                "..........", "..........", "..........", "3........."});
    struct Case {
        ChessNode* cell;
        int color;
        bool applies;
    };
    // The tile has colour 3. Its own colour, the numbers 0 and 6 on either side of the valid
    // range, an empty cell, the outside cell and a null pointer are all refused, so callers may
    // pass a lookup result without testing it first.
    const Case cases[] = {
        {board.at(0, 0), 3, false}, {board.at(0, 0), 1, true},  {board.at(0, 0), 0, false},
        {board.at(0, 0), 6, false}, {board.at(1, 0), 1, false}, {board.outside(), 1, false},
        {nullptr, 1, false},
    };
    for (const Case& c : cases) EXPECT_EQ(CoreData::canRecolor(c.cell, c.color), c.applies) << c.color;
}

TEST_F(CoreDataTest, TutorialPairLaysOutTheLessonBlock) {
    // The placements go onto an empty board, so the comparison also catches a tile placed outside
    // the block. Column 6 reads 2, 1, 4, 5, 2 from y = 1 upwards and parts the blue tiles into two
    // halves, two columns wide and three rows high.
    for (const TilePlacement& t : tutorialPairTiles()) board.at(t.point.x, t.point.y)->setnColor(t.color);
    const Rows expected = {"..........", "..........", "..........", "..........", "......2...",
                           "....33533.", "....33433.", "....33133.", "......2...", ".........."};
    EXPECT_EQ(rowsOf(board.shape()), rowsOf(expected));
}

TEST(CoreDataDeal, RandomColoursCoverAllFiveAndReplay) {
    // Seeds, then draws one colour per cell of a board, so equal seeds must give equal sequences.
    auto draw = [](uint64_t seed) {
        engine::Random::seed(seed);
        std::vector<int> colors;
        for (int i = 0; i < board::kCellCount; ++i) colors.push_back(CoreData::randomColor());
        return colors;
    };
    const std::vector<int> colors = draw(5);
    EXPECT_EQ(colors, draw(5));
    // A hundred draws could in principle miss a colour; the fixed seed 5 makes the outcome the
    // same on each run.
    for (int c = 1; c <= 5; ++c) EXPECT_NE(std::count(colors.begin(), colors.end(), c), 0) << c;
    for (int c : colors) EXPECT_TRUE(c >= 1 && c <= 5) << c;
}
