#pragma once
// The copy of a CPU-drawn frame that the window shows, kept so that a new frame sends the window only
// its rows that differ: a menu frame changes a few bands of rows (the stars, a pulsing button), and
// handing the display server the whole frame costs more than drawing it.

#include <cstdint>
#include <vector>

namespace engine {

// Rows [first, first + count) of a frame.
struct RowSpan {
    int first = 0;
    int count = 0;
    bool operator==(const RowSpan& o) const { return first == o.first && count == o.count; }
};

class ShownRows {
  public:
    // Spans closer than this many unchanged rows are sent as one: a few rows more cost less than
    // another request to the display server.
    static constexpr int kJoinGap = 4;

    // Compares a frame of 32-bit pixels with the copy shown before, takes over the rows that differ
    // and returns them as spans, top first. The whole frame after invalidate(), at the first call and
    // when the size changes; nothing when no row differs.
    const std::vector<RowSpan>& update(const void* pixels, int pitch, int width, int height);
    // The window lost its picture (exposed, resized, restored): the next update sends every row.
    void invalidate() { valid_ = false; }

  private:
    std::vector<uint32_t> copy_;
    int width_ = 0, height_ = 0;
    bool valid_ = false;
    std::vector<RowSpan> spans_;
};

}  // namespace engine
