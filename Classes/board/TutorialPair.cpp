/*
 * Builds the lesson's tile list with the blue block first and the column tiles after it, an order
 * that lets the later entry win where both name the same cell.
 */
#include "board/TutorialPair.h"

namespace {

constexpr int kRed = 1, kGreen = 2, kBlue = 3, kYellow = 4, kPurple = 5;

}  // namespace

std::vector<TilePlacement> tutorialPairTiles() {
    std::vector<TilePlacement> tiles;
    for (int y = 2; y <= 4; ++y) {
        for (int x = 4; x <= 8; ++x) tiles.push_back({{x, y}, kBlue});
    }
    const int column = 6;
    // Rows 2 to 4 repeat blue points, so the 20 entries cover 17 cells.
    for (const TilePlacement& t : {TilePlacement{{column, 1}, kGreen}, TilePlacement{{column, 2}, kRed},
                                   TilePlacement{{column, 3}, kYellow}, TilePlacement{{column, 4}, kPurple},
                                   TilePlacement{{column, 5}, kGreen}}) {
        tiles.push_back(t);
    }
    return tiles;
}
