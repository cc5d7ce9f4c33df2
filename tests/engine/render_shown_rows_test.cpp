#include <gtest/gtest.h>

#include <cstdint>
#include <vector>

#include "engine/render/ShownRows.h"

using namespace engine;

namespace {

constexpr int kW = 5, kH = 40, kPitch = kW * 4 + 12;  // rows padded, as surfaces may be

struct Frame {
    std::vector<uint8_t> bytes = std::vector<uint8_t>(size_t(kPitch) * kH, 0);
    uint32_t* row(int y) { return reinterpret_cast<uint32_t*>(bytes.data() + size_t(y) * kPitch); }
};

}  // namespace

// Only rows that differ from the frame shown last are sent, runs of them joined across small gaps;
// the padding after a row never counts; after invalidate() every row is sent again.
TEST(ShownRowsTest, SendsTheRowsThatChanged) {
    ShownRows shown;
    Frame f;
    EXPECT_EQ(shown.update(f.bytes.data(), kPitch, kW, kH), (std::vector<RowSpan>{{0, kH}}));
    EXPECT_TRUE(shown.update(f.bytes.data(), kPitch, kW, kH).empty());

    f.bytes[size_t(kPitch) * 3 + kW * 4 + 1] = 9;  // padding only
    EXPECT_TRUE(shown.update(f.bytes.data(), kPitch, kW, kH).empty());

    f.row(0)[4] = 1;
    f.row(2)[0] = 1;                            // joins row 0 across one unchanged row
    f.row(2 + ShownRows::kJoinGap + 2)[1] = 1;  // one row beyond the gap: a span of its own
    f.row(kH - 1)[2] = 1;
    EXPECT_EQ(shown.update(f.bytes.data(), kPitch, kW, kH),
              (std::vector<RowSpan>{{0, 3}, {2 + ShownRows::kJoinGap + 2, 1}, {kH - 1, 1}}));
    // Taken over: the same frame again sends nothing; changing a row back sends it.
    EXPECT_TRUE(shown.update(f.bytes.data(), kPitch, kW, kH).empty());
    f.row(kH - 1)[2] = 0;
    EXPECT_EQ(shown.update(f.bytes.data(), kPitch, kW, kH), (std::vector<RowSpan>{{kH - 1, 1}}));

    shown.invalidate();
    EXPECT_EQ(shown.update(f.bytes.data(), kPitch, kW, kH), (std::vector<RowSpan>{{0, kH}}));
    // A new size is a new picture.
    EXPECT_EQ(shown.update(f.bytes.data(), kPitch, kW, kH - 1), (std::vector<RowSpan>{{0, kH - 1}}));
}
