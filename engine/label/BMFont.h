#pragma once
// A bitmap font read from a text .fnt file: glyph rectangles on page textures, line height, base line
// and kerning. Loaded once per file and shared by every label that uses it.

#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

class BMFont {
  public:
    struct Glyph {
        Rect rect;  // on the page, pixels, top-left origin
        float xOffset = 0, yOffset = 0, xAdvance = 0;
        int page = 0;
    };

    // The font of a .fnt file through the asset search paths; nullptr (and a log line) when the file
    // is missing or has no usable glyph or page.
    static std::shared_ptr<const BMFont> load(const std::string& fntFile);
    // Parses .fnt text; pages are loaded relative to `folder`. nullptr on unusable input.
    static std::shared_ptr<BMFont> parse(const std::string& text, const std::string& folder,
                                         const std::string& nameForLog);
    static void clearCache();

    const Glyph* glyph(char32_t c) const;
    float kerning(char32_t first, char32_t second) const;
    float getLineHeight() const { return lineHeight_; }
    float getBase() const { return base_; }
    float getFontSize() const { return size_; }
    // The page's texture, decoded on first use; nullptr when it cannot be read.
    Texture2D* page(int id) const;
    size_t glyphCount() const { return glyphs_.size(); }

  private:
    float lineHeight_ = 0, base_ = 0, size_ = 0;
    std::map<char32_t, Glyph> glyphs_;
    std::map<std::pair<char32_t, char32_t>, float> kernings_;
    struct Page {
        std::string file;
        RefPtr<Texture2D> texture;  // once loaded
        bool tried = false;
    };
    mutable std::map<int, Page> pages_;
};

}  // namespace engine
