/*
 * Turns a string into something drawable in one of two ways. TrueType text is rendered run by run
 * with SDL_ttf and blended into a single texture; bitmap-font text becomes a list of quads that
 * point at the font's page textures. Setters that change the layout's input call relayout, which
 * drops the old result and builds the new one at once, so draw only submits what is ready. Both
 * layouts measure advances, break lines, fix the box and then place each line, and the box becomes
 * the node's content size.
 */
#include "engine/label/Label.h"

#include <SDL.h>
#include <SDL_ttf.h>

#include <algorithm>
#include <cmath>

#include "engine/base/Log.h"
#include "engine/label/BMFont.h"
#include "engine/label/FontLibrary.h"

namespace engine {

namespace {

// Largest canvas side, in pixels, that a TrueType label may allocate. The bitmap layout has no
// canvas and is not bound by it.
constexpr int kMaxTextureSide = 8192;

// Straight-alpha "over": the source's alpha is the glyph coverage, its colour is `color`.
void blendCoverage(SDL_Surface* dst, SDL_Surface* src, int dx, int dy, Color4B color) {
    for (int y = 0; y < src->h; ++y) {
        int ty = dy + y;
        // Rows and columns outside the canvas are skipped. This is a normal case: text larger than
        // fixed dimensions gets negative offsets or runs past the edge.
        if (ty < 0 || ty >= dst->h) continue;
        auto* s = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(src->pixels) + y * src->pitch);
        auto* d = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(dst->pixels) + ty * dst->pitch);
        for (int x = 0; x < src->w; ++x) {
            int tx = dx + x;
            if (tx < 0 || tx >= dst->w) continue;
            // Coverage times colour alpha, rounded: coverage 128 at alpha 128 gives (16384 + 127)
            // / 255 = 64. Skipping 0 also keeps outA above 0 for the division in mix.
            uint32_t sa = ((s[x] >> 24) * color.a + 127) / 255;
            if (sa == 0) continue;
            uint32_t p = d[tx], da = p >> 24;
            uint32_t outA = sa + (da * (255 - sa) + 127) / 255;
            // Weights each colour by its alpha and divides by the combined alpha, as the pixels
            // are not premultiplied. Over an empty pixel outA equals sa and the source colour
            // comes out unchanged.
            auto mix = [&](uint32_t sc, uint32_t dc) {
                return (sc * sa * 255 + dc * da * (255 - sa) + outA * 127) / (outA * 255);
            };
            uint32_t r = mix(color.r, (p >> 16) & 0xff), g = mix(color.g, (p >> 8) & 0xff),
                     b = mix(color.b, p & 0xff);
            // Because outA is rounded, a channel can exceed 255: white with sa 10 over white with
            // alpha 15 gives outA 24 and a channel of 259. Without the min it would spill into its
            // neighbour.
            d[tx] = (outA << 24) | (std::min(r, 255u) << 16) | (std::min(g, 255u) << 8) | std::min(b, 255u);
        }
    }
}

// Renders in white, since blendCoverage takes only the alpha and brings its own colour. The caller
// frees the surface; null means rendering or conversion failed.
SDL_Surface* renderRun(TTF_Font* font, const std::string& utf8) {
    SDL_Surface* s = TTF_RenderUTF8_Blended(font, utf8.c_str(), SDL_Color{255, 255, 255, 255});
    if (!s) return nullptr;
    // blendCoverage reads whole 32-bit pixels with alpha in the top byte, so other layouts are
    // converted first.
    if (s->format->format != SDL_PIXELFORMAT_ARGB8888) {
        SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
        SDL_FreeSurface(s);
        s = c;
    }
    return s;
}

// Control characters (a Windows line end's '\r', tabs) would draw as boxes; tabs become spaces.
std::u32string printable(const std::string& utf8) {
    std::u32string text = decodeUtf8(utf8);
    std::u32string out;
    out.reserve(text.size());
    for (char32_t c : text) {
        if (c == '\t') c = ' ';
        if (c >= 0x20 || c == '\n') out.push_back(c);
    }
    return out;
}

float alignOffset(TextHAlignment a, float box, float line) {
    switch (a) {
        case TextHAlignment::Left:
            return 0;
        case TextHAlignment::Center:
            // Rounded down to a whole pixel: a line of 45 in a box of 100 starts at 27, and a line
            // of 15 in a box of 10 starts at -3.
            return std::floor((box - line) / 2);
        case TextHAlignment::Right:
            return box - line;
    }
    return 0;
}

// Measured downwards from the top of the box. Text taller than the box gets a negative offset for
// Center and Bottom, so its first lines start above the box.
float alignOffset(TextVAlignment a, float box, float text) {
    switch (a) {
        case TextVAlignment::Top:
            return 0;
        case TextVAlignment::Center:
            return std::floor((box - text) / 2);
        case TextVAlignment::Bottom:
            return box - text;
    }
    return 0;
}

}  // namespace

namespace {
Label* makeLabel(Label::Kind kind, const std::string& font, const std::string& text, float size,
                 const Size& dims, TextHAlignment h, TextVAlignment v) {
    auto* label = new Label();
    // Autoreleased only after init has succeeded; a failed label is in no pool yet and can be
    // deleted directly.
    if (label->initWith(kind, font, text, size, dims, h, v)) return static_cast<Label*>(label->autorelease());
    delete label;
    return nullptr;
}
}  // namespace

Label* Label::create() { return createWithSystemFont("", "Arial", 12); }

Label* Label::createWithSystemFont(const std::string& text, const std::string& font, float size,
                                   const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return makeLabel(Kind::SystemFont, font, text, size, dimensions, hAlign, vAlign);
}

Label* Label::createWithTTF(const std::string& text, const std::string& fontFile, float size,
                            const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    return makeLabel(Kind::TTF, fontFile, text, size, dimensions, hAlign, vAlign);
}

Label* Label::createWithBMFont(const std::string& fntFile, const std::string& text, TextHAlignment hAlign,
                               float maxLineWidth, const Vec2& imageOffset) {
    Label* label = makeLabel(Kind::BMFont, fntFile, text, 0.0f, Size(), hAlign, TextVAlignment::Top);
    // The first layout has already run without this width, so a positive value lays the text out a
    // second time.
    if (label && maxLineWidth > 0) label->setMaxLineWidth(maxLineWidth);
    return label;
}

bool Label::initWith(Kind kind, const std::string& font, const std::string& text, float size,
                     const Size& dimensions, TextHAlignment hAlign, TextVAlignment vAlign) {
    if (!Node::init()) return false;
    setAnchorPoint({0.5f, 0.5f});
    kind_ = kind;
    font_ = font;
    text_ = text;
    fontSize_ = size;
    dimensions_ = dimensions;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    if (kind == Kind::BMFont) {
        bmfont_ = BMFont::load(font);
        // The font file dictates the size of a bitmap label. If the font cannot be loaded, init
        // still succeeds and the label stays empty.
        if (bmfont_) fontSize_ = bmfont_->getFontSize();
    }
    // Has to come last, because the layout reads all the fields set above.
    relayout();
    return true;
}

void Label::setString(const std::string& text) {
    if (text == text_) return;
    text_ = text;
    relayout();
}

void Label::setMaxLineWidth(float width) {
    if (width == maxLineWidth_) return;
    maxLineWidth_ = width;
    relayout();
}

void Label::setDimensions(float width, float height) {
    // Negative sides become 0, and a side of 0 lets the box take the text's own size on that axis.
    Size d(std::max(0.0f, width), std::max(0.0f, height));
    if (d == dimensions_) return;
    dimensions_ = d;
    relayout();
}

void Label::setAlignment(TextHAlignment hAlign) { setAlignment(hAlign, vAlign_); }

void Label::setAlignment(TextHAlignment hAlign, TextVAlignment vAlign) {
    if (hAlign == hAlign_ && vAlign == vAlign_) return;
    hAlign_ = hAlign;
    vAlign_ = vAlign;
    relayout();
}

void Label::setTextColor(const Color4B& color) {
    // The colour is baked into the TrueType texture, so a new one means rendering again. The
    // node's displayed colour and opacity are applied per vertex in draw and need no new layout.
    if (color == textColor_) return;
    textColor_ = color;
    relayout();
}

void Label::enableOutline(const Color4B& color, int size) {
    outlineEnabled_ = true;
    outlineColor_ = color;
    outlineSize_ = size;
    // Unlike the other setters, this one does not compare with the old values: every call renders
    // again.
    relayout();
}

void Label::disableEffect() {
    if (!outlineEnabled_) return;
    outlineEnabled_ = false;
    relayout();
}

void Label::setSystemFontSize(float size) {
    // A bitmap label keeps the size and name that came with its .fnt file, so both system font
    // setters leave it alone.
    if (size == fontSize_ || kind_ == Kind::BMFont) return;
    fontSize_ = size;
    relayout();
}

void Label::setSystemFontName(const std::string& font) {
    if (font == font_ || kind_ == Kind::BMFont) return;
    font_ = font;
    relayout();
}

std::string Label::getFontFile() const {
    // For TrueType this is the file the name maps to. The one drawn can differ, as layoutTrueType
    // turns to the system font when that file cannot be opened.
    return kind_ == Kind::BMFont ? font_ : FontLibrary::getInstance().fileForName(font_);
}

void Label::relayout() {
    DrawGeneration::bump();
    // Cleared before either layout runs, because both return early on empty text or a missing font
    // and would otherwise leave the old text visible.
    texture_.reset();
    glyphs_.clear();
    numLines_ = 0;
    if (kind_ == Kind::BMFont)
        layoutBitmap();
    else
        layoutTrueType();
}

void Label::layoutTrueType() {
    FontLibrary& lib = FontLibrary::getInstance();
    // SDL_ttf is asked for whole sizes: 12.4 becomes 12, and anything that rounds below 1 becomes
    // 1.
    const int size = std::max(1, int(std::lround(fontSize_)));
    std::string file = lib.fileForName(font_);
    TTF_Font* main = lib.getFont(file, size);
    if (!main && file != lib.fileForName("")) {
        // file is replaced along with main, since the outline fonts below are opened by file name
        // and must match the fill.
        file = lib.fileForName("");
        main = lib.getFont(file, size);
    }
    std::u32string text = printable(text_);
    if (!main || text.empty()) {
        // Without text the label still occupies its fixed dimensions; a side left at 0 stays 0
        // here.
        setContentSize(dimensions_);
        return;
    }
    // Font per character: the label's own, else the first fallback that has the glyph.
    std::vector<std::string> files{file};
    for (const auto& f : lib.getFallbackFiles()) files.push_back(f);
    std::vector<TTF_Font*> fonts(files.size(), nullptr);
    fonts[0] = main;
    // Indexes both files and fonts: 0 is the label's own font, k the k-th fallback.
    std::vector<int> fontOf(text.size(), 0);
    std::vector<float> advances(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        char32_t c = text[i];
        if (c == '\n') continue;
        int chosen = 0;
        if (isCombiningMark(c) && i > 0) {
            // A combining mark follows the character before it, so both land in one run and are
            // rendered together. In separate runs the mark would stand beside its base.
            chosen = fontOf[i - 1];
        } else if (c > ' ' && !TTF_GlyphIsProvided32(main, Uint32(c))) {
            for (size_t k = 1; k < files.size(); ++k) {
                // Fallbacks are opened only when a character needs them, which spares labels in
                // plain Latin text from loading the large CJK file.
                if (!fonts[k]) fonts[k] = lib.getFont(files[k], size);
                if (fonts[k] && TTF_GlyphIsProvided32(fonts[k], Uint32(c))) {
                    chosen = int(k);
                    break;
                }
            }
        }
        // If no fallback has the glyph this is still 0, and the main font draws the character as
        // missing. Spaces also stay at 0, so a space between two Chinese words splits them into
        // separate runs.
        fontOf[i] = chosen;
        int advance = 0;
        if (TTF_GlyphMetrics32(fonts[chosen], Uint32(c), nullptr, nullptr, nullptr, nullptr, &advance) == 0)
            advances[i] = float(advance);
    }
    const int outline = outlineEnabled_ && outlineSize_ > 0 ? outlineSize_ : 0;
    // The outline needs room on both sides: a wrap width of 100 with an outline of 2 leaves 96 for
    // the glyphs.
    std::vector<TextLine> lines = breakLines(text, advances, std::max(0.0f, wrapWidth() - 2 * outline));
    numLines_ = int(lines.size());

    int lineHeight = 0, ascent = 0;
    for (size_t k = 0; k < fonts.size(); ++k) {
        // A fallback that was opened just to look for a glyph must not raise the line height; only
        // fonts that were chosen for some character count, plus the main one.
        bool used = k == 0 || std::find(fontOf.begin(), fontOf.end(), int(k)) != fontOf.end();
        if (!used || !fonts[k]) continue;
        lineHeight = std::max(lineHeight, TTF_FontLineSkip(fonts[k]));
        ascent = std::max(ascent, TTF_FontAscent(fonts[k]));
    }

    // Render every run of one font; remember where each goes.
    struct Run {
        // Both surfaces belong to the run until the loop at the end of this function frees them.
        // outline is null when there is none or it could not be rendered.
        SDL_Surface* fill;
        SDL_Surface* outline;
        int line, x, font;
    };
    std::vector<Run> runs;
    // Grows as runs are added, so its value before each addition is the x position of the next
    // run. These rendered widths, not the advances, decide the alignment.
    std::vector<int> lineWidths(lines.size(), 0);
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        size_t i = line.begin;
        while (i < line.end) {
            size_t j = i;
            while (j < line.end && fontOf[j] == fontOf[i]) ++j;
            std::string utf8 = encodeUtf8(text.substr(i, j - i));
            TTF_Font* f = fonts[fontOf[i]];
            SDL_Surface* fill = renderRun(f, utf8);
            if (fill) {
                SDL_Surface* out = nullptr;
                if (outline > 0) {
                    // Outlining is a setting of the opened font, so the outline comes from a
                    // separate cached instance and the fill font stays unaffected.
                    TTF_Font* of = lib.getFont(files[fontOf[i]], size, outline);
                    if (of) out = renderRun(of, utf8);
                }
                runs.push_back({fill, out, int(li), lineWidths[li], fontOf[i]});
                lineWidths[li] += fill->w;
            }
            // Also reached when the run could not be rendered: it is left out, takes no width, and
            // the rest of the line closes up.
            i = j;
        }
    }
    const int textW =
        (lineWidths.empty() ? 0 : *std::max_element(lineWidths.begin(), lineWidths.end())) + 2 * outline;
    // Two lines of height 20 with an outline of 2 give 44: the outline is added once around the
    // whole block, not per line.
    const int textH = int(lines.size()) * lineHeight + 2 * outline;
    const int boxW = dimensions_.width > 0 ? int(std::ceil(dimensions_.width)) : textW;
    const int boxH = dimensions_.height > 0 ? int(std::ceil(dimensions_.height)) : textH;
    // Set to the same whole numbers as the canvas, because draw stretches the texture over the
    // content size; a fractional size would blur the text.
    setContentSize(Size(float(boxW), float(boxH)));

    SDL_Surface* canvas = nullptr;
    if (boxW > 0 && boxH > 0 && boxW <= kMaxTextureSide && boxH <= kMaxTextureSide)
        canvas = SDL_CreateRGBSurfaceWithFormat(0, boxW, boxH, 32, SDL_PIXELFORMAT_ARGB8888);
    if (canvas) {
        SDL_FillRect(canvas, nullptr, 0);
        const int top = int(alignOffset(vAlign_, float(boxH), float(textH))) + outline;
        for (const Run& r : runs) {
            // With a box of 100, a line of 45 and an outline of 2, the padded line is 49 wide,
            // starts at 25, and its first glyph is drawn at 27.
            int x = int(alignOffset(hAlign_, float(boxW), float(lineWidths[r.line] + 2 * outline))) +
                    outline + r.x;
            // Lines the runs up on a common base line: with a largest ascent of 20, a run whose
            // font has 16 is moved down by 4.
            int y = top + r.line * lineHeight + ascent - TTF_FontAscent(fonts[r.font]);
            // The outline goes first so that the fill covers its inner part. Its surface is larger
            // by the outline's thickness on each side, hence the shift up and left.
            if (r.outline) blendCoverage(canvas, r.outline, x - outline, y - outline, outlineColor_);
            blendCoverage(canvas, r.fill, x, y, textColor_);
        }
        texture_ = Texture2D::createWithSurface(canvas);
    } else if (boxW > kMaxTextureSide || boxH > kMaxTextureSide) {
        log("label: text block %dx%d is too large to draw", boxW, boxH);
    }
    // Runs are released whether or not a canvas was made, so an oversized label loses only its
    // picture.
    for (const Run& r : runs) {
        SDL_FreeSurface(r.fill);
        if (r.outline) SDL_FreeSurface(r.outline);
    }
}

void Label::layoutBitmap() {
    std::u32string text = printable(text_);
    if (!bmfont_ || text.empty()) {
        setContentSize(dimensions_);
        return;
    }
    const BMFont& font = *bmfont_;
    std::vector<float> advances(text.size(), 0);
    for (size_t i = 0; i < text.size(); ++i) {
        if (const BMFont::Glyph* g = font.glyph(text[i])) advances[i] = g->xAdvance;
        // Kerning is charged to the second character of a pair, as the placing loop below does
        // when it moves the pen.
        if (i > 0) advances[i] += font.kerning(text[i - 1], text[i]);
    }
    std::vector<TextLine> lines = breakLines(text, advances, wrapWidth());
    numLines_ = int(lines.size());
    const float lineHeight = font.getLineHeight();
    float textW = 0;
    for (const auto& l : lines) textW = std::max(textW, l.width);
    const float textH = lineHeight * float(lines.size());
    const float boxW = dimensions_.width > 0 ? dimensions_.width : textW;
    const float boxH = dimensions_.height > 0 ? dimensions_.height : textH;
    setContentSize(Size(boxW, boxH));
    const float top = alignOffset(vAlign_, boxH, textH);
    for (size_t li = 0; li < lines.size(); ++li) {
        const TextLine& line = lines[li];
        float pen = alignOffset(hAlign_, boxW, line.width);
        const float lineTop = top + float(li) * lineHeight;
        for (size_t i = line.begin; i < line.end; ++i) {
            // The first character of a line has no neighbour on its left, so kerning from the
            // previous line's end must not shift it.
            if (i > line.begin) pen += font.kerning(text[i - 1], text[i]);
            const BMFont::Glyph* g = font.glyph(text[i]);
            // A character the font lacks draws nothing and adds no advance, in step with the 0 it
            // was given above.
            if (!g) continue;
            Texture2D* page = font.page(g->page);
            // A space often has an empty rectangle: it yields no quad, but the pen still moves on
            // below.
            if (page && g->rect.size.width > 0 && g->rect.size.height > 0) {
                float left = pen + g->xOffset, glyphTop = lineTop + g->yOffset;
                // Turns the downward layout into the node's upward y axis. In a box 40 high, a
                // glyph 20 high whose top is 5 down gets its lower edge at 40 - 5 - 20 = 15.
                glyphs_.push_back({Rect(left, boxH - glyphTop - g->rect.size.height, g->rect.size.width,
                                        g->rect.size.height),
                                   g->rect, page});
            }
            pen += g->xAdvance;
        }
    }
}

void Label::draw(Renderer& renderer, const AffineTransform& m) {
    const Color4B c(getDisplayedColor(), getDisplayedOpacity());
    if (c.a == 0) return;
    if (texture_) {
        const Size& s = getContentSize();
        // Corners run from bottom left round to top left. Row 0 of the texture is the top of the
        // text, so the lower corners take v = 1.
        Vertex v[4] = {{m.apply({0, 0}), c, {0, 1}},
                       {m.apply({s.width, 0}), c, {1, 1}},
                       {m.apply({s.width, s.height}), c, {1, 0}},
                       {m.apply({0, s.height}), c, {0, 0}}};
        renderer.drawQuad(texture_.get(), v, blend_);
        return;
    }
    // One quad per glyph: unscaled labels then take the renderer's plain-copy path.
    for (const GlyphQuad& g : glyphs_) {
        // Converts page pixels to texture coordinates: x from 64 to 96 on a page 256 wide gives u
        // from 0.25 to 0.375. The page pointers stay valid because the label holds its font
        // through bmfont_.
        const float tw = float(g.page->getPixelsWide()), th = float(g.page->getPixelsHigh());
        const float u0 = g.texel.getMinX() / tw, u1 = g.texel.getMaxX() / tw;
        const float v0 = g.texel.getMinY() / th, v1 = g.texel.getMaxY() / th;
        Vertex v[4] = {{m.apply({g.local.getMinX(), g.local.getMinY()}), c, {u0, v1}},
                       {m.apply({g.local.getMaxX(), g.local.getMinY()}), c, {u1, v1}},
                       {m.apply({g.local.getMaxX(), g.local.getMaxY()}), c, {u1, v0}},
                       {m.apply({g.local.getMinX(), g.local.getMaxY()}), c, {u0, v0}}};
        renderer.drawQuad(g.page, v, blend_);
    }
}

}  // namespace engine
