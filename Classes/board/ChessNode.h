#pragma once
// One of the 100 fixed places of the board. A cell never moves: falling, closing up and shuffling
// exchange the colour index and the tile picture reference between cells, and the animations then
// carry the pictures to their new cells. The board rules read and write only this data; the
// picture itself is drawn elsewhere and is only referred to here. init() runs once, from create().

#include "board/GridPoint.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

// The sprite that shows a tile; the cell holds it without owning it (the tile batch does).
class ChessFather;

class ChessNode : public engine::Ref {
public:
    // A new cell has every field zero or empty.
    static ChessNode* create();
    ChessNode() = default;
    virtual bool init();

    void setPoint(GridPoint point) { point_ = point; }
    void setPoint(int x, int y) { point_ = {x, y}; }
    GridPoint getPoint() const { return point_; }
    void setPointX(int x) { point_.x = x; }
    int getPointX() const { return point_.x; }
    void setPointY(int y) { point_.y = y; }
    int getPointY() const { return point_.y; }

    // Screen position of the centre of a cell's 64 x 64 square on a board whose left edge lies
    // `margin` design points from the screen's left edge (the shared ipadAdaptation).
    static engine::Vec2 cellCentre(GridPoint point, int margin);

    // A tile colour (1..5) is also remembered as nValue, which survives the cell being emptied.
    void setnColor(int color);
    int getnColor() const { return nColor_; }
    int getnValue() const { return nValue_; }

    void setbSelect(bool selected) { bSelect_ = selected; }
    bool getbSelect() const { return bSelect_; }

    void setChessImage(ChessFather* image) { chessImage_ = image; }
    ChessFather* getChessImage() const { return chessImage_; }

    // Exchanges picture reference and colour index with the other cell; points and selected
    // flags stay where they are.
    void swapChessInfo(ChessNode* other);

private:
    ChessFather* chessImage_ = nullptr;
    int nColor_ = 0;
    int nValue_ = 0;
    GridPoint point_;
    bool bSelect_ = false;
};
