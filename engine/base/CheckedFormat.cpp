/*
 * Splits a format text into conversions, compares their kinds with those of the arguments, and
 * only then prints. Each conversion becomes a small directive rebuilt from its parsed parts and
 * goes to snprintf alone with one argument, so the original text itself never reaches printf.
 * formatSignature and formatChecked share the same parser and therefore accept the same texts. A
 * refused text yields an empty string and a log line.
 */
#include "engine/base/CheckedFormat.h"

#include <cstdio>
#include <vector>

#include "engine/base/Log.h"

namespace engine {
namespace {

// One parsed conversion; literal text between conversions is kept as byte ranges.
struct Conversion {
    size_t literalStart = 0;  // literal text before this conversion: [literalStart, literalEnd)
    size_t literalEnd = 0;
    std::string flags;
    // -1 means not given, which differs from 0: "%.0f" and "%f" print differently.
    int width = -1;
    int precision = -1;
    char conversion = 0;  // 0 marks the tail piece (literal only)
    char kind = 0;        // 'i', 'f' or 's'
};

// 0 marks a conversion that is not supported, which parse turns into a refusal. The letters must
// agree with those of kindLetter, since formatChecked compares the two as strings.
char kindOf(char c) {
    switch (c) {
        case 'd':
        case 'i':
        case 'u':
        case 'o':
        case 'x':
        case 'X':
        case 'c':
            return 'i';
        case 'f':
        case 'F':
        case 'e':
        case 'E':
        case 'g':
        case 'G':
        case 'a':
        case 'A':
            return 'f';
        case 's':
            return 's';
        default:
            return 0;
    }
}

// Flags whose meaning C defines for the conversion; any other combination is undefined behaviour in
// printf, so a text using one is refused rather than passed on.
bool flagAllowed(char flag, char c) {
    const char kind = kindOf(c);
    switch (flag) {
        case '-':
            return true;
        case '+':
        case ' ':
            return kind == 'f' || c == 'd' || c == 'i';
        case '#':
            return kind == 'f' || c == 'o' || c == 'x' || c == 'X';
        case '0':
            return kind == 'f' || (kind == 'i' && c != 'c');
        // Digit grouping is a POSIX addition to C's flags, defined for decimal conversions only.
        case '\'':
            return c == 'd' || c == 'i' || c == 'u' || c == 'f' || c == 'F' || c == 'g' || c == 'G';
        default:
            return false;
    }
}

bool isDigit(char c) { return c >= '0' && c <= '9'; }

// Reads a decimal field at `pos`; values above kMaxFormatField are reported as kMaxFormatField + 1
// without overflowing.
int readNumber(std::string_view f, size_t& pos) {
    int value = 0;
    while (pos < f.size() && isDigit(f[pos])) {
        // Once the value exceeds 512 further digits are skipped but still consumed. "99999" grows
        // 9, 99, 999 and stops there, which is enough for parse to reject it without int overflow.
        if (value <= kMaxFormatField) value = value * 10 + (f[pos] - '0');
        ++pos;
    }
    return value;
}

// Returns false every time, so the parser can record a reason and leave in one statement.
bool fail(std::string* why, const char* reason) {
    if (why) *why = reason;
    return false;
}

// Splits `f` into conversions; the last entry has conversion 0 and carries the trailing literal.
// "%%" stays inside a literal range and is unescaped when the text is written.
bool parse(std::string_view f, std::vector<Conversion>& out, std::string* why) {
    size_t literalStart = 0;
    size_t pos = 0;
    while (pos < f.size()) {
        if (f[pos] != '%') {
            ++pos;
            continue;
        }
        const size_t percent = pos++;
        if (pos >= f.size()) return fail(why, "trailing '%'");
        if (f[pos] == '%') {
            ++pos;
            continue;
        }
        Conversion c;
        c.literalStart = literalStart;
        c.literalEnd = percent;

        // Looks ahead without moving pos, because the digits in "%5d" are a width and must be read
        // again below, while those in "%1$d" name an argument.
        size_t probe = pos;
        readNumber(f, probe);
        if (probe > pos && probe < f.size() && f[probe] == '$') return fail(why, "positional argument");

        while (pos < f.size() && std::string_view("-+ #0'").find(f[pos]) != std::string_view::npos) {
            // Repeated flags are kept once, so "%---5d" does not grow the directive.
            if (c.flags.find(f[pos]) == std::string::npos) c.flags += f[pos];
            ++pos;
        }
        if (pos < f.size() && f[pos] == '*') return fail(why, "'*' width");
        if (pos < f.size() && isDigit(f[pos])) c.width = readNumber(f, pos);
        if (pos < f.size() && f[pos] == '.') {
            ++pos;
            if (pos < f.size() && f[pos] == '*') return fail(why, "'*' precision");
            // With no digits after the dot this gives 0, which is what C specifies for "%.f".
            c.precision = readNumber(f, pos);
        }
        if (c.width > kMaxFormatField || c.precision > kMaxFormatField) return fail(why, "field too wide");

        // Length modifiers only say how wide the C argument is; we pass our own, so they are dropped.
        while (pos < f.size() && std::string_view("hlLqjzt").find(f[pos]) != std::string_view::npos) ++pos;

        if (pos >= f.size()) return fail(why, "unfinished conversion");
        c.conversion = f[pos++];
        // %n would write through a pointer argument. kindOf rejects it as well, but this gives a
        // clearer reason.
        if (c.conversion == 'n') return fail(why, "%n is not allowed");
        if (c.conversion == 'p') return fail(why, "%p is not allowed");
        c.kind = kindOf(c.conversion);
        if (c.kind == 0) return fail(why, "unknown conversion");
        for (char flag : c.flags) {
            if (!flagAllowed(flag, c.conversion)) return fail(why, "flag not valid for its conversion");
        }
        if (c.conversion == 'c' && c.precision >= 0) return fail(why, "precision on %c");
        out.push_back(std::move(c));
        literalStart = pos;
    }
    Conversion tail;
    tail.literalStart = literalStart;
    tail.literalEnd = f.size();
    out.push_back(tail);
    return true;
}

// Takes the literal range as it stands in the text and collapses each pair: "100%% done" becomes
// "100% done".
void appendLiteral(std::string& out, std::string_view text) {
    for (size_t i = 0; i < text.size(); ++i) {
        out += text[i];
        if (text[i] == '%') ++i;  // the parser only leaves "%%" pairs in literals
    }
}

template <typename T>
void appendFormatted(std::string& out, const std::string& directive, T value) {
    const int n = std::snprintf(nullptr, 0, directive.c_str(), value);
    // Covers an empty result, such as "%s" with an empty string, as well as an encoding error;
    // both add nothing.
    if (n <= 0) return;
    std::vector<char> buf(static_cast<size_t>(n) + 1);
    std::snprintf(buf.data(), buf.size(), directive.c_str(), value);
    // The explicit length keeps a zero byte printed by %c, which a C-string append would lose.
    out.append(buf.data(), static_cast<size_t>(n));
}

// Flags "0", width 5, conversion 'd' and length "ll" give "%05lld".
std::string directiveOf(const Conversion& c, const char* length) {
    std::string directive = "%" + c.flags;
    if (c.width >= 0) directive += std::to_string(c.width);
    if (c.precision >= 0) directive += "." + std::to_string(c.precision);
    directive += length;
    directive += c.conversion;
    return directive;
}

char kindLetter(FormatArg::Kind k) {
    switch (k) {
        case FormatArg::Kind::Integer:
            return 'i';
        case FormatArg::Kind::Real:
            return 'f';
        case FormatArg::Kind::String:
            return 's';
    }
    return '?';
}

std::string refuse(std::string_view format, const std::string& reason, bool* ok) {
    logLine("format: " + reason + ": " + std::string(format));
    if (ok) *ok = false;
    return {};
}

}  // namespace

std::optional<std::string> formatSignature(std::string_view format, std::string* why) {
    std::vector<Conversion> pieces;
    if (!parse(format, pieces, why)) return std::nullopt;
    std::string signature;
    // The tail has conversion 0 and adds no letter, so "%d of %s" gives "is".
    for (const Conversion& c : pieces) {
        if (c.conversion) signature += c.kind;
    }
    return signature;
}

std::string formatChecked(std::string_view format, std::initializer_list<FormatArg> args, bool* ok) {
    std::vector<Conversion> pieces;
    std::string why;
    if (!parse(format, pieces, &why)) return refuse(format, why, ok);

    std::string expected;
    for (const Conversion& c : pieces) {
        if (c.conversion) expected += c.kind;
    }
    std::string given;
    for (const FormatArg& a : args) given += kindLetter(a.kind());
    // Comparing whole strings checks count, order and kind at once. The loop below relies on it
    // when it advances `arg` without a bounds check.
    if (expected != given) {
        return refuse(format, "conversions '" + expected + "' do not match arguments '" + given + "'", ok);
    }

    std::string out;
    const FormatArg* arg = args.begin();
    for (const Conversion& c : pieces) {
        appendLiteral(out, format.substr(c.literalStart, c.literalEnd - c.literalStart));
        // The tail is the last piece and has no argument; leaving here keeps `arg` from being read
        // at the end of the list.
        if (!c.conversion) break;
        switch (c.conversion) {
            case 'd':
            case 'i':
                appendFormatted(out, directiveOf(c, "ll"), arg->integer());
                break;
            case 'u':
            case 'o':
            case 'x':
            case 'X':
                // Casting back restores unsigned values above the long long range, which FormatArg
                // stores as negative numbers.
                appendFormatted(out, directiveOf(c, "ll"), static_cast<unsigned long long>(arg->integer()));
                break;
            case 'c':
                appendFormatted(out, directiveOf(c, ""),
                                static_cast<int>(static_cast<unsigned char>(arg->integer())));
                break;
            case 's':
                // A string_view need not end in a zero byte, so a terminated copy is made; it
                // lives until the call returns. Text after an embedded zero byte is not printed.
                appendFormatted(out, directiveOf(c, ""), std::string(arg->string()).c_str());
                break;
            // Only the floating-point conversions remain, because parse refused everything else.
            default:
                appendFormatted(out, directiveOf(c, ""), arg->real());
                break;
        }
        ++arg;
    }
    if (ok) *ok = true;
    return out;
}

}  // namespace engine
