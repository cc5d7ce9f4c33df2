/*
 * Keeps one board cell's colour index and its tile picture in step. Colours arrive through
 * setnColor, swapChessInfo or createChess, while pictures are created here, handed between cells
 * by pointer and moved separately, so after a swap a picture still stands at its old place until
 * setPos is called. Methods that touch the picture do nothing when the cell has none.
 */
#include "board/ChessNode.h"

#include <utility>

#include "APLib/APSound.h"
#include "board/BoardGeometry.h"
#include "board/ChessColors.h"
#include "board/ChessCore.h"
#include "engine/base/Log.h"
#include "engine/sprite/Sprite.h"

ChessNode* ChessNode::create() { return engine::createWithInit<ChessNode>(); }

bool ChessNode::init() { return engine::Node::init(); }

engine::Vec2 ChessNode::cellCentre(GridPoint point, int margin) {
    constexpr float kCellSize = 64;
    constexpr float kBoardBottom = 100;
    // With margin 0, cell (0, 0) is centred at (32, 132) and cell (9, 9) at (608, 708).
    return {static_cast<float>(margin) + (static_cast<float>(point.x) + 0.5f) * kCellSize,
            (static_cast<float>(point.y) + 0.5f) * kCellSize + kBoardBottom};
}

engine::Vec2 ChessNode::getPos() const { return cellCentre(point_, board::boardMargin()); }

void ChessNode::setPos(const engine::Vec2& position) {
    if (chessImage_) chessImage_->setPosition(position);
}

void ChessNode::setPosX(float x) {
    if (chessImage_) chessImage_->setPosition(x, chessImage_->getPosition().y);
}

void ChessNode::setPosY(float y) {
    if (chessImage_) chessImage_->setPosition(chessImage_->getPosition().x, y);
}

void ChessNode::setnColor(int color) {
    nColor_ = color;
    if (board::isTileColor(color)) nValue_ = color;
}

void ChessNode::swapChessInfo(ChessNode* other) {
    if (other == nullptr || other == this) return;
    std::swap(chessImage_, other->chessImage_);
    // Going through setnColor keeps nValue_ right: when an empty cell swaps with a cell of colour
    // 3, both end with nValue_ 3, though only the first still shows a tile.
    const int mine = nColor_;
    setnColor(other->nColor_);
    other->setnColor(mine);
}

void ChessNode::createChess(int color, GridPoint point) {
    // The old picture must leave its parent before the pointer is overwritten, or it would stay on
    // screen with no cell referring to it.
    if (chessImage_) {
        chessImage_->removeFromParentAndCleanup(true);
        chessImage_ = nullptr;
    }
    nColor_ = color;
    nValue_ = color;
    point_ = point;
    if (color < board::kEmptyColor || color > board::kLastTileColor) engine::logError("Error::不存在这个color");

    ChessFather* picture = createChessPicture(color);
    if (picture == nullptr) return;
    picture->setPosition(getPos());
    picture->setnX(point.x);
    picture->setnY(point.y);
    picture->setnColor(color);
    if (fatherNode_ != nullptr) fatherNode_->addChild(picture);
    chessImage_ = picture;
}

void ChessNode::setStuts(bool selected) {
    if (!chessImage_) return;
    if (selected) {
        engine::Sprite* marker = engine::Sprite::createWithSpriteFrameName(kSelectFrame);
        if (marker == nullptr) return;
        const engine::Size size = chessImage_->getContentSize();
        // The marker is a child of the picture, so its position counts from the picture's own
        // corner and it travels with the picture.
        marker->setPosition(size.width / 2, size.height / 2);
        chessImage_->addChild(marker, 1, kSelectMarkerTag);
    } else {
        chessImage_->removeChildByTag(kSelectMarkerTag, true);
    }
}

void ChessNode::removeImage(bool withEffect) {
    if (!chessImage_) return;
    if (withEffect) {
        APSound::getInstance()->playEffect(kRemoveSound);
        // Position and colour are read from the picture, before it is removed, because the cell's
        // own colour index may already be empty by then, as after endGameCheck.
        if (ChessCore* core = ChessCore::getInstance(); core && core->effects())
            core->effects()->particleRemove(chessImage_->getPosition(), chessImage_->getnColor());
    }
    chessImage_->removeFromParentAndCleanup(true);
    chessImage_ = nullptr;
}
