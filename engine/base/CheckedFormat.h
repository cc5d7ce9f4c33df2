#pragma once
// printf-style formatting for texts that come from data files (language files above all). A translator's
// typo must never reach vsnprintf with the wrong arguments, so the text's conversions are parsed first
// and checked against the arguments actually passed, in count and kind; a mismatch is refused and
// logged, and the caller shows something safe instead (the game shows the key).

#include <initializer_list>
#include <optional>
#include <string>
#include <string_view>

namespace engine {

// One argument of formatChecked: a whole number, a floating-point number or a string. Built implicitly
// from the usual C++ types, so calls read like printf: formatChecked(text, {tiles, points}).
class FormatArg {
  public:
    enum class Kind { Integer, Real, String };

    FormatArg(int v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(long v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(long long v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(unsigned v) : kind_(Kind::Integer), integer_(v) {}
    FormatArg(unsigned long v) : kind_(Kind::Integer), integer_(static_cast<long long>(v)) {}
    FormatArg(unsigned long long v) : kind_(Kind::Integer), integer_(static_cast<long long>(v)) {}
    FormatArg(double v) : kind_(Kind::Real), real_(v) {}
    FormatArg(float v) : kind_(Kind::Real), real_(v) {}
    // The viewed text must outlive the call; temporaries in the argument list do.
    FormatArg(const char* v) : kind_(Kind::String), string_(v ? v : "") {}
    FormatArg(std::string_view v) : kind_(Kind::String), string_(v) {}
    FormatArg(const std::string& v) : kind_(Kind::String), string_(v) {}

    Kind kind() const { return kind_; }
    long long integer() const { return integer_; }
    double real() const { return real_; }
    std::string_view string() const { return string_; }

  private:
    Kind kind_;
    long long integer_ = 0;
    double real_ = 0.0;
    std::string_view string_;
};

// Largest field width or precision accepted; anything above is a broken text, not a layout choice.
inline constexpr int kMaxFormatField = 512;

// The kinds of the conversions in `format`, one letter per argument it consumes, in order: 'i' for
// d i u o x X c, 'f' for f F e E g G a A, 's' for s ("%%" consumes nothing). nullopt when the text is
// malformed or uses a conversion we never allow (%n, %p, '*' widths, positional "%1$d", a trailing
// '%', an unknown conversion, a width or precision above kMaxFormatField). `why`, when given, receives
// the reason.
std::optional<std::string> formatSignature(std::string_view format, std::string* why = nullptr);

// Formats `format` with `args` when its signature matches the arguments exactly ('i' takes an Integer,
// 'f' a Real, 's' a String). Otherwise logs "format: <reason>: <text>", sets *ok to false and returns
// an empty string.
std::string formatChecked(std::string_view format, std::initializer_list<FormatArg> args, bool* ok = nullptr);

}  // namespace engine
