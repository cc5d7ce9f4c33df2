#include "board/ChessNode.h"

#include <utility>

ChessNode* ChessNode::create() { return engine::createWithInit<ChessNode>(); }

bool ChessNode::init() { return true; }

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
