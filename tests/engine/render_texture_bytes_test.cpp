#include <gtest/gtest.h>

#include <fstream>
#include <iterator>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/render/Texture2D.h"
#include "engine/render/TextureBytes.h"

namespace engine {
namespace {

std::vector<uint8_t> readAsset(const std::string& name) {
    std::ifstream in(std::string(TILEFALL_SOURCE_DIR "/assets/") + name, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

void putBe32(std::vector<uint8_t>& b, size_t at, uint32_t v) {
    for (int i = 0; i < 4; ++i) b[at + i] = uint8_t(v >> (24 - 8 * i));
}

TEST(TextureBytes, DecodesPngAndJpegAtTheirSize) {
    struct Case {
        const char* asset;
        int side;
    } cases[] = {{"menu/ktpoint.png", 28}, {"menu/invitepic.jpg", 220}};
    for (const Case& c : cases) {
        const std::vector<uint8_t> bytes = readAsset(c.asset);
        ASSERT_FALSE(bytes.empty()) << c.asset;
        int w = 0, h = 0;
        ASSERT_TRUE(pictureBytesSize(bytes.data(), bytes.size(), w, h)) << c.asset;
        EXPECT_EQ(w, c.side);
        EXPECT_EQ(h, c.side);
        Texture2D* t = createTextureFromBytes(bytes.data(), bytes.size());
        ASSERT_NE(t, nullptr) << c.asset;
        EXPECT_EQ(t->getPixelsWide(), c.side);
        EXPECT_EQ(t->getPixelsHigh(), c.side);
    }
    AutoreleasePool::current().clear();
}

TEST(TextureBytes, RefusesWhatIsNotASmallStillPicture) {
    const std::vector<uint8_t> png = readAsset("menu/ktpoint.png");
    ASSERT_GT(png.size(), 24u);
    std::vector<uint8_t> huge = png;
    putBe32(huge, 16, 100000);  // header claims 100000 pixels wide
    std::vector<uint8_t> lying = png;
    putBe32(lying, 20, 29);  // header altered after it was written
    const std::string html = "<html><body>ad</body></html>";
    const std::string gif = "GIF89a\x01\x00\x01\x00\x00\x00\x00;";
    const std::vector<std::vector<uint8_t>> cases = {
        {},
        {html.begin(), html.end()},
        {gif.begin(), gif.end()},
        {png.begin(), png.begin() + 30},  // truncated after the header
        huge,
        lying,
    };
    for (size_t i = 0; i < cases.size(); ++i) {
        EXPECT_EQ(createTextureFromBytes(cases[i].data(), cases[i].size()), nullptr) << "case " << i;
    }
}

}  // namespace
}  // namespace engine
