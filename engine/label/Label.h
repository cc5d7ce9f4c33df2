#pragma once
// A node that shows text: in a TrueType font (system-font and TTF labels, rasterised with SDL2_ttf into
// one texture whenever the text or a setting changes) or in a bitmap font (one quad per glyph from the
// font's pages). Both wrap at a maximum line width (after spaces, between CJK characters and Thai
// syllables), align horizontally and vertically inside optional dimensions, and report how many lines
// they drew. TrueType labels fall back to CJK and Thai fonts for characters their font lacks.
// The content size is known right after every setter, so callers can lay out with it at once.

#include <memory>
#include <string>
#include <vector>

#include "engine/base/DrawGeneration.h"
#include "engine/label/TextLayout.h"
#include "engine/render/Renderer.h"
#include "engine/render/Texture2D.h"
#include "engine/scene/Node.h"

namespace engine {

class BMFont;

class Label : public Node {
  public:
    enum class Kind { SystemFont, TTF, BMFont };

    // An empty system-font label (Arial, size 12).
    static Label* create();
    // A font name from the font map ("Arial", "font/Marker Felt"); unknown names use the system font.
    static Label* createWithSystemFont(const std::string& text, const std::string& font, float size,
                                       const Size& dimensions = Size(),
                                       TextHAlignment hAlign = TextHAlignment::Left,
                                       TextVAlignment vAlign = TextVAlignment::Top);
    // A font file ("font/Arial.ttf") or mapped name; a font that cannot be opened falls back to the
    // system font.
    static Label* createWithTTF(const std::string& text, const std::string& fontFile, float size,
                                const Size& dimensions = Size(), TextHAlignment hAlign = TextHAlignment::Left,
                                TextVAlignment vAlign = TextVAlignment::Top);
    // A text .fnt file. A font that cannot be loaded gives a label that draws nothing (and a log line).
    static Label* createWithBMFont(const std::string& fntFile, const std::string& text,
                                   TextHAlignment hAlign = TextHAlignment::Left, float maxLineWidth = 0,
                                   const Vec2& imageOffset = Vec2());

    bool initWith(Kind kind, const std::string& font, const std::string& text, float size,
                  const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign);

    Kind getKind() const { return kind_; }
    void setString(const std::string& text);
    const std::string& getString() const { return text_; }
    // 0: no wrapping (unless dimensions give a width).
    void setMaxLineWidth(float width);
    float getMaxLineWidth() const { return maxLineWidth_; }
    // A box for the text: a width wraps it, a height fixes the content height (0 = fit the text).
    void setDimensions(float width, float height);
    Size getDimensions() const { return dimensions_; }
    void setWidth(float width) { setDimensions(width, dimensions_.height); }
    void setHeight(float height) { setDimensions(dimensions_.width, height); }
    void setAlignment(TextHAlignment hAlign);
    void setAlignment(TextHAlignment hAlign, TextVAlignment vAlign);
    void setHorizontalAlignment(TextHAlignment hAlign) { setAlignment(hAlign, vAlign_); }
    void setVerticalAlignment(TextVAlignment vAlign) { setAlignment(hAlign_, vAlign); }
    TextHAlignment getHorizontalAlignment() const { return hAlign_; }
    TextVAlignment getVerticalAlignment() const { return vAlign_; }

    // TrueType labels: the glyph colour (setColor still tints on top of it).
    void setTextColor(const Color4B& color);
    const Color4B& getTextColor() const { return textColor_; }
    // TrueType labels: an outline of `size` pixels; a size of 0 or less records the request but draws
    // no outline.
    void enableOutline(const Color4B& color, int size = -1);
    void disableEffect();
    bool isOutlineEnabled() const { return outlineEnabled_; }
    int getOutlineSize() const { return outlineSize_; }

    void setSystemFontSize(float size);
    float getSystemFontSize() const { return fontSize_; }
    void setSystemFontName(const std::string& font);
    const std::string& getSystemFontName() const { return font_; }
    // The font file actually used (TrueType kinds).
    std::string getFontFile() const;

    // Lines drawn by the last layout (0 for empty text).
    int getStringNumLines() const { return numLines_; }
    void setBlendFunc(BlendFunc blend) {
        if (blend != blend_) DrawGeneration::bump();
        blend_ = blend;
    }
    BlendFunc getBlendFunc() const { return blend_; }

    // The rasterised text of TrueType labels (nullptr while empty).
    Texture2D* getTexture() const { return texture_.get(); }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    void relayout();
    void layoutTrueType();
    void layoutBitmap();
    float wrapWidth() const { return dimensions_.width > 0 ? dimensions_.width : maxLineWidth_; }

    struct GlyphQuad {
        Rect local;  // node space, bottom-left origin
        Rect texel;  // page pixels, top-left origin
        Texture2D* page;
    };

    Kind kind_ = Kind::SystemFont;
    std::string text_;
    std::string font_;
    float fontSize_ = 12;
    Size dimensions_;
    float maxLineWidth_ = 0;
    TextHAlignment hAlign_ = TextHAlignment::Left;
    TextVAlignment vAlign_ = TextVAlignment::Top;
    Color4B textColor_{255, 255, 255, 255};
    bool outlineEnabled_ = false;
    Color4B outlineColor_{0, 0, 0, 255};
    int outlineSize_ = 0;
    BlendFunc blend_ = BlendFunc::Normal;
    int numLines_ = 0;

    RefPtr<Texture2D> texture_;
    std::shared_ptr<const BMFont> bmfont_;
    std::vector<GlyphQuad> glyphs_;
};

}  // namespace engine
