#pragma once
// The rule engine of the board: whether a point is on the board, the group of equal tiles around a
// point, gravity, closing of emptied columns, whether a move is left (and which group to hint),
// the leftover tiles at the end of a stage, and the shuffle. It owns no cells; it moves colour
// indices and picture references between the host's cells and reports results through the host's
// image and clean-tip lists. Every scan and flood-fill order below is part of the game: removal
// order, hint, leftover order and the stage-3 lesson depend on them.

#include <array>
#include <vector>

#include "board/GridPoint.h"

class ChessNode;
class CoreDataHost;

class CoreData {
public:
    // A shuffle gives up after this many passes without a group; only a board on which no group
    // can ever be formed gets that far.
    static constexpr int kMaxShufflePasses = 1000;

    explicit CoreData(CoreDataHost& host);
    CoreData(const CoreData&) = delete;
    CoreData& operator=(const CoreData&) = delete;

    ChessNode* getObject(GridPoint point);
    void pushToVector(ChessNode* cell);
    // True when the point lies off the board.
    static bool checkOut(GridPoint point);
    // True when the colour index is not a tile colour.
    static bool checkColor(int color);

    // Depth-first flood fill into the working list: the start cell first, then up, down, left,
    // right from every cell reached.
    void checkSelect(GridPoint point);
    void checkNext(GridPoint point, int color);

    // Selects the group under a tap: a group of two or more gets its markers and enters the image
    // list with its cells still flagged as selected; a lone tile ends unselected.
    void checkToClean(GridPoint point);

    // Lets every column fall towards row 0; the image list receives each cell that got a tile.
    void vertialFall();
    void vertialFallAtY(ChessNode* emptyCell);

    // Closes emptied columns towards column 0 (gravity must have run); the image list receives each
    // cell that got a tile, column by column, bottom to top.
    void horizontalMove();
    void horizontalMoveAtX(ChessNode* bottomCell);

    // True when no group of two or more is left. Otherwise renews the hint with the first largest
    // group in scan order, and opens the stage-3 lesson when only one examined cell has a partner.
    bool overCheck();
    bool checkOver(GridPoint point, int color);
    bool checkOverNext(GridPoint point, int color);

    // Empties every occupied cell into the image list, snaking down from the top row.
    void endGameCheck();

    // Shuffles the tiles among the occupied cells until a group exists, then appends the occupied
    // cells to the output list in scan order. Draws from engine::Random.
    void rearrangeChess(std::vector<ChessNode*>& output);

    // Size of the largest group met by the last move check.
    int getMaxGroupSize() const { return maxGroupSize_; }

    // A colour index for dealing: R mod 5 + 1 from engine::Random.
    static int randomColor();
    // True when the magic prop would change the cell: it holds a tile of another colour than the
    // chosen tile colour.
    static bool canRecolor(const ChessNode* cell, int color);
    // The colour index of every cell, entry x + 10 * y.
    std::array<int, board::kCellCount> colorIndices();

private:
    // The move check measuring every examined cell's neighbours by their own flood fills.
    bool overCheckEachCell();

    CoreDataHost& host_;
    std::vector<ChessNode*> working_;
    int maxGroupSize_ = 0;
};
