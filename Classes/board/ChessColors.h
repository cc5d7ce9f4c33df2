#pragma once
// The five tile colours. They behave alike: the picture is the atlas frame "unit_<colour>.png", so
// it depends only on the colour index handed to create(). Kept as five classes because the board
// names the colours by class.

#include "board/ChessFather.h"

// Shared by the colour classes: sets the colour index, then initialises from its frame.
#define TILEFALL_CHESS_COLOR_CLASS(Name)      \
    class Name : public ChessFather {         \
      public:                                 \
        static Name* create(int color);       \
        using ChessFather::initwithFile;      \
        virtual bool initwithFile(int color); \
    };

TILEFALL_CHESS_COLOR_CLASS(ChessRed)
TILEFALL_CHESS_COLOR_CLASS(ChessGreen)
TILEFALL_CHESS_COLOR_CLASS(ChessBlue)
TILEFALL_CHESS_COLOR_CLASS(ChessYellow)
TILEFALL_CHESS_COLOR_CLASS(ChessPurple)

#undef TILEFALL_CHESS_COLOR_CLASS

// The picture of the colour class for a colour index 1..5; nullptr for any other index or when the
// frame is missing.
ChessFather* createChessPicture(int color);
