/*
 * Turns a board of colour indices into comma-ended text and back, keeping no state between calls.
 * Both readers cut the text with splitPieces and judge the pieces with isColorEntry, but they
 * treat damage differently: decodeChessData keeps what it can and leaves the rest empty, while
 * readChessData refuses the whole text. The general split goes through toInt instead and accepts
 * any number.
 */
#include "board/BoardSave.h"

#include <climits>

#include "engine/base/Log.h"

namespace {

constexpr const char* kEntrySeparator = ",";

std::vector<std::string> splitPieces(const std::string& text, const std::string& separator) {
    std::vector<std::string> pieces;
    // An empty separator would match at the same place for ever, because the search start would
    // not advance.
    if (separator.empty()) {
        pieces.push_back(text);
        return pieces;
    }
    // The added separator closes the last piece, so the loop needs no special case: "3,1" gives 3
    // and 1, "3,1," gives 3, 1 and an empty piece.
    const std::string all = text + separator;
    size_t from = 0;
    for (size_t at = all.find(separator); at != std::string::npos; at = all.find(separator, from)) {
        pieces.push_back(all.substr(from, at - from));
        from = at + separator.size();
    }
    return pieces;
}

bool isBlank(char c) { return c == ' ' || c == '\t' || c == '\n' || c == '\v' || c == '\f' || c == '\r'; }

int toInt(const std::string& piece) {
    size_t i = 0;
    while (i < piece.size() && isBlank(piece[i])) ++i;
    bool negative = false;
    // The sign is stepped over whether it is plus or minus; reading then stops at the first
    // non-digit, so " -12x" gives -12.
    if (i < piece.size() && (piece[i] == '+' || piece[i] == '-')) negative = piece[i++] == '-';
    long long value = 0;
    for (; i < piece.size() && piece[i] >= '0' && piece[i] <= '9'; ++i) {
        value = value * 10 + (piece[i] - '0');
        // Capping inside the loop keeps a long run of digits from overflowing. The cap is one
        // above INT_MAX so that -2147483648 still comes out exactly, while the positive 2147483648
        // is lowered to INT_MAX below.
        if (value > static_cast<long long>(INT_MAX) + 1) value = static_cast<long long>(INT_MAX) + 1;
    }
    if (negative) value = -value;
    if (value > INT_MAX) value = INT_MAX;
    return static_cast<int>(value);
}

// Only what encodeChessData writes is a colour: one digit 0..5.
bool isColorEntry(const std::string& piece) {
    return piece.size() == 1 && piece[0] >= '0' && piece[0] <= '5';
}

}  // namespace

std::vector<int> split(const std::string& text, const std::string& separator) {
    std::vector<int> values;
    for (const std::string& piece : splitPieces(text, separator)) values.push_back(toInt(piece));
    return values;
}

std::string encodeChessData(const BoardColors& colors) {
    std::string text;
    text.reserve(colors.size() * 2);
    for (int color : colors) {
        text += std::to_string(color);
        text += kEntrySeparator;
    }
    return text;
}

BoardColors decodeChessData(const std::string& text) {
    // Starts with 0 in each cell, which is what a missing or bad entry keeps.
    BoardColors colors{};
    std::vector<std::string> pieces = splitPieces(text, kEntrySeparator);
    // The separator after the last entry leaves an empty piece that is no entry.
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    const int entries = static_cast<int>(pieces.size());
    if (entries != board::kCellCount) {
        engine::log(
            "chessdata: the stored board has %d entries instead of %d; %s", entries, board::kCellCount,
            entries < board::kCellCount ? "the missing cells are left empty" : "the extra ones are ignored");
    }
    int bad = 0;
    int firstBad = -1;
    for (int i = 0; i < entries && i < board::kCellCount; ++i) {
        const std::string& piece = pieces[static_cast<size_t>(i)];
        if (isColorEntry(piece)) {
            colors[static_cast<size_t>(i)] = piece[0] - '0';
        } else {
            if (bad++ == 0) firstBad = i;
        }
    }
    if (bad > 0) {
        constexpr size_t kShownChars = 16;
        const std::string shown = pieces[static_cast<size_t>(firstBad)].substr(0, kShownChars);
        engine::log(
            "chessdata: %d stored entries are no colour index 0..5 (the first is entry %d, \"%s\"); "
            "those cells are left empty",
            bad, firstBad, shown.c_str());
    }
    return colors;
}

std::optional<BoardColors> readChessData(const std::string& text) {
    std::vector<std::string> pieces = splitPieces(text, kEntrySeparator);
    if (!pieces.empty() && pieces.back().empty()) pieces.pop_back();
    // Tested before the count so that an absent board gets its own message instead of being
    // reported as 0 entries.
    if (text.empty()) {
        engine::log("chessdata: no board is stored");
        return std::nullopt;
    }
    // An exact count also keeps the index i below within colors.
    if (pieces.size() != static_cast<size_t>(board::kCellCount)) {
        engine::log("chessdata: the stored board has %zu entries instead of %d and cannot be used",
                    pieces.size(), board::kCellCount);
        return std::nullopt;
    }
    BoardColors colors{};
    int tiles = 0;
    for (size_t i = 0; i < pieces.size(); ++i) {
        if (!isColorEntry(pieces[i])) {
            constexpr size_t kShownChars = 16;
            engine::log(
                "chessdata: stored entry %zu (\"%s\") is no colour index 0..5; the board cannot be used", i,
                pieces[i].substr(0, kShownChars).c_str());
            return std::nullopt;
        }
        colors[i] = pieces[i][0] - '0';
        // Adds 1 for a tile and 0 for an empty cell.
        tiles += colors[i] != 0;
    }
    if (tiles == 0) {
        engine::log("chessdata: the stored board holds no tile and cannot be used");
        return std::nullopt;
    }
    return colors;
}
