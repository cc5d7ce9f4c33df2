/*
 * Converts between UTF-8 and UTF-16 without ever failing: malformed input becomes U+FFFD and
 * decoding goes on behind it. Each direction reads one code point at a time and hands it to the
 * append helper of the other encoding. The helpers do not validate, so the two public functions
 * must sort out surrogates and out-of-range values first.
 */
#include "platform/Utf16.h"

#include <algorithm>

namespace {

constexpr char32_t kReplacement = 0xFFFD;

void appendUtf8(std::string& out, char32_t cp) {
    if (cp < 0x80) {
        out += static_cast<char>(cp);
    } else if (cp < 0x800) {
        out += static_cast<char>(0xC0 | (cp >> 6));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else if (cp < 0x10000) {
        out += static_cast<char>(0xE0 | (cp >> 12));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    } else {
        out += static_cast<char>(0xF0 | (cp >> 18));
        out += static_cast<char>(0x80 | ((cp >> 12) & 0x3F));
        out += static_cast<char>(0x80 | ((cp >> 6) & 0x3F));
        out += static_cast<char>(0x80 | (cp & 0x3F));
    }
}

void appendUtf16(std::u16string& out, char32_t cp) {
    if (cp < 0x10000) {
        out += static_cast<char16_t>(cp);
    } else {
        // U+1F600 leaves 0xF600 here; its upper ten bits 0x3D give 0xD83D and its lower ten bits
        // 0x200 give 0xDE00.
        cp -= 0x10000;
        out += static_cast<char16_t>(0xD800 + (cp >> 10));
        out += static_cast<char16_t>(0xDC00 + (cp & 0x3FF));
    }
}

}  // namespace

std::u16string utf8ToUtf16(const std::string& utf8) {
    std::u16string out;
    // Enough for any input, as no sequence yields more UTF-16 units than it has bytes.
    out.reserve(utf8.size());
    const auto* s = reinterpret_cast<const unsigned char*>(utf8.data());
    size_t n = utf8.size();
    size_t i = 0;
    while (i < n) {
        unsigned char lead = s[i];
        int extra = 0;
        char32_t cp = 0;
        // Smallest value that needs this sequence length; anything lower is an overlong form.
        char32_t min = 0;
        if (lead < 0x80) {
            out += static_cast<char16_t>(lead);
            ++i;
            continue;
        } else if ((lead & 0xE0) == 0xC0) {
            extra = 1, cp = lead & 0x1F, min = 0x80;
        } else if ((lead & 0xF0) == 0xE0) {
            extra = 2, cp = lead & 0x0F, min = 0x800;
        } else if ((lead & 0xF8) == 0xF0) {
            extra = 3, cp = lead & 0x07, min = 0x10000;
        } else {
            out += static_cast<char16_t>(kReplacement);
            ++i;
            continue;
        }
        size_t j = i + 1;
        // Stops at the first byte that is not a continuation. E4 B8 AD starts with 4, grows to
        // 0x138 and ends as U+4E2D.
        for (; j < n && j <= i + static_cast<size_t>(extra) && (s[j] & 0xC0) == 0x80; ++j) {
            cp = (cp << 6) | (s[j] & 0x3F);
        }
        bool complete = j == i + 1 + static_cast<size_t>(extra);
        // Overlong forms, surrogates and values past U+10FFFF are as malformed as a cut sequence.
        if (!complete || cp < min || cp > 0x10FFFF || (cp >= 0xD800 && cp <= 0xDFFF)) {
            out += static_cast<char16_t>(kReplacement);
            // A complete but invalid sequence is skipped whole, so C0 80 gives one replacement. A
            // cut one resumes at the byte that broke it, so E4 41 gives a replacement and then
            // "A".
            i = complete ? j : std::max(j, i + 1);
            continue;
        }
        appendUtf16(out, cp);
        i = j;
    }
    return out;
}

std::string utf16ToUtf8(const std::u16string& utf16) {
    std::string out;
    // Three bytes per unit is the upper bound: a surrogate pair takes four bytes for its two
    // units.
    out.reserve(utf16.size() * 3);
    size_t n = utf16.size();
    for (size_t i = 0; i < n; ++i) {
        char32_t c = utf16[i];
        // The bounds check comes before the look at the next unit, so a high surrogate at the very
        // end falls through to the replacement branch.
        if (c >= 0xD800 && c <= 0xDBFF && i + 1 < n && utf16[i + 1] >= 0xDC00 && utf16[i + 1] <= 0xDFFF) {
            char32_t low = utf16[++i];
            appendUtf8(out, 0x10000 + ((c - 0xD800) << 10) + (low - 0xDC00));
        } else if (c >= 0xD800 && c <= 0xDFFF) {
            // Only the unpaired unit is replaced; the one after it is read on its own in the next
            // round.
            appendUtf8(out, kReplacement);
        } else {
            appendUtf8(out, c);
        }
    }
    return out;
}
