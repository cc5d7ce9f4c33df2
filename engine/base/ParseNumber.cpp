#include "engine/base/ParseNumber.h"

#include <locale.h>

#include <algorithm>
#include <cerrno>
#include <cmath>
#include <cstdlib>
#include <limits>
#include <string>

namespace engine {

std::optional<double> parseDouble(std::string_view text) {
    if (text.empty()) return std::nullopt;
    // strtod would also take blanks, '+' and hex floats; the formats we read never have them.
    size_t sign = text[0] == '-' ? 1 : 0;
    if (sign >= text.size()) return std::nullopt;
    char c = text[sign];
    bool digit = c >= '0' && c <= '9';
    if (!digit && c != '.' && c != 'i' && c != 'I' && c != 'n' && c != 'N') return std::nullopt;
    if (c == '0' && sign + 1 < text.size() && (text[sign + 1] == 'x' || text[sign + 1] == 'X'))
        return std::nullopt;
    // A "C" locale so a host that set a comma decimal separator reads the same files.
    static locale_t cLocale = newlocale(LC_NUMERIC_MASK, "C", locale_t(0));
    std::string copy(text);
    char* end = nullptr;
    errno = 0;
    double d = strtod_l(copy.c_str(), &end, cLocale);
    if (end != copy.c_str() + copy.size()) return std::nullopt;
    if (errno == ERANGE && std::isinf(d)) return std::nullopt;
    return d;
}

std::optional<int> checkedInt(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    double t = std::trunc(d);
    if (t < double(std::numeric_limits<int>::min()) || t > double(std::numeric_limits<int>::max()))
        return std::nullopt;
    return int(t);
}

int atoiSaturated(std::string_view text) {
    size_t i = 0;
    while (i < text.size() && (text[i] == ' ' || (text[i] >= '\t' && text[i] <= '\r'))) ++i;
    bool negative = false;
    if (i < text.size() && (text[i] == '+' || text[i] == '-')) negative = text[i++] == '-';
    // One past INT_MAX is as far as the magnitude needs to go: it is INT_MIN's.
    constexpr long long kCap = static_cast<long long>(std::numeric_limits<int>::max()) + 1;
    long long magnitude = 0;
    for (; i < text.size() && text[i] >= '0' && text[i] <= '9'; ++i)
        magnitude = std::min(kCap, magnitude * 10 + (text[i] - '0'));
    if (negative) return static_cast<int>(-magnitude);
    return static_cast<int>(std::min<long long>(magnitude, std::numeric_limits<int>::max()));
}

}  // namespace engine
