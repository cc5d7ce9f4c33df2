// Bitmap font (.fnt) text.
#include "FuzzSupport.h"
#include "engine/label/BMFont.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    fuzzsupport::quiet();
    // Pages point into an empty folder: the text is what is under test, not the pictures.
    auto font = engine::BMFont::parse(fuzzsupport::text(data, size), fuzzsupport::scratchDir().string() + "/",
                                      "fuzz");
    if (font) {
        for (char32_t c : {U'A', U'0', U' ', char32_t(0x4e00)}) (void)font->glyph(c);
        (void)font->kerning(U'A', U'B');
    }
    return 0;
}
