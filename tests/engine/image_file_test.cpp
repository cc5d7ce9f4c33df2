/*
 * Compares the pixels that the engine's picture loader gives with those of SDL_image, then feeds
 * it damaged files through Texture2D. For the comparison each surface becomes rows of 32-bit ARGB
 * words, checked one by one until the first difference. The refusal cases write their bytes into
 * the test's folder, try to make a texture and read the log, which must hold exactly one line.
 * Surfaces are plain SDL pointers here, so the test frees what it loads.
 */
#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <iterator>

#include "engine/base/Ref.h"
#include "engine/image/ImageFile.h"
#include "engine/render/Texture2D.h"
#include "support/RenderFixtures.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

const fs::path kSource = TILEFALL_SOURCE_DIR;

// A file that cannot be opened gives an empty string, not an error, so a caller that cuts pieces
// out of the bytes checks their size first.
std::string readBytes(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), {}};
}

// Takes over the surface passed in and frees it; the caller owns the result. Null goes straight
// through, so a failed load reaches the caller's ASSERT.
SDL_Surface* argb(SDL_Surface* s) {
    if (!s) return nullptr;
    SDL_Surface* c = SDL_ConvertSurfaceFormat(s, SDL_PIXELFORMAT_ARGB8888, 0);
    SDL_FreeSurface(s);
    return c;
}

// The first pixel (x, y) where two ARGB surfaces differ, or "" when they are equal.
std::string firstDifference(SDL_Surface* a, SDL_Surface* b) {
    // The loops below use the bounds of a for both surfaces, so unequal sizes must end here.
    if (a->w != b->w || a->h != b->h) return "sizes differ";
    for (int y = 0; y < a->h; ++y) {
        // Rows are found by pitch, in bytes, because SDL may pad a row beyond its w pixels.
        auto* ra = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(a->pixels) + y * a->pitch);
        auto* rb = reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(b->pixels) + y * b->pitch);
        for (int x = 0; x < a->w; ++x)
            if (ra[x] != rb[x]) return "pixel " + std::to_string(x) + "," + std::to_string(y);
    }
    return "";
}

class ImageFileTest : public testsupport::RenderTest {};

}  // namespace

// Every shipped picture decodes to exactly the pixels the system loader gives, so frames stay the same.
TEST_F(ImageFileTest, ShippedPicturesDecodeToTheSamePixelsAsTheSystemLoader) {
    int checked = 0;
    for (const auto& entry : fs::recursive_directory_iterator(kSource / "assets")) {
        std::string ext = entry.path().extension().string();
        if (ext != ".png" && ext != ".jpg") continue;
        std::string why;
        SDL_Surface* ours = argb(image::load(entry.path().string(), why));
        SDL_Surface* theirs = argb(IMG_Load(entry.path().c_str()));
        ASSERT_TRUE(ours) << entry.path() << ": " << why;
        ASSERT_TRUE(theirs) << entry.path();
        EXPECT_EQ(firstDifference(ours, theirs), "") << entry.path();
        SDL_FreeSurface(ours);
        SDL_FreeSurface(theirs);
        ++checked;
    }
    // Without a minimum, a folder with no pictures in it would pass with nothing compared.
    EXPECT_GT(checked, 50);
    // An interlaced picture hands over its rows once per pass and must still come out whole.
    const fs::path interlaced = kSource / "tests/engine/data/pictures/interlaced.png";
    std::string why;
    // Not sent through argb(), so the comparison also requires the loader itself to hand out
    // ARGB8888.
    SDL_Surface* ours = image::load(interlaced.string(), why);
    SDL_Surface* theirs = argb(IMG_Load(interlaced.c_str()));
    ASSERT_TRUE(ours) << why;
    ASSERT_TRUE(theirs);
    EXPECT_EQ(firstDifference(ours, theirs), "");
    const uint32_t p =
        reinterpret_cast<const uint32_t*>(static_cast<uint8_t*>(ours->pixels) + 6 * ours->pitch)[5];
    EXPECT_EQ(p, 0xda5f8ad2u);  // (95, 138, 210) at alpha 218, as written
    SDL_FreeSurface(ours);
    SDL_FreeSurface(theirs);
}

// Broken, cut or oversized files are refused quickly with one "cannot load image" line and a reason.
TEST_F(ImageFileTest, HostilePicturesAreRefusedWithOneLine) {
    const std::string png = readBytes(kSource / "assets/play/addboy.png");
    ASSERT_GT(png.size(), 300u);
    std::string zeroWide = png.substr(0, 64);
    // In a PNG the width is the big-endian number at bytes 16 to 19, after the signature, chunk
    // length and chunk type.
    zeroWide.replace(16, 4, std::string(4, '\0'));
    struct Case {
        const char* name;
        std::string bytes;
        const char* reason;
    };
    // Twelve bytes of PNG are the 8-byte signature and a chunk length, enough to know the format
    // but not the size. The bytes of frame.jpg are just the start and end markers of a JPEG.
    const Case cases[] = {
        // The system loader warned about tRNS forever on this one.
        {"cut.png", png.substr(0, 300), "end of stream"},
        // 68 bytes that claim 60000x60000 pixels.
        {"huge.png", readBytes(kSource / "tests/engine/data/pictures/huge.png"),
         "60000x60000 is larger than 4096x4096"},
        {"huge.jpg", readBytes(kSource / "tests/engine/data/pictures/huge.jpg"), "30000x30000 is larger"},
        {"zero.png", zeroWide, "empty picture"},
        {"signature.png", png.substr(0, 12), "PNG cut before its header"},
        {"text.png", "not a picture", "not a PNG or JPEG file"},
        {"empty.png", "", "not a PNG or JPEG file"},
        {"frame.jpg", "\xff\xd8\xff\xd9", "JPEG without a frame header"},
    };
    for (const Case& c : cases) {
        fs::path path = dir_ / c.name;
        // The temporary stream closes at the end of the statement, so the bytes are on disk before
        // the load.
        std::ofstream(path, std::ios::binary) << c.bytes;
        clearLog();
        EXPECT_FALSE(Texture2D::createWithFile(path.string())) << c.name;
        ASSERT_EQ(logLines().size(), 1u) << c.name;
        const std::string& line = logLines()[0];
        // rfind with position 0 can match only at the start, so this is a prefix test.
        EXPECT_EQ(line.rfind("render: cannot load image " + path.string() + ": ", 0), 0u) << line;
        EXPECT_NE(line.find(c.reason), std::string::npos) << line;
    }
    // A folder with a picture's name is turned away by the file lookup, with a different message.
    fs::create_directories(dir_ / "folder.png");
    clearLog();
    EXPECT_FALSE(Texture2D::createWithFile((dir_ / "folder.png").string()));
    EXPECT_TRUE(logged("FileUtils: file not found: \"" + (dir_ / "folder.png").string() + "\""));
}
