#pragma once
// The fixed tiles of the stage-2 lesson: a 5 x 3 blue block cut by column 6, whose cells at rows
// 2..4 are red, yellow and purple, framed below and above by a green tile. The turn driver puts a
// new tile on each listed cell, in list order, over whatever was dealt there.

#include <vector>

#include "board/GridPoint.h"

struct TilePlacement {
    GridPoint point;
    int color = 0;
};

std::vector<TilePlacement> tutorialPairTiles();
