/*
 * Pins down the text form of a saved board: split turns text into integers, encodeChessData writes
 * the cells and decodeChessData reads them back, even from damaged text. Whole boards must decode
 * without logging, while a damaged text must log exactly one line, so the log is captured next to
 * the result.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <climits>
#include <string>
#include <vector>

#include "board/BoardSave.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"

namespace {

// Collects the log lines written while it lives.
class LogCapture {
public:
    // setLogSink hands back the sink it replaces. The new sink points at this object, so the
    // destructor restores the old one before lines is destroyed; lines is also declared first, so
    // that it exists when the sink goes in.
    LogCapture() : previous_(engine::setLogSink([this](const std::string& l) { lines.push_back(l); })) {}
    ~LogCapture() { engine::setLogSink(previous_); }
    std::vector<std::string> lines;

private:
    engine::LogSink previous_;
};

std::string repeat(const std::string& piece, int times) {
    std::string s;
    for (int i = 0; i < times; ++i) s += piece;
    return s;
}

}  // namespace

TEST(Split, ReadsPiecesLikeTheCDecimalConversion) {
    struct Case {
        const char* text;
        const char* separator;
        std::vector<int> values;
    };
    // An empty piece reads as 0 and a trailing separator leaves one more empty piece, so "1,,3,"
    // gives 1, 0, 3, 0. Values beyond int are held to its limits, and an empty separator leaves
    // the text in one piece.
    const Case cases[] = {
        {"1,2,3", ",", {1, 2, 3}},
        {"1,,3,", ",", {1, 0, 3, 0}},
        {"", ",", {0}},
        {" 7x,-2,+4", ",", {7, -2, 4}},
        {"abc,5", ",", {0, 5}},
        {"99999999999,-99999999999", ",", {INT_MAX, INT_MIN}},
        {"1ab22ab", "ab", {1, 22, 0}},
        {"12", "", {12}},
    };
    for (const Case& c : cases) EXPECT_EQ(split(c.text, c.separator), c.values) << '"' << c.text << '"';
}

TEST(ChessData, EncodesEveryCellBottomRowFirst) {
    BoardColors colors{};
    EXPECT_EQ(encodeChessData(colors), repeat("0,", 100));
    colors[0] = 1;
    colors[2] = 3;
    colors[99] = 5;
    const std::string text = encodeChessData(colors);
    EXPECT_EQ(text.substr(0, 6), "1,0,3,");
    EXPECT_EQ(text.substr(text.size() - 4), "0,5,");
}

TEST(ChessData, RoundTripsAnyBoardWithoutLogging) {
    LogCapture log;
    engine::Random::seed(9);
    for (int board = 0; board < 20; ++board) {
        BoardColors colors{};
        for (int& c : colors) c = engine::Random::below(6);
        EXPECT_EQ(decodeChessData(encodeChessData(colors)), colors);
    }
    BoardColors empty{};
    EXPECT_EQ(decodeChessData(repeat("0,", 100)), empty);
    EXPECT_TRUE(log.lines.empty());
}

// A damaged store must give a whole board of colour indices: whatever is missing or no colour
// becomes an empty cell, and the log says what was wrong.
TEST(ChessData, DamagedStoreLeavesCellsEmptyAndSaysSo) {
    struct Case {
        const char* name;
        std::string text;
        std::vector<int> firstCells;
        int laterCells;
        const char* logged;
    };
    // The comma after the last entry starts no further one: 130 times "2," counts as 130 entries.
    // The out-of-range text has 5 + 95 = 100 entries, so its length is right and its log line is
    // about the values: 9 and -1 become 0 while the 2 after them stays.
    const Case cases[] = {
        {"absent", "", {}, 0, "0 entries"},
        {"truncated", "1,2,3", {1, 2, 3}, 0, "3 entries"},
        {"cut inside an entry", repeat("4,", 60) + "4", std::vector<int>(61, 4), 0, "61 entries"},
        {"values out of range", "9,-1,2,x,," + repeat("1,", 95), {0, 0, 2, 0, 0}, 1, "no colour index"},
        {"too many entries", repeat("2,", 130), {}, 2, "130 entries"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        BoardColors expected;
        expected.fill(c.laterCells);
        std::copy(c.firstCells.begin(), c.firstCells.end(), expected.begin());
        LogCapture log;
        EXPECT_EQ(decodeChessData(c.text), expected);
        ASSERT_EQ(log.lines.size(), 1u);
        EXPECT_NE(log.lines[0].find(c.logged), std::string::npos) << log.lines[0];
    }
}
