/*
 * Builds text labels in one of two ways. APLabel picks a font by type, and for type 1 by the
 * current language, while GameLabel takes its bitmap font from the caller. Both APLabel factories
 * hand types other than 1 to otherTypes, which gets its font name from getLabelName. Each factory
 * can return null, so callers have to check the result.
 */
#include "APLib/APLabel.h"

#include <cstdio>

#include "engine/base/Log.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "platform/tools.h"

using engine::Label;
using engine::LanguageType;
using engine::TextHAlignment;
using engine::TextVAlignment;

namespace {

// Bitmap fonts are baked at the size a request of 50 asks for.
constexpr float kBitmapFontSize = 50.0f;
constexpr const char* kSystemFont = "Arial";

// Only the type 1 paths use this, so type 0 and 2 labels keep the size they were asked for. With
// the Spanish table a request of 30 gives 24.
float systemFontSize(float size) {
    // Spanish texts run long; they get a smaller font.
    return tools::getLanguageXml() == "local/es-new.xml" ? size * 0.8f : size;
}

// Size becomes a scale on the baked glyphs: 25 gives 0.5 and 75 gives 1.5.
Label* bitmapLabel(const std::string& fnt, const std::string& text, float size) {
    Label* label = Label::createWithBMFont(fnt, text, TextHAlignment::Left, 0, {0, 0});
    if (label) label->setScale(size / kBitmapFontSize);
    return label;
}

// Type 1 never arrives here, because both callers deal with it first.
Label* otherTypes(int type, const std::string& fontName, const std::string& text, float size, bool suffix) {
    if (type == 2) {
        return Label::createWithTTF(text, APLabel::getLabelName(2, fontName, suffix), size, {}, TextHAlignment::Left,
                                    TextVAlignment::Top);
    }
    if (type == 0) {
        return Label::createWithSystemFont(text, APLabel::getLabelName(0, fontName, true), size, {},
                                           TextHAlignment::Left, TextVAlignment::Top);
    }
    return nullptr;
}

}  // namespace

// For type 1, fontName and suffix are ignored: the language alone decides the font.
Label* APLabel::create(int type, const std::string& fontName, const std::string& text, float size, bool suffix) {
    if (type != 1) return otherTypes(type, fontName, text, size, suffix);
    switch (engine::Language::current()) {
        case LanguageType::English: return bitmapLabel("font/en.fnt", text, size);
        case LanguageType::Chinese: return bitmapLabel("font/wenzi.fnt", text, size);
        default: {
            Label* label = Label::createWithSystemFont(text, kSystemFont, systemFontSize(size), {},
                                                       TextHAlignment::Left, TextVAlignment::Top);
            if (label) label->enableOutline({0, 0, 0, 100}, -1);
            return label;
        }
    }
}

Label* APLabel::createOther(int type, const std::string& fontName, const std::string& text, float size,
                            bool suffix) {
    if (type != 1) return otherTypes(type, fontName, text, size, suffix);
    LanguageType language = engine::Language::current();
    if (language == LanguageType::English || language == LanguageType::Chinese) {
        // The caller's text is dropped, yet a label is still requested, so calling code can handle
        // every language alike.
        return Label::createWithSystemFont("", kSystemFont, size);
    }
    return Label::createWithSystemFont(text, kSystemFont, systemFontSize(size));
}

// The language suffix goes on before the extension: type 2 with "font/a" in Japanese gives
// "font/a_jp.ttf". Type 0 gets no extension.
std::string APLabel::getLabelName(int type, const std::string& fontName, bool suffix) {
    std::string name = fontName;
    if (suffix) {
        switch (engine::Language::current()) {
            case LanguageType::Chinese: name += "_cn"; break;
            case LanguageType::Japanese: name += "_jp"; break;
            case LanguageType::English: name += "_en"; break;
            default: break;
        }
    }
    if (type == 1) name += ".fnt";
    if (type == 2) name += ".ttf";
    return name;
}

Label* GameLabel::create(int type, const std::string& text, const std::string& fontBase, float size) {
    // This font base counts as type 1 whatever type was passed.
    if (fontBase == "font/wenzi") type = 1;
    if (type != 1) {
        engine::logError("Error:: 没有符合的Label");
        return nullptr;
    }
    // A base of up to 123 bytes fits with ".fnt" and the terminator; snprintf cuts off what is
    // longer.
    char fnt[128];
    std::snprintf(fnt, sizeof fnt, "%s.fnt", fontBase.c_str());
    Label* label = Label::createWithBMFont(fnt, text, TextHAlignment::Left);
    // Exactly 1 counts as a scale, so 1 and 50 both draw at scale 1.
    if (label) label->setScale(size > 1 ? size / kBitmapFontSize : size);
    return label;
}
