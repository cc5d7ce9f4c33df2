#include "board/ChessNode.h"

#include <utility>

ChessNode* ChessNode::create() { return engine::createWithInit<ChessNode>(); }

bool ChessNode::init() { return true; }

engine::Vec2 ChessNode::cellCentre(GridPoint point, int margin) {
    constexpr float kCellSize = 64;
    constexpr float kBoardBottom = 100;
    return {static_cast<float>(margin) + (static_cast<float>(point.x) + 0.5f) * kCellSize,
            (static_cast<float>(point.y) + 0.5f) * kCellSize + kBoardBottom};
}

void ChessNode::setnColor(int color) {
    nColor_ = color;
    if (board::isTileColor(color)) nValue_ = color;
}

void ChessNode::swapChessInfo(ChessNode* other) {
    if (other == nullptr || other == this) return;
    std::swap(chessImage_, other->chessImage_);
    const int mine = nColor_;
    setnColor(other->nColor_);
    other->setnColor(mine);
}
