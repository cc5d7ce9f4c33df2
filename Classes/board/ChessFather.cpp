/*
 * Builds a tile picture from an atlas frame and remembers the name, even if loading fails.
 */
#include "board/ChessFather.h"

std::string ChessFather::frameName(int color) { return "unit_" + std::to_string(color) + ".png"; }

bool ChessFather::initwithFile(const std::string& name) {
    chessName_ = name;
    if (name.empty()) return engine::Sprite::init();
    return initWithSpriteFrameName(name);
}
