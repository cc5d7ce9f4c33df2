/*
 * Decodes whole, cut and forged picture bytes and checks that a texture comes back for the whole
 * ones and null for the rest. Assets are read raw from the source tree into strings, and decode
 * passes those bytes to createTextureFromBytes. pictureBytesSize reads the dimensions separately,
 * which gives the first test its expected values and shows in the second that the forged width is
 * really seen.
 */
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>
#include <string>

#include "engine/render/Texture2D.h"
#include "engine/render/TextureBytes.h"
#include "support/HeadlessTest.h"

namespace engine {
namespace {

std::string assetBytes(const std::string& name) {
    std::ifstream in(std::string(TILEFALL_SOURCE_DIR) + "/assets/" + name, std::ios::binary);
    std::ostringstream out;
    // A file that cannot be opened adds nothing here, so the caller gets an empty string.
    out << in.rdbuf();
    return out.str();
}

Texture2D* decode(const std::string& bytes) {
    return createTextureFromBytes(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size());
}

class TextureBytesTest : public testing::HeadlessTest {};

TEST_F(TextureBytesTest, PngAndJpegDecodeAtTheirHeaderSize) {
    for (const char* name : {"menu/jckuang.png", "menu/invitepic.jpg"}) {
        const std::string bytes = assetBytes(name);
        ASSERT_FALSE(bytes.empty()) << name;
        int w = 0, h = 0;
        ASSERT_TRUE(pictureBytesSize(reinterpret_cast<const uint8_t*>(bytes.data()), bytes.size(), w, h))
            << name;
        Texture2D* texture = decode(bytes);
        ASSERT_NE(texture, nullptr) << name;
        EXPECT_EQ(texture->getPixelsWide(), w) << name;
        EXPECT_EQ(texture->getPixelsHigh(), h) << name;
    }
}

// Bytes that are no picture, a cut picture, or a header claiming a huge size give no texture.
TEST_F(TextureBytesTest, AnythingElseIsRefused) {
    const std::string png = assetBytes("menu/jckuang.png");
    std::string huge = png;
    // PNG keeps its width big-endian in bytes 16 to 19, so these low two bytes give 0x13 * 256 +
    // 0x88 = 4864 + 136 = 5000.
    huge[18] = 0x13;  // width 0x1388: 5000 pixels
    huge[19] = static_cast<char>(0x88);
    int w = 0, h = 0;
    ASSERT_TRUE(pictureBytesSize(reinterpret_cast<const uint8_t*>(huge.data()), huge.size(), w, h));
    EXPECT_GT(w, kMaxTextureBytesSide);

    // The 20-byte cut ends just before the PNG height, while half the file keeps the whole header
    // but loses picture data.
    const std::string cases[] = {
        "",
        "<html>502 Bad Gateway</html>",
        "GIF89a\x01\x00\x01\x00",
        png.substr(0, 20),
        png.substr(0, png.size() / 2),
        // The system loader warned about tRNS forever on this cut download.
        assetBytes("play/addboy.png").substr(0, 300),
        huge,
        std::string("\xFF\xD8\xFF\xD9", 4),
    };
    for (const std::string& bytes : cases) EXPECT_EQ(decode(bytes), nullptr) << bytes.size() << " bytes";
    EXPECT_EQ(createTextureFromBytes(nullptr, 10), nullptr);
}

}  // namespace
}  // namespace engine
