#pragma once
// One of the 100 fixed places of the board. A cell never moves: falling, closing up and shuffling
// exchange the colour index and the tile picture reference between cells, and the animations then
// carry the pictures to their new cells. The board rules read and write only this data. The cell is
// an invisible node so that a removal sequence can run on it and outlive the picture it removes.
// init() runs once, from create().

#include "board/ChessFather.h"
#include "board/GridPoint.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/scene/Node.h"

class ChessNode : public engine::Node {
  public:
    // Tag of the selection marker on a tile picture.
    static constexpr int kSelectMarkerTag = 111;
    static constexpr const char* kSelectFrame = "unit_select.png";
    static constexpr const char* kRemoveSound = "music/xiaochu.mp3";

    // A new cell has every field zero or empty.
    static ChessNode* create();
    ChessNode() = default;
    bool init() override;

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
    // This cell's centre on screen, with the shared margin.
    engine::Vec2 getPos() const;
    float getPosX() const { return getPos().x; }
    float getPosY() const { return getPos().y; }
    // Move the current tile picture (the cell itself stays where it is).
    void setPos(const engine::Vec2& position);
    void setPosX(float x);
    void setPosY(float y);

    // A tile colour (1..5) is also remembered as nValue, which survives the cell being emptied.
    void setnColor(int color);
    int getnColor() const { return nColor_; }
    int getnValue() const { return nValue_; }

    void setbSelect(bool selected) { bSelect_ = selected; }
    bool getbSelect() const { return bSelect_; }

    // Held, not owned: the tile batch owns the picture as its child. Whoever takes a picture off the
    // batch clears the cell's reference too.
    void setChessImage(ChessFather* image) { chessImage_ = image; }
    ChessFather* getChessImage() const { return chessImage_; }

    // The batch that receives new pictures; owned by the turn driver.
    void setFatherNode(engine::Node* batch) { fatherNode_ = batch; }
    engine::Node* getFatherNode() const { return fatherNode_; }

    // Exchanges picture reference and colour index with the other cell; points and selected
    // flags stay where they are.
    void swapChessInfo(ChessNode* other);

    // Puts a new tile of the colour on the cell, shown at once at full size, replacing any picture
    // the cell had. The cell takes the given point.
    void createChess(int color, GridPoint point);
    // Switches the selection marker on the picture on or off.
    void setStuts(bool selected);
    // Takes the picture off the board; with the effect, a burst and the removal sound go with it.
    // The colour index is left to the caller.
    void removeImage(bool withEffect);

  private:
    ChessFather* chessImage_ = nullptr;
    engine::Node* fatherNode_ = nullptr;
    int nColor_ = 0;
    int nValue_ = 0;
    GridPoint point_;
    bool bSelect_ = false;
};
