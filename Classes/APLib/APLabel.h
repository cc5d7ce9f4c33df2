#pragma once
// The label factories: every text the player reads is drawn through these, in a font chosen for the
// device language (bitmap fonts for English and Chinese, the system font otherwise).

#include <string>

namespace engine {
class Label;
}

class APLabel {
public:
    // type 1: the localized label every screen uses; 0: system font; 2: TrueType. Other types give none.
    static engine::Label* create(int type, const std::string& fontName, const std::string& text, float size,
                                 bool suffix);
    // For pictures that carry words in English and Chinese: there the label stays empty.
    static engine::Label* createOther(int type, const std::string& fontName, const std::string& text, float size,
                                      bool suffix);
    static std::string getLabelName(int type, const std::string& fontName, bool suffix);
};

class GameLabel {
public:
    // A bitmap-font label; size > 1 is a point size (50 draws at the font's own size), otherwise a scale.
    static engine::Label* create(int type, const std::string& text, const std::string& fontBase, float size);
};
