#include <gtest/gtest.h>

#include <cmath>
#include <optional>

#include "engine/base/ParseNumber.h"

namespace engine {
namespace {

// The readers of data files take a number only when the whole text is one, in any locale.
TEST(ParseNumber, WholeTextDecimalNumbersOnly) {
    struct Case {
        const char* text;
        std::optional<double> want;
    };
    const Case cases[] = {
        {"1.5", 1.5}, {"-2e3", -2000}, {".5", 0.5}, {"7", 7},     {"1e999", {}}, {"-1e999", {}}, {"", {}},
        {"-", {}},    {" 1", {}},      {"+1", {}},  {"0x10", {}}, {"1.5x", {}},  {"1,5", {}},
    };
    for (const Case& c : cases) EXPECT_EQ(parseDouble(c.text), c.want) << c.text;
    EXPECT_TRUE(std::isinf(*parseDouble("inf")));
    EXPECT_TRUE(std::isnan(*parseDouble("nan")));
}

TEST(ParseNumber, CheckedIntTruncatesOnlyWhatFits) {
    EXPECT_EQ(checkedInt(2147483647.9), 2147483647);
    EXPECT_EQ(checkedInt(-2147483648.5), -2147483647 - 1);
    EXPECT_EQ(checkedInt(-3.7), -3);
    for (double bad : {2147483648.0, -2147483649.0, 1e99, -1e99, double(NAN), double(INFINITY)})
        EXPECT_EQ(checkedInt(bad), std::nullopt) << bad;
}

// Server text read as atoi reads it, but clamped where atoi would overflow.
TEST(ParseNumber, AtoiSaturatedReadsALeadingNumberAndClamps) {
    struct Case {
        const char* text;
        int want;
    };
    const Case cases[] = {
        {"199", 199},
        {"1abc", 1},
        {"  -42x", -42},
        {"\t\n+7", 7},
        {"abc", 0},
        {"", 0},
        {"- 1", 0},
        {"2147483647", 2147483647},
        {"-2147483648", -2147483647 - 1},
        {"2147483648", 2147483647},
        {"99999999999999999999", 2147483647},
        {"-99999999999999999999", -2147483647 - 1},
    };
    for (const Case& c : cases) EXPECT_EQ(atoiSaturated(c.text), c.want) << c.text;
}

}  // namespace
}  // namespace engine
