/*
 * Creates the picture for a colour index: createChessPicture picks the class, whose create runs
 * the shared template. The index is passed on unchanged and selects the frame, so class and
 * picture agree only if the caller's index fits the class.
 */
#include "board/ChessColors.h"

namespace {

template <class T>
T* createColored(int color) {
    auto* picture = new T();
    picture->setnColor(color);
    if (!picture->initwithFile(color)) {
        delete picture;
        return nullptr;
    }
    // Reached only after a successful load, so the delete above never meets a pooled object. A
    // caller that wants to keep the picture must retain it.
    picture->autorelease();
    return picture;
}

}  // namespace

#define TILEFALL_CHESS_COLOR_IMPL(Name)                                  \
    Name* Name::create(int color) { return createColored<Name>(color); } \
    bool Name::initwithFile(int color) { return ChessFather::initwithFile(frameName(color)); }

TILEFALL_CHESS_COLOR_IMPL(ChessRed)
TILEFALL_CHESS_COLOR_IMPL(ChessGreen)
TILEFALL_CHESS_COLOR_IMPL(ChessBlue)
TILEFALL_CHESS_COLOR_IMPL(ChessYellow)
TILEFALL_CHESS_COLOR_IMPL(ChessPurple)

#undef TILEFALL_CHESS_COLOR_IMPL

ChessFather* createChessPicture(int color) {
    switch (color) {
        case 1:
            return ChessRed::create(color);
        case 2:
            return ChessGreen::create(color);
        case 3:
            return ChessBlue::create(color);
        case 4:
            return ChessYellow::create(color);
        case 5:
            return ChessPurple::create(color);
        default:
            return nullptr;
    }
}
