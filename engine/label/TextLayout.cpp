/*
 * Converts text between UTF-8 and code points, and cuts code points into lines with one forward
 * greedy scan. breakLines expects text that is already decoded plus one advance per code point,
 * and the ranges it returns index that decoded string, not the UTF-8 bytes. Where a line may break
 * is decided from fixed character ranges, and the functions share no mutable state.
 */
#include "engine/label/TextLayout.h"

namespace engine {

std::u32string decodeUtf8(const std::string& s) {
    std::u32string out;
    out.reserve(s.size());
    size_t i = 0;
    while (i < s.size()) {
        unsigned char c = static_cast<unsigned char>(s[i]);
        // The top bits of the lead byte tell how many continuation bytes follow: 0xE4 >> 4 is 14,
        // so two. A stray continuation byte such as 0x80 matches no case and gives -1.
        int extra = c < 0x80 ? 0 : (c >> 5) == 6 ? 1 : (c >> 4) == 14 ? 2 : (c >> 3) == 30 ? 3 : -1;
        char32_t cp = extra <= 0 ? c : c & (0x3F >> extra);
        // A sequence cut off by the end of the string fails here, before the loop could read past
        // it.
        bool ok = extra >= 0 && i + size_t(extra) < s.size();
        for (int k = 1; ok && k <= extra; ++k) {
            unsigned char cc = static_cast<unsigned char>(s[i + k]);
            ok = (cc & 0xC0) == 0x80;
            cp = (cp << 6) | (cc & 0x3F);
        }
        // Surrogates and values above U+10FFFF are replaced too. Only one byte is skipped, so the
        // bytes 0xE4 0x41 give U+FFFD and then a normal 'A'.
        if (!ok || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out.push_back(0xFFFD);
            ++i;
            continue;
        }
        out.push_back(cp);
        i += size_t(extra) + 1;
    }
    return out;
}

std::string encodeUtf8(const std::u32string& text) {
    std::string out;
    for (char32_t c : text) {
        if (c < 0x80) {
            out += char(c);
        } else if (c < 0x800) {
            out += char(0xC0 | (c >> 6));
            out += char(0x80 | (c & 0x3F));
        } else if (c < 0x10000) {
            out += char(0xE0 | (c >> 12));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        } else {
            out += char(0xF0 | (c >> 18));
            out += char(0x80 | ((c >> 12) & 0x3F));
            out += char(0x80 | ((c >> 6) & 0x3F));
            out += char(0x80 | (c & 0x3F));
        }
    }
    return out;
}

bool isCombiningMark(char32_t c) {
    return c == 0x0E31 || (c >= 0x0E34 && c <= 0x0E3A) || (c >= 0x0E47 && c <= 0x0E4E) ||
           (c >= 0x0300 && c <= 0x036F) || (c >= 0x200B && c <= 0x200D) || (c >= 0xFE00 && c <= 0xFE0F);
}

bool isCjk(char32_t c) {
    return (c >= 0x2E80 && c <= 0x9FFF) || (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0xF900 && c <= 0xFAFF) ||
           (c >= 0xFF00 && c <= 0xFFEF) || (c >= 0x20000 && c <= 0x2FFFF);
}

namespace {

bool isSpace(char32_t c) { return c == ' ' || c == '\t' || c == 0x3000; }
bool isThai(char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; }
// Closing punctuation stays with the character before it.
bool noBreakBefore(char32_t c) {
    static const std::u32string kClosing = U"，。、！？：；）」』】〉》”’,.!?:;)]}%";
    return kClosing.find(c) != std::u32string::npos;
}

bool isHangul(char32_t c) {
    return (c >= 0xAC00 && c <= 0xD7AF) || (c >= 0x1100 && c <= 0x11FF) || (c >= 0x3130 && c <= 0x318F);
}

// How good a wrap before t[i] is: a word boundary (after a space or a zero-width space, around CJK
// ideographs and kana), only a Thai syllable start (Thai writes no spaces between words, so the
// language file marks its word boundaries with zero-width spaces; a syllable start is the fallback
// when a word is longer than the line), or none. Korean words are spaced and never split.
enum class Break { None, Syllable, Word };

Break breakBefore(const std::u32string& t, size_t i) {
    if (i == 0) return Break::None;
    char32_t prev = t[i - 1], cur = t[i];
    // The prohibitions come first and win over what follows: a closing mark stays unbreakable even
    // after a space.
    if (isSpace(cur) || isCombiningMark(cur) || noBreakBefore(cur)) return Break::None;
    if (isSpace(prev) || prev == 0x200B) return Break::Word;
    // Must precede the isCjk test, whose ranges also contain Hangul syllables and would allow a
    // break inside a Korean word.
    if (isHangul(cur) && isHangul(prev)) return Break::None;
    if (isCjk(cur) || isCjk(prev)) return Break::Word;
    // U+0E30, U+0E32 and U+0E33 are vowels written after their consonant, and U+0E40 to U+0E44 are
    // written before it, so a break there would tear a syllable.
    if (isThai(cur) && isThai(prev) && cur != 0x0E30 && cur != 0x0E32 && cur != 0x0E33 && prev != 0x0E40 &&
        prev != 0x0E41 && prev != 0x0E42 && prev != 0x0E43 && prev != 0x0E44)
        return Break::Syllable;
    return Break::None;
}

}  // namespace

// adv needs an entry for every element of t, since it is indexed with the same positions.
std::vector<TextLine> breakLines(const std::u32string& t, const std::vector<float>& adv, float maxWidth) {
    std::vector<TextLine> lines;
    if (t.empty()) return lines;
    auto widthOf = [&](size_t b, size_t e) {
        float w = 0;
        for (size_t k = b; k < e; ++k) w += adv[k];
        return w;
    };
    // Trailing spaces are trimmed before measuring, so they don't shift centred or right-aligned
    // text. The range may end up empty.
    auto push = [&](size_t b, size_t e) {
        while (e > b && isSpace(t[e - 1])) --e;
        lines.push_back({b, e, widthOf(b, e)});
    };
    size_t start = 0, lastBreak = 0, lastSyllable = 0;
    float width = 0;
    for (size_t i = 0; i < t.size(); ++i) {
        char32_t c = t[i];
        if (c == '\n') {
            // An empty range is still pushed, so "a\n\nb" gives three lines.
            push(start, i);
            start = i + 1;
            lastBreak = lastSyllable = start;
            width = 0;
            continue;
        }
        if (i > start) {
            Break b = breakBefore(t, i);
            if (b == Break::Word) lastBreak = i;
            // Word breaks count here as well, which makes this the latest break of either kind.
            if (b != Break::None) lastSyllable = i;
        }
        // i > start keeps at least one character on each wrapped line, so a glyph wider than
        // maxWidth cannot stall the scan. Spaces and combining marks may overhang instead of
        // starting a line.
        if (maxWidth > 0 && width + adv[i] > maxWidth && i > start && !isSpace(c) && !isCombiningMark(c)) {
            // With advances of 10 and maxWidth 50, "ab cdefg" overflows at 'e' (60). The last word
            // break is 3, so "ab" is pushed with width 20 and the next line starts at 'c' with
            // "cd" already counted, again 20.
            size_t cut = lastBreak > start ? lastBreak : lastSyllable > start ? lastSyllable : i;
            push(start, cut);
            start = cut;
            while (start < i && isSpace(t[start])) ++start;
            lastBreak = lastSyllable = start;
            width = widthOf(start, i);
        }
        width += adv[i];
    }
    // Pushes the remainder, which is an empty last line when the text ends in a newline.
    push(start, t.size());
    return lines;
}

}  // namespace engine
