/*
 * Finds groups, settles tiles and shuffles them by reading and swapping cells fetched from the
 * host, and reports affected cells back through it. The flood fill, in which checkSelect and
 * checkNext call each other, gathers a group in working_ and uses the selected flag as its visited
 * mark; callers read the list and must empty it before the next flood. Gravity has to run before
 * columns close, because a column counts as empty by its bottom cell alone. The shuffle relies on
 * the move check to tell whether another pass is needed.
 */
#include "board/CoreData.h"

#include "board/ChessNode.h"
#include "board/CoreDataHost.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

constexpr const char* kSelectSound = "music/selectboy.mp3";
constexpr int kTutorialStage = 3;

// Neighbour order of the flood fill and the move check: above, below, left, right.
constexpr GridPoint kNeighbours[4] = {{0, 1}, {0, -1}, {-1, 0}, {1, 0}};

GridPoint offset(GridPoint p, GridPoint d) { return {p.x + d.x, p.y + d.y}; }

}  // namespace

CoreData::CoreData(CoreDataHost& host) : host_(host) { working_.reserve(board::kCellCount); }

ChessNode* CoreData::getObject(GridPoint point) { return host_.getObject(point.x, point.y); }

void CoreData::pushToVector(ChessNode* cell) { host_.pushImageVector(cell); }

bool CoreData::checkOut(GridPoint point) {
    return point.x < 0 || point.x >= board::kBoardColumns || point.y < 0 || point.y >= board::kBoardRows;
}

bool CoreData::checkColor(int color) { return !board::isTileColor(color); }

// The flag is set before the neighbours are tried; without it two equal neighbours would call each
// other endlessly. The start cell's own flag is not tested here, only in checkNext, so a flood may
// begin on a highlighted cell. Flags and list are left for the caller to clear.
void CoreData::checkSelect(GridPoint point) {
    if (checkOut(point)) return;
    ChessNode* cell = getObject(point);
    if (checkColor(cell->getnColor())) return;
    cell->setbSelect(true);
    working_.push_back(cell);
    for (GridPoint d : kNeighbours) checkNext(offset(point, d), cell->getnColor());
}

void CoreData::checkNext(GridPoint point, int color) {
    if (checkOut(point)) return;
    ChessNode* cell = getObject(point);
    if (cell->getnColor() == color && !cell->getbSelect()) checkSelect(point);
}

void CoreData::checkToClean(GridPoint point) {
    checkSelect(point);
    // A tap off the board or on an empty cell leaves the list empty, so neither branch runs.
    if (working_.size() >= 2) {
        host_.playEffect(kSelectSound);
        for (ChessNode* cell : working_) {
            host_.showSelectMarker(cell);
            pushToVector(cell);
        }
    } else if (working_.size() == 1) {
        working_.front()->setbSelect(false);
    }
    working_.clear();
}

// Rows are scanned from the bottom, so everything below the current cell is already settled and
// tiles keep their order. A column reading 0, 0, 3, 0, 2 upwards, with 0 as empty, first becomes
// 3, 0, 0, 0, 2 and then 3, 2, 0, 0, 0.
void CoreData::vertialFall() {
    for (int y = 0; y < board::kBoardRows; ++y) {
        for (int x = 0; x < board::kBoardColumns; ++x) {
            ChessNode* cell = getObject({x, y});
            if (cell->getnColor() == board::kEmptyColor) vertialFallAtY(cell);
        }
    }
}

void CoreData::vertialFallAtY(ChessNode* emptyCell) {
    const GridPoint at = emptyCell->getPoint();
    // The search takes the nearest tile above; if there is none, the cell stays empty and is not
    // reported.
    for (int y = at.y; y < board::kBoardRows; ++y) {
        ChessNode* above = getObject({at.x, y});
        if (checkColor(above->getnColor())) continue;
        emptyCell->swapChessInfo(above);
        pushToVector(emptyCell);
        return;
    }
}

// Going left to right lets a gap travel: if columns 2 and 3 are empty, column 2 takes column 4,
// then column 3 takes column 5, and the emptied source columns are filled in turn as the scan
// reaches them.
void CoreData::horizontalMove() {
    for (int x = 0; x < board::kBoardColumns; ++x) {
        ChessNode* bottom = getObject({x, 0});
        if (bottom->getnColor() == board::kEmptyColor) horizontalMoveAtX(bottom);
    }
}

void CoreData::horizontalMoveAtX(ChessNode* bottomCell) {
    const GridPoint at = bottomCell->getPoint();
    int source = at.x;
    while (source < board::kBoardColumns && checkColor(getObject({source, at.y})->getnColor())) ++source;
    if (source >= board::kBoardColumns) return;
    // The whole source column moves at its old heights. The target column must be entirely empty,
    // otherwise the swap would send its tiles back to the source.
    for (int y = 0; y < board::kBoardRows; ++y) {
        ChessNode* from = getObject({source, y});
        if (checkColor(from->getnColor())) continue;
        ChessNode* to = getObject({at.x, y});
        to->swapChessInfo(from);
        pushToVector(to);
    }
}

bool CoreData::overCheck() {
    // A highlighted group blocks the flood fills, so floods from different cells of one group may
    // differ; only then is every cell measured on its own.
    for (int i = 0; i < board::kCellCount; ++i) {
        if (getObject({i % board::kBoardColumns, i / board::kBoardColumns})->getbSelect())
            return overCheckEachCell();
    }
    bool over = true;
    maxGroupSize_ = 0;
    int cellsWithPartner = 0;
    // Size of the group each cell belongs to, once measured: every group is flooded once, from the
    // neighbour the per-cell check would have flooded first, so the hint comes out the same.
    std::array<int, board::kCellCount> groupSize{};
    for (int y = 0; y < board::kBoardRows; ++y) {
        // Only cells with x + y even: every pair of neighbours holds exactly one of them.
        for (int x = y % 2; x < board::kBoardColumns; x += 2) {
            ChessNode* cell = getObject({x, y});
            const int color = cell->getnColor();
            if (checkColor(color)) continue;
            // This is a reference into groupSize, so the flood below updates it too: starting from
            // a neighbour of the same colour, it reaches back to this cell. In a group of three,
            // size goes from 1 to 3 without being assigned here again.
            int& size = groupSize[static_cast<size_t>(board::cellIndex(x, y))];
            if (size == 0) {
                size = 1;
                for (GridPoint d : kNeighbours) {
                    const GridPoint n = offset({x, y}, d);
                    if (checkOut(n) || getObject(n)->getnColor() != color) continue;
                    checkSelect(n);
                    for (ChessNode* member : working_) {
                        member->setbSelect(false);
                        const GridPoint p = member->getPoint();
                        groupSize[static_cast<size_t>(board::cellIndex(p.x, p.y))] =
                            static_cast<int>(working_.size());
                    }
                    // The strict comparison keeps the first of equally large groups: with sizes 3,
                    // 5, 5 the hint is the second group.
                    if (static_cast<int>(working_.size()) > maxGroupSize_) {
                        maxGroupSize_ = static_cast<int>(working_.size());
                        host_.setCleanTipArray(working_);
                    }
                    working_.clear();
                    // One flood is enough, since the other neighbours of this colour belong to the
                    // same group.
                    break;
                }
            }
            if (size >= 2) {
                over = false;
                ++cellsWithPartner;
            }
        }
    }
    // The count is of examined cells, not of groups. A row of three at x = 1, 2, 3 in row 0 counts
    // once, for x = 2, but the same row at x = 0, 1, 2 counts twice.
    if (cellsWithPartner == 1 && host_.getCurrentStage() == kTutorialStage) {
        host_.createTutorialController(kTutorialStage);
    }
    return over;
}

// Nothing is remembered between cells here, because each flood also clears the flags of the cells
// it gathered and so can open the way for later floods. The order of the calls therefore affects
// the measured sizes.
bool CoreData::overCheckEachCell() {
    bool over = true;
    maxGroupSize_ = 0;
    int cellsWithPartner = 0;
    for (int y = 0; y < board::kBoardRows; ++y) {
        for (int x = y % 2; x < board::kBoardColumns; x += 2) {
            ChessNode* cell = getObject({x, y});
            if (checkColor(cell->getnColor())) continue;
            if (checkOver({x, y}, cell->getnColor())) {
                over = false;
                ++cellsWithPartner;
            }
        }
    }
    if (cellsWithPartner == 1 && host_.getCurrentStage() == kTutorialStage) {
        host_.createTutorialController(kTutorialStage);
    }
    return over;
}

bool CoreData::checkOver(GridPoint point, int color) {
    bool found = false;
    // Every neighbour is measured, even after a partner is found, so the hint sees every group.
    for (GridPoint d : kNeighbours) found = checkOverNext(offset(point, d), color) || found;
    return found;
}

bool CoreData::checkOverNext(GridPoint point, int color) {
    if (checkOut(point)) return false;
    if (getObject(point)->getnColor() != color) return false;
    checkSelect(point);
    // Flags are cleared before the next flood, which would otherwise stop at the cells of this
    // one.
    for (ChessNode* cell : working_) cell->setbSelect(false);
    if (static_cast<int>(working_.size()) > maxGroupSize_) {
        maxGroupSize_ = static_cast<int>(working_.size());
        host_.setCleanTipArray(working_);
    }
    working_.clear();
    return true;
}

// Row 9 runs left to right, row 8 right to left, and so on, ending at (0, 0). Only the colour
// index is emptied; the picture stays on the cell so that the caller can remove it later.
void CoreData::endGameCheck() {
    for (int y = board::kBoardRows - 1; y >= 0; --y) {
        const bool leftToRight = y % 2 == 1;
        for (int i = 0; i < board::kBoardColumns; ++i) {
            const int x = leftToRight ? i : board::kBoardColumns - 1 - i;
            ChessNode* cell = getObject({x, y});
            if (cell->getnColor() == board::kEmptyColor) continue;
            cell->setnColor(board::kEmptyColor);
            pushToVector(cell);
        }
    }
}

void CoreData::rearrangeChess(std::vector<ChessNode*>& output) {
    auto collectOccupied = [this](std::vector<ChessNode*>& into) {
        for (int y = 0; y < board::kBoardRows; ++y) {
            for (int x = 0; x < board::kBoardColumns; ++x) {
                ChessNode* cell = getObject({x, y});
                if (cell->getnColor() != board::kEmptyColor) into.push_back(cell);
            }
        }
    };
    int pass = 0;
    bool gaveUp = false;
    do {
        // Each pass continues from the arrangement the last one left. The limit ends the loop when
        // no pass produces a group, which includes a board with no tiles or just one.
        if (pass == kMaxShufflePasses) {
            gaveUp = true;
            break;
        }
        ++pass;
        working_.clear();
        collectOccupied(working_);
        // An odd tile sits out the pass: 7 cells make 3 pairs and leave one unswapped. With 0 or 1
        // cells the loop does not run, so the modulo below never divides by zero.
        const size_t pairs = working_.size() / 2;
        for (size_t i = 0; i < pairs; ++i) {
            // Pairs the first remaining cell with a uniformly chosen other one.
            const int others = static_cast<int>(working_.size()) - 1;
            const int r = engine::Random::next() % others + 1;
            working_.front()->swapChessInfo(working_[static_cast<size_t>(r)]);
            working_.erase(working_.begin());
            // Erasing the front has shifted the list by one, so the partner chosen at index r is
            // now at r - 1. With r = 3 the second erase is at index 2.
            working_.erase(working_.begin() + (r - 1));
        }
        // The leftover odd cell must go before overCheck, whose floods append to this same list
        // and take its length as the group size.
        working_.clear();
    } while (overCheck());
    working_.clear();
    const size_t first = output.size();
    // The cells are handed over even after giving up, because their tiles have been swapped all
    // the same.
    collectOccupied(output);
    if (gaveUp) {
        engine::log("CoreData: no shuffle of the %d tiles left forms a group after %d passes",
                    static_cast<int>(output.size() - first), kMaxShufflePasses);
    }
}

int CoreData::randomColor() {
    // A draw of 7 gives 7 mod 5 + 1 = 3.
    return engine::Random::next() % board::kTileColorCount + board::kFirstTileColor;
}

bool CoreData::canRecolor(const ChessNode* cell, int color) {
    // The null test comes first so that the later tests can read the cell.
    return cell != nullptr && board::isTileColor(color) && board::isTileColor(cell->getnColor()) &&
           cell->getnColor() != color;
}

std::array<int, board::kCellCount> CoreData::colorIndices() {
    std::array<int, board::kCellCount> colors{};
    for (int y = 0; y < board::kBoardRows; ++y) {
        for (int x = 0; x < board::kBoardColumns; ++x)
            colors[board::cellIndex(x, y)] = getObject({x, y})->getnColor();
    }
    return colors;
}
