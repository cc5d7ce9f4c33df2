/*
 * Runs a printf-style formatter that compares each conversion in a text with the kind of argument
 * supplied before it formats anything. Matching texts must come out as printf would write them;
 * others must give an empty string, a false flag and one log line. A second function reduces a
 * text to a signature of argument kinds, or refuses it with a reason. Most tests walk through
 * tables of texts, and the last one tries every byte value.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/base/CheckedFormat.h"
#include "engine/base/Log.h"

using namespace engine;

namespace {

// Captures the log for one test and restores the previous sink afterwards.
class LogCapture {
  public:
    // The sink captures `this`, so the object must stay where it is until the destructor restores
    // the previous sink.
    LogCapture() {
        previous_ = setLogSink([this](const std::string& line) { lines.push_back(line); });
    }
    ~LogCapture() { setLogSink(previous_); }
    std::vector<std::string> lines;

  private:
    LogSink previous_;
};

}  // namespace

TEST(CheckedFormat, FormatsMatchingTextsLikePrintf) {
    struct Case {
        const char* format;
        std::initializer_list<FormatArg> args;
        const char* expected;
    };
    // Declared before the table so that it outlives it: an argument may refer to this text instead
    // of holding a copy.
    const std::string name = "Ann";
    // Length modifiers need no matching C type: `%hd` takes a plain int and `%zu` an unsigned.
    // Strings may be std::string, a literal or a string_view. Precision cuts and width pads, so
    // `%.2s` of "abc" gives "ab" and `%6s` of "xy" gets four leading spaces.
    const Case cases[] = {
        {"no conversions", {}, "no conversions"},
        {"%d tiles, %d points", {12, 720}, "12 tiles, 720 points"},
        {"You beat %.1f%% of players", {2.5}, "You beat 2.5% of players"},
        {"%%d stays literal", {}, "%d stays literal"},
        {"[%5d|%-4d|%05d|%+d]", {42, 7, -3, 9}, "[   42|7   |-0003|+9]"},
        {"%ld %lld %hd %zu", {1L, 2LL, 3, 4u}, "1 2 3 4"},
        {"%x %X %o %u", {255, 255, 8, 10}, "ff FF 10 10"},
        {"%#x %c%c", {255, 'o', 'k'}, "0xff ok"},
        {"%.2f %e %g", {3.14159, 1500.0, 0.5}, "3.14 1.500000e+03 0.5"},
        {"%Lf", {1.0f}, "1.000000"},
        {"hi %s, %.2s|%6s", {name, "abc", std::string_view("xy")}, "hi Ann, ab|    xy"},
        {"第%d关", {3}, "第3关"},
        {"", {}, ""},
    };
    for (const Case& c : cases) {
        // Starts at the opposite of the expected value, so a formatter that never sets the flag is
        // caught.
        bool ok = false;
        EXPECT_EQ(formatChecked(c.format, c.args, &ok), c.expected) << c.format;
        EXPECT_TRUE(ok) << c.format;
    }
}

// Whatever a language file holds, the formatter answers "" and logs instead of reaching printf with the
// wrong arguments.
TEST(CheckedFormat, RefusesMismatchedOrHostileTextsAndLogsThem) {
    struct Case {
        const char* format;
        std::initializer_list<FormatArg> args;
    };
    const Case cases[] = {
        {"%d tiles", {}},                   // too few arguments
        {"%d", {1, 2}},                     // too many
        {"plain", {5}},                     // argument without conversion
        {"%d", {1.5}},                      // real for an integer
        {"%f", {3}},                        // integer for a real
        {"%s", {7}},                        // integer for a string
        {"%d", {"12"}},                     // string for an integer
        {"%d points, %d tiles", {1, 2.0}},  // second of two wrong
        {"%s%s%s", {"a"}},
        {"%n", {}},
        {"%d%n", {1}},
        {"%p", {1}},
        {"%999999d", {1}},
        {"%.999999f", {1.0}},
        {"%99999999999999999999d", {1}},
        {"%*d", {5, 1}},
        {"%.*f", {2, 1.0}},
        {"%1$d", {1}},
        {"trailing %", {}},
        {"%", {}},
        {"%l", {1}},
        {"%y", {1}},
        {"%5%", {}},
        {"%#d", {1}},  // flags C leaves undefined for the conversion
        {"%0s", {"a"}},
        {"%.3c", {'a'}},
    };
    for (const Case& c : cases) {
        // A new capture for each case lets the exact count of one line hold, whatever earlier
        // cases logged.
        LogCapture log;
        bool ok = true;
        EXPECT_EQ(formatChecked(c.format, c.args, &ok), "") << c.format;
        EXPECT_FALSE(ok) << c.format;
        // ASSERT, because the next checks read the first line and there must be one.
        ASSERT_EQ(log.lines.size(), 1u) << c.format;
        // rfind with position 0 can only match at the start, so this tests the prefix.
        EXPECT_EQ(log.lines[0].rfind("format: ", 0), 0u) << log.lines[0];
        EXPECT_NE(log.lines[0].find(c.format), std::string::npos) << log.lines[0];
    }
}

TEST(CheckedFormat, SignatureListsArgumentKindsInOrder) {
    // In a signature `i` stands for integers and characters, `f` for reals and `s` for strings.
    // Flags, width and length leave no trace, so "%s: %05.1f (%c)" gives "sfi".
    struct Case {
        const char* format;
        const char* signature;  // nullptr: refused
    };
    const Case cases[] = {
        {"%d tiles, %d points", "ii"}, {"%.1f%%", "f"}, {"%s: %05.1f (%c)", "sfi"}, {"100%% sure", ""},
        {"%lu %hhx %Lg", "iif"},       {"%n", nullptr}, {"50%", nullptr},           {"%-*d", nullptr},
    };
    for (const Case& c : cases) {
        std::string why;
        const auto signature = formatSignature(c.format, &why);
        // An empty signature is a valid answer for a text without arguments, as in "100%% sure".
        // Only a missing value means refusal, and then a reason must be given.
        if (c.signature) {
            ASSERT_TRUE(signature.has_value()) << c.format << ": " << why;
            EXPECT_EQ(*signature, c.signature) << c.format;
        } else {
            EXPECT_FALSE(signature.has_value()) << c.format;
            EXPECT_FALSE(why.empty()) << c.format;
        }
    }
}

TEST(CheckedFormat, WideFieldsWithinTheLimitAreFormattedWhole) {
    const std::string out = formatChecked("%512d|%.512f", {1, 0.5});
    // 512 characters for the padded integer, 1 for the bar, 2 for "0." and 512 decimals: 1027 in
    // all.
    EXPECT_EQ(out.size(), 512u + 1u + 2u + 512u);
    // The 1 is the last character of its field, at index 511, and the bar follows at 512. Nine
    // characters from 504 are therefore seven spaces, the digit and the bar.
    EXPECT_EQ(out.substr(504, 9), "       1|");
}

// Every single byte after a '%' is either a known conversion or refused; literal bytes (UTF-8 pieces,
// control characters, NUL) pass through untouched.
TEST(CheckedFormat, EveryByteIsAConversionARefusalOrALiteral) {
    LogCapture quiet;
    const std::string known = "diouxXcfFeEgGaAs";
    for (int i = 0; i < 256; ++i) {
        const char byte = static_cast<char>(i);
        // Built with a count, because a NUL byte would end a C string and give an empty text.
        const std::string one(1, byte);
        const auto signature = formatSignature("%" + one);
        // std::string::find does not match a terminator, so NUL counts as unknown here; strchr
        // would have found it. Flags and digits are refused as well, since alone after '%' they
        // leave the conversion unfinished.
        if (byte == '%' || known.find(byte) != std::string::npos) {
            EXPECT_TRUE(signature.has_value()) << i;
        } else {
            EXPECT_FALSE(signature.has_value()) << i;
        }
        // Placed around "%d" this byte would form "%%d%", a literal percent sign followed by an
        // unfinished conversion.
        if (byte == '%') continue;
        bool ok = false;
        // The byte is literal on both sides, even when it is a conversion letter: for i = 100,
        // "d%dd" becomes "d100d".
        EXPECT_EQ(formatChecked(one + "%d" + one, {i}, &ok), one + std::to_string(i) + one) << i;
        EXPECT_TRUE(ok);
    }
}
