/*
 * Follows text from UTF-8 decoding and line breaking to the picture a label draws. The layout
 * tests call the functions directly, with made-up widths; the label tests use real fonts and
 * inspect the label's own texture or the rendered screen. Bitmap fonts are written by the tests
 * themselves, so sizes, kerning and pixel positions can be worked out exactly. Font mappings,
 * fallback files and the bitmap font cache are shared by all labels, so they are set before each
 * label test and cleared after it.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/label/BMFont.h"
#include "engine/label/FontLibrary.h"
#include "engine/label/Label.h"
#include "engine/label/TextLayout.h"
#include "engine/scene/Scene.h"
#include "support/RenderFixtures.h"

using namespace engine;
using testsupport::RenderTest;

namespace {

// Absolute paths of fonts installed on a Linux system; the tests that draw with system fonts
// depend on these files.
const char* kLatin = "/usr/share/fonts/truetype/liberation2/LiberationSans-Regular.ttf";
const char* kCjk = "/usr/share/fonts/opentype/noto/NotoSansCJK-Regular.ttc";
const char* kThai = "/usr/share/fonts/truetype/tlwg/Loma.ttf";

class LabelTest : public RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        FontLibrary::getInstance().mapFont("Arial", kLatin);
        // MissingFontsFallBackOrDrawNothingWithoutCrashing remaps this empty name together with
        // Arial to leave a label with no main font.
        FontLibrary::getInstance().mapFont("", kLatin);
        FontLibrary::getInstance().setFallbackFiles({kCjk, kThai});
    }
    void TearDown() override {
        FontLibrary::reset();
        BMFont::clearCache();
        RenderTest::TearDown();
    }
};

// Pixels with any alpha in a texture, and their bounding box.
struct Ink {
    // The minima start huge and the maxima at -1, so the first pixel found sets all four. With
    // count 0 the box means nothing.
    int count = 0, minX = 1 << 30, minY = 1 << 30, maxX = -1, maxY = -1;
};
Ink inkOf(const Texture2D* t) {
    Ink ink;
    // A label with nothing to draw has no texture, which counts as no ink.
    if (!t) return ink;
    // Only alpha above 128 counts, which leaves out the faint edges of smoothed glyphs.
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x)
            if (t->getPixel(x, y).a > 128) {
                ++ink.count;
                ink.minX = std::min(ink.minX, x), ink.maxX = std::max(ink.maxX, x);
                ink.minY = std::min(ink.minY, y), ink.maxY = std::max(ink.maxY, y);
            }
    return ink;
}

// Both textures must exist; different sizes count as different pictures.
bool sameTexture(const Texture2D* a, const Texture2D* b) {
    if (a->getPixelsWide() != b->getPixelsWide() || a->getPixelsHigh() != b->getPixelsHigh()) return false;
    for (int y = 0; y < a->getPixelsHigh(); ++y)
        for (int x = 0; x < a->getPixelsWide(); ++x)
            if (!(a->getPixel(x, y) == b->getPixel(x, y))) return false;
    return true;
}

std::vector<std::string> lineTexts(const std::u32string& text, float maxWidth) {
    // Every code point is one unit wide, so maxWidth is simply a number of characters: "aaa bbb"
    // fills a width of 7.
    std::vector<float> adv(text.size(), 1.0f);
    std::vector<std::string> out;
    for (const auto& l : breakLines(text, adv, maxWidth))
        out.push_back(encodeUtf8(text.substr(l.begin, l.end - l.begin)));
    return out;
}

}  // namespace

TEST(TextLayout, BreaksAtWordBoundariesOfEveryScriptAndInsideOverlongWords) {
    using Lines = std::vector<std::string>;
    // A maxWidth of 0 turns wrapping off, so only newlines break, and an empty text has no lines
    // at all. Spaces at a wrap are dropped, while a zero-width space stays at the end of its line:
    // with the four letters before it, it makes 5 of the 6 units allowed.
    struct Case {
        std::u32string text;
        float maxWidth;
        Lines expected;
    } cases[] = {
        {U"aaa bbb ccc", 7, {"aaa bbb", "ccc"}},    {U"hello   world", 5, {"hello", "world"}},
        {U"aaaaaaaaaa", 4, {"aaaa", "aaaa", "aa"}}, {U"一二三四五", 2, {"一二", "三四", "五"}},
        {U"你好，世界", 2, {"你", "好，", "世界"}},  // closing punctuation stays with its character
        {U"ok 一二三", 4, {"ok 一", "二三"}},       {U"a\n\nb", 0, {"a", "", "b"}},
        {U"no wrap at all", 0, {"no wrap at all"}}, {U"", 5, {}},
        // Korean breaks between its spaced words, never inside one.
        {U"스테이지 번호만큼", 5, {"스테이지", "번호만큼"}},
        // Thai breaks at the zero-width spaces between words before any syllable start...
        {U"กกกก​ขขขข", 6, {"กกกก​", "ขขขข"}},
        // ...and at a syllable start only when one word is longer than the line.
        {U"กขคง", 2, {"กข", "คง"}},
    };
    for (const auto& c : cases) EXPECT_EQ(lineTexts(c.text, c.maxWidth), c.expected) << encodeUtf8(c.text);
}

TEST(TextLayout, DecodesUtf8AndReplacesMalformedBytes) {
    EXPECT_EQ(decodeUtf8("a\xC3\xA9\xE4\xB8\x80"), U"a\u00E9\u4E00");
    // 0xFF can never start a sequence and becomes one replacement character. The cut sequence E4
    // B8 becomes two, one for each byte. The literal is split because the b would otherwise be
    // read as another hex digit of \xFF.
    EXPECT_EQ(decodeUtf8("\xFF"
                         "b\xE4\xB8"),
              U"\uFFFD"
              "b\uFFFD\uFFFD");
    // Thai letters take three bytes each in UTF-8, so this round trip covers long sequences and a
    // plain space together.
    EXPECT_EQ(encodeUtf8(decodeUtf8("สวัสดี 你好")), "สวัสดี 你好");
}

// Latin, Chinese and Thai all draw real glyphs: the fallback fonts replace the boxes the Latin font
// would draw for characters it lacks.
TEST_F(LabelTest, SystemFontLabelsDrawGlyphsForLatinChineseAndThai) {
    for (const char* text : {"Score 1200", "你好世界", "สวัสดีครับ"}) {
        SCOPED_TRACE(text);
        Label* label = Label::createWithSystemFont(text, "Arial", 30);
        ASSERT_TRUE(label);
        Ink ink = inkOf(label->getTexture());
        EXPECT_GT(ink.count, 60);
        EXPECT_EQ(label->getStringNumLines(), 1);
        EXPECT_GT(label->getContentSize().width, 40);
        // One unit of label width is one texture pixel, with no scaling in between.
        EXPECT_EQ(label->getContentSize().width, float(label->getTexture()->getPixelsWide()));
        // Without fallbacks, the same text must look different unless the Latin font has it.
        FontLibrary::getInstance().setFallbackFiles({});
        Label* plain = Label::createWithSystemFont(text, "Arial", 30);
        // The fallback list is shared, so it is put back at once for the next text in the loop.
        FontLibrary::getInstance().setFallbackFiles({kCjk, kThai});
        // Only the Latin text may look the same without fallbacks; for the others an equal picture
        // would mean that the fallback fonts were never used.
        EXPECT_EQ(sameTexture(label->getTexture(), plain->getTexture()), std::string(text) == "Score 1200");
    }
    // On screen: the label's glyphs land inside its box around its position.
    Scene* scene = runScene();
    Label* label = Label::createWithSystemFont("你好", "Arial", 40);
    label->setPosition(320, 480);
    label->setColor({255, 0, 0});
    scene->addChild(label);
    renderScene();
    int red = 0;
    // The area reaches 60 to each side of the label's position and 40 above and below, while two
    // 40-point ideographs are about 80 wide.
    for (int y = 440; y < 520; ++y)
        for (int x = 260; x < 380; ++x) red += pixelAt(float(x), float(y)).r > 128;
    // A minimum well below the full ink, so the check does not depend on the exact shapes of the
    // glyphs.
    EXPECT_GT(red, 100);
}

TEST_F(LabelTest, WrapsAtTheMaximumWidthAndCountsLines) {
    Label* label = Label::createWithSystemFont("one two three four five six", "Arial", 30);
    const float oneLine = label->getContentSize().width;
    EXPECT_EQ(label->getStringNumLines(), 1);
    // The limit is a fraction of the measured width, so it does not depend on the font: text 2.5
    // times as wide as the limit cannot fit on two lines.
    label->setMaxLineWidth(oneLine / 2.5f);
    EXPECT_GE(label->getStringNumLines(), 3);
    EXPECT_LE(label->getContentSize().width, oneLine / 2.5f);
    const float lineHeight = label->getContentSize().height / float(label->getStringNumLines());
    EXPECT_NEAR(lineHeight, 34, 4);

    Label* cjk = Label::createWithTTF("一二三四五六七八九十", "font/Arial.ttf", 30);
    EXPECT_EQ(cjk->getStringNumLines(), 1);
    cjk->setMaxLineWidth(100);  // three 30-point ideographs a line
    // Ten characters at three to a line give 3 + 3 + 3 + 1.
    EXPECT_EQ(cjk->getStringNumLines(), 4);
    EXPECT_LE(cjk->getContentSize().width, 100);

    label->setString("first\nsecond\n\nfourth");
    // The empty line between two newlines counts as a line of its own.
    EXPECT_EQ(label->getStringNumLines(), 4);
    // Windows line ends draw no boxes: the same picture as plain newlines.
    RefPtr<Texture2D> unix = label->getTexture();
    // The RefPtr keeps the earlier picture alive, since setting a new string gives the label
    // another texture.
    label->setString("first\r\nsecond\r\n\r\nfourth");
    EXPECT_TRUE(sameTexture(unix.get(), label->getTexture()));
    label->setString("");
    EXPECT_EQ(label->getStringNumLines(), 0);
    // Code that reads a label's texture must expect null once the text is empty.
    EXPECT_EQ(label->getTexture(), nullptr);
}

TEST_F(LabelTest, AlignsInsideItsDimensions) {
    struct Case {
        TextHAlignment h;
        TextVAlignment v;
        int expectX, expectY;  // where the ink's centre should be in the 300x200 box, top-left origin
    } cases[] = {
        {TextHAlignment::Left, TextVAlignment::Top, 30, 20},
        {TextHAlignment::Center, TextVAlignment::Center, 150, 100},
        {TextHAlignment::Right, TextVAlignment::Bottom, 270, 180},
    };
    for (const auto& c : cases) {
        Label* label = Label::createWithSystemFont("MMMM", "Arial", 20, Size(300, 200), c.h, c.v);
        EXPECT_EQ(label->getContentSize(), Size(300, 200));
        Ink ink = inkOf(label->getTexture());
        // The expected centres mirror each other: 30 from the left edge and 300 - 30 = 270, then
        // 20 from the top and 200 - 20 = 180. The tolerance of 12 absorbs the font's own metrics.
        EXPECT_NEAR((ink.minX + ink.maxX) / 2, c.expectX, 12) << int(c.h);
        EXPECT_NEAR((ink.minY + ink.maxY) / 2, c.expectY, 12) << int(c.v);
    }
}

TEST_F(LabelTest, OutlineSurroundsTheGlyphsAndDefaultSizeDrawsNone) {
    Label* label = Label::createWithSystemFont("O", "Arial", 40);
    const Size plain = label->getContentSize();
    const int plainInk = inkOf(label->getTexture()).count;
    label->enableOutline({0, 0, 0, 100});  // size left at its default
    // Enabled does not mean drawn: with the default size the flag is set, yet the label keeps its
    // plain size.
    EXPECT_TRUE(label->isOutlineEnabled());
    EXPECT_EQ(label->getContentSize(), plain);
    label->enableOutline({0, 0, 255, 255}, 3);
    // An outline of 3 adds 3 on every side, so 6 to the width and 6 to the height.
    EXPECT_EQ(label->getContentSize(), Size(plain.width + 6, plain.height + 6));
    int blue = 0;
    const Texture2D* t = label->getTexture();
    for (int y = 0; y < t->getPixelsHigh(); ++y)
        for (int x = 0; x < t->getPixelsWide(); ++x) {
            Color4B p = t->getPixel(x, y);
            // Each comparison adds 0 or 1. The low red limit keeps white glyph pixels, which are
            // also strong in blue, out of the count.
            blue += p.a > 200 && p.b > 200 && p.r < 60;
        }
    EXPECT_GT(blue, plainInk / 3);
}

TEST_F(LabelTest, MissingFontsFallBackOrDrawNothingWithoutCrashing) {
    Label* ttf = Label::createWithTTF("abc", "font/none.ttf", 20);
    // A missing font still gives a label, so the caller never has to handle null for it.
    ASSERT_TRUE(ttf);
    EXPECT_GT(inkOf(ttf->getTexture()).count, 10);  // drawn in the system font
    EXPECT_TRUE(logged("label: cannot open font font/none.ttf: missing or unreadable"));
    FontLibrary::getInstance().mapFont("", "font/also-missing.ttf");
    FontLibrary::getInstance().mapFont("Arial", "font/also-missing.ttf");
    // The fallback files from SetUp are still in place, but they do not stand in for a missing
    // main font: nothing is drawn.
    Label* none = Label::createWithSystemFont("abc", "Arial", 20);
    ASSERT_TRUE(none);
    EXPECT_EQ(none->getTexture(), nullptr);
    Scene* scene = runScene();
    scene->addChild(none);
    // Drawing a scene that holds a label without a texture must simply skip it.
    renderScene();
}

namespace {

// A page with two glyphs: 'A' a red 8x10 block, 'B' a green one.
void writeBitmapFont(const std::filesystem::path& dir) {
    SDL_Surface* page = testsupport::solidSurface(32, 16, {0, 0, 0, 0});
    SDL_Rect a{0, 0, 8, 10}, b{8, 0, 8, 10};
    // The fill colours are raw pixel values in ARGB order, so 0xffff0000 is opaque red.
    SDL_FillRect(page, &a, 0xffff0000);
    SDL_FillRect(page, &b, 0xff00ff00);
    testsupport::savePng(page, dir / "font/blocks.png");
    std::ofstream(dir / "font/blocks.fnt")
        << "info face=\"Blocks\" size=16 bold=0\n"
           "common lineHeight=14 base=12 scaleW=32 scaleH=16 pages=1\n"
           "page id=0 file=\"blocks.png\"\n"
           "chars count=3\n"
           "char id=65 x=0 y=0 width=8 height=10 xoffset=0 yoffset=2 xadvance=10 page=0 chnl=15\n"
           "char id=66 x=8 y=0 width=8 height=10 xoffset=1 yoffset=2 xadvance=10 page=0 chnl=15\n"
           "char id=32 x=0 y=0 width=0 height=0 xoffset=0 yoffset=0 xadvance=5 page=0 chnl=15\n"
           "kernings count=1\n"
           "kerning first=65 second=66 amount=-2\n";
}

}  // namespace

// The zero-width spaces that mark Thai word boundaries are invisible: a text with them draws exactly
// the picture of the text without them, in a system font and in a bitmap font that lacks the glyph.
TEST_F(LabelTest, ZeroWidthSpacesTakeNoRoom) {
    Label* marked = Label::createWithSystemFont("เลือก\u200bด่าน\u200bที่", "Arial", 30);
    Label* plain = Label::createWithSystemFont("เลือกด่านที่", "Arial", 30);
    ASSERT_TRUE(marked && plain);
    EXPECT_EQ(marked->getContentSize(), plain->getContentSize());
    EXPECT_TRUE(sameTexture(marked->getTexture(), plain->getTexture()));

    writeBitmapFont(dir_);
    Label* bitmapMarked = Label::createWithBMFont("font/blocks.fnt", "B\u200bA\u200b");
    Label* bitmapPlain = Label::createWithBMFont("font/blocks.fnt", "BA");
    ASSERT_TRUE(bitmapMarked && bitmapPlain);
    EXPECT_EQ(bitmapMarked->getContentSize(), bitmapPlain->getContentSize());
}

TEST_F(LabelTest, BitmapFontLabelDrawsGlyphsFromItsPage) {
    writeBitmapFont(dir_);
    Scene* scene = runScene();
    Label* label = Label::createWithBMFont("font/blocks.fnt", "AB");
    ASSERT_TRUE(label);
    EXPECT_EQ(label->getContentSize(), Size(18, 14));  // 10 + 10 - 2 kerning; one line of 14
    // With the anchor at the lower left, the position below is the corner from which the pixel
    // coordinates are counted.
    label->setAnchorPoint({0, 0});
    label->setPosition(100, 100);
    scene->addChild(label);
    renderScene();
    // 'A' covers x 100..108 and, 2 below the line top (y 114), rows 102..112; 'B' starts at 100+8+1.
    EXPECT_COLOR_NEAR(pixelAt(104, 107), (Color4B{255, 0, 0, 255}), 0);
    // B covers x 109 to 117, so 113 is its middle.
    EXPECT_COLOR_NEAR(pixelAt(113, 107), (Color4B{0, 255, 0, 255}), 0);
    // Row 113 lies in the gap of 2 above the glyphs, between their top at 112 and the line top at
    // 114.
    EXPECT_COLOR_NEAR(pixelAt(104, 113), (Color4B{0, 0, 0, 255}), 0);
    // The one-pixel gap between the end of A at 108 and the start of B at 109.
    EXPECT_COLOR_NEAR(pixelAt(108.5f, 107), (Color4B{0, 0, 0, 255}), 0);
    // One copy for each glyph.
    EXPECT_EQ(frame_->getStats().copies, 2);

    label->setString("AB AB AB");
    // "AB AB" would take 18 + 5 + 18 = 41, so with a limit of 20 each pair gets its own line, and
    // 3 lines of 14 make 42.
    label->setMaxLineWidth(20);
    EXPECT_EQ(label->getStringNumLines(), 3);
    EXPECT_EQ(label->getContentSize(), Size(18, 42));
    // The box width now decides the wrapping in place of the earlier limit of 20. All three pairs
    // need 18 + 5 + 18 + 5 + 18 = 64, just over 60, so the last one moves down.
    label->setDimensions(60, 50);
    label->setAlignment(TextHAlignment::Right, TextVAlignment::Bottom);
    EXPECT_EQ(label->getContentSize(), Size(60, 50));
    EXPECT_EQ(label->getStringNumLines(), 2);  // 60 wide: "AB AB" fits on the first line
}

TEST_F(LabelTest, BrokenBitmapFontsDrawNothing) {
    std::filesystem::create_directories(dir_ / "font");
    // The quote is never closed and the id is not a number, so no glyph, page or line height can
    // come out of this file.
    std::ofstream(dir_ / "font/broken.fnt") << "info face=\"x\nchar id=oops\n";
    for (const char* file : {"font/broken.fnt", "font/missing.fnt"}) {
        Label* label = Label::createWithBMFont(file, "AB");
        ASSERT_TRUE(label);
        // An unusable font still gives a label, with no size and no lines.
        EXPECT_EQ(label->getContentSize(), Size(0, 0));
        EXPECT_EQ(label->getStringNumLines(), 0);
    }
    EXPECT_TRUE(logged("label: bitmap font font/broken.fnt has no usable glyphs, pages or line height"));
    EXPECT_TRUE(logged("label: cannot read bitmap font font/missing.fnt"));
}

// Ids, pages and code points beyond any integer are skipped with their line, never cast.
TEST_F(LabelTest, BitmapFontLinesWithOutOfRangeNumbersAreSkipped) {
    writeBitmapFont(dir_);
    // Appending keeps the nine good lines, so the font still loads. The page 4294967296 is 2^32,
    // which cut to 32 bits would turn into the existing page 0.
    std::ofstream(dir_ / "font/blocks.fnt", std::ios::app)
        << "char id=1e99 x=0 y=0 width=8 height=10 xadvance=10 page=0\n"
           "char id=67 x=1e40 y=-1e40 width=8 height=10 xadvance=1e300 page=0\n"
           "char id=68 x=0 y=0 width=8 height=10 xadvance=10 page=4294967296\n"
           "page id=1e10 file=\"blocks.png\"\n"
           "kerning first=-1 second=66 amount=3\n";
    auto font = BMFont::load("font/blocks.fnt");
    ASSERT_TRUE(font);
    EXPECT_EQ(font->glyphCount(), 4u) << "A, B, space and the clamped C";
    // The position and advance of C are clamped, not refused, so 1e300 becomes 65536 and the glyph
    // stays.
    EXPECT_EQ(font->glyph(U'C')->xAdvance, 65536.0f);
    // The skipped kerning line leaves the good pair at -2.
    EXPECT_EQ(font->kerning(U'A', U'B'), -2.0f);
    for (const char* line : {"label: bitmap font font/blocks.fnt line 10: char id out of range, line skipped",
                             "label: bitmap font font/blocks.fnt line 12: char page out of range, line skipped",
                             "label: bitmap font font/blocks.fnt line 13: page id out of range, line skipped",
                             "label: bitmap font font/blocks.fnt line 14: kerning pair out of range, line skipped"})
        EXPECT_TRUE(logged(line)) << line;
}
