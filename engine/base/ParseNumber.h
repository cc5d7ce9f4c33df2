#pragma once
// Number parsing and conversion for readers of outside text (fonts, property lists, scripts, the
// store): whole-string, locale-independent, and never an out-of-range float-to-integer cast.

#include <optional>
#include <string_view>

namespace engine {

// The whole of `text` as a decimal or exponent floating-point number ("1.5", "-2e3", "inf", "nan").
// No leading blanks, '+' or hexadecimal; a value beyond double's range is refused.
std::optional<double> parseDouble(std::string_view text);

// `d` truncated to an int when it is finite and fits, else nothing.
std::optional<int> checkedInt(double d);

// atoi's reading of server text: leading blanks, an optional sign, then decimal digits up to the
// first other character; 0 when there are none. A value beyond int's range is clamped to it instead
// of overflowing.
int atoiSaturated(std::string_view text);

}  // namespace engine
