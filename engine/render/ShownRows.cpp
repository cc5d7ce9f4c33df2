/*
 * Compares a new frame row by row with the copy kept from the last call, copies over the rows that
 * differ and returns them as spans.
 */
#include "engine/render/ShownRows.h"

#include <cstring>

namespace engine {

const std::vector<RowSpan>& ShownRows::update(const void* pixels, int pitch, int width, int height) {
    spans_.clear();
    // An empty size reports nothing and leaves the copy and its valid flag as they were.
    if (width <= 0 || height <= 0) return spans_;
    const size_t rowBytes = size_t(width) * 4;
    auto rowOf = [&](int y) { return static_cast<const uint8_t*>(pixels) + size_t(y) * size_t(pitch); };
    if (!valid_ || width != width_ || height != height_) {
        width_ = width, height_ = height;
        copy_.resize(size_t(width) * size_t(height));
        for (int y = 0; y < height; ++y) std::memcpy(&copy_[size_t(y) * size_t(width)], rowOf(y), rowBytes);
        valid_ = true;
        spans_.push_back({0, height});
        return spans_;
    }
    for (int y = 0; y < height; ++y) {
        uint32_t* shown = &copy_[size_t(y) * size_t(width)];
        if (std::memcmp(shown, rowOf(y), rowBytes) == 0) continue;
        std::memcpy(shown, rowOf(y), rowBytes);
        // The difference counts the unchanged rows in between: after span {10, 1}, row 15 gives 15
        // - 11 = 4 and widens it to {10, 6}, while row 16 gives 5 and starts a new span.
        if (!spans_.empty() && y - (spans_.back().first + spans_.back().count) <= kJoinGap)
            spans_.back().count = y + 1 - spans_.back().first;
        else
            spans_.push_back({y, 1});
    }
    return spans_;
}

}  // namespace engine
