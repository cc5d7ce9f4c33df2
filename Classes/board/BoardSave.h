#pragma once
// The saved board under "chessdata": one "%d," entry per cell, cell (x, y) at entry y * 10 + x,
// 0 for empty and 1..5 for a tile colour. Writing and reading the store is the turn driver's; these
// functions only turn colour indices into that text and back.

#include <array>
#include <optional>
#include <string>
#include <vector>

#include "board/GridPoint.h"

inline constexpr const char* kChessDataKey = "chessdata";

using BoardColors = std::array<int, board::kCellCount>;

// Splits the text at every separator and reads each piece as a decimal integer the way the C
// library does (leading blanks and sign, then digits; an empty or non-numeric piece gives 0), but
// saturating instead of overflowing. A text that ends in the separator yields one extra 0.
std::vector<int> split(const std::string& text, const std::string& separator);

std::string encodeChessData(const BoardColors& colors);

// Always 100 colour indices in 0..5. A stored text that is short, truncated or holds anything but a
// colour index leaves those cells empty and says so in the log.
BoardColors decodeChessData(const std::string& text);

// The stored board for a continued game: only a text of exactly 100 colour indices with at least one
// tile is a board; anything else (absent, cut short, garbage, no tile at all) is nothing, said in the
// log, so the caller deals afresh instead of paying the bonus for an empty board.
std::optional<BoardColors> readChessData(const std::string& text);
