#pragma once
// Text helpers shared by the TrueType and bitmap-font labels: UTF-8 decoding and greedy line breaking
// by a maximum width, breaking after spaces, between CJK characters and between Thai syllables.

#include <functional>
#include <string>
#include <vector>

namespace engine {

enum class TextHAlignment { Left, Center, Right };
enum class TextVAlignment { Top, Center, Bottom };

// Malformed bytes decode as U+FFFD, one per byte, so bad text still lays out.
std::u32string decodeUtf8(const std::string& text);
std::string encodeUtf8(const std::u32string& text);

// Characters that attach to the one before (Thai vowel and tone marks, general combining marks).
bool isCombiningMark(char32_t c);
// Ideographs, kana, hangul and full-width forms: a line may break before and after each.
bool isCjk(char32_t c);

struct TextLine {
    size_t begin = 0, end = 0;  // [begin, end) in the decoded text, without the breaking space or newline
    float width = 0;            // sum of the advances of the characters in the line
};

// Splits at newlines and, when maxWidth > 0, wherever the next character would pass maxWidth: at the
// last break opportunity of the line, or inside a word longer than a whole line. Spaces at a break are
// dropped. An empty text gives no lines.
std::vector<TextLine> breakLines(const std::u32string& text, const std::vector<float>& advances,
                                 float maxWidth);

}  // namespace engine
