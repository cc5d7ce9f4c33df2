#pragma once
// Grid coordinates of the 10 x 10 board and the colour indices a cell can hold. Column x runs 0..9
// from the left, row y 0..9 from the bottom; the cell of (x, y) is entry x + 10 * y of the cell list.

namespace board {

inline constexpr int kBoardColumns = 10;
inline constexpr int kBoardRows = 10;
inline constexpr int kCellCount = kBoardColumns * kBoardRows;

inline constexpr int kEmptyColor = 0;
inline constexpr int kFirstTileColor = 1;  // red
inline constexpr int kLastTileColor = 5;   // purple
inline constexpr int kTileColorCount = kLastTileColor - kFirstTileColor + 1;
// The shared cell that stands for every point off the board.
inline constexpr int kOutsideColor = -99;
inline constexpr int kOutsideCoordinate = -99;

inline constexpr bool isTileColor(int color) { return color >= kFirstTileColor && color <= kLastTileColor; }
inline constexpr int cellIndex(int x, int y) { return x + kBoardColumns * y; }

}  // namespace board

struct GridPoint {
    int x = 0;
    int y = 0;
    constexpr bool operator==(const GridPoint&) const = default;
};
