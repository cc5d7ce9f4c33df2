#pragma once
// A process-wide count of changes to anything that is drawn: node geometry, colour, visibility and
// children, sprite pictures, label text, texture pixels, particles in flight, the running scene. The
// window loop redraws only when the count moved since the frame it showed, so a still screen costs
// no drawing at all. Whoever changes what a node draws calls bump(); a change that bumps without
// need costs one redraw, a missed bump leaves a stale picture on screen.

#include <atomic>
#include <cstdint>

namespace engine {

class DrawGeneration {
  public:
    static uint64_t current() { return counter().load(std::memory_order_relaxed); }
    static void bump() { counter().fetch_add(1, std::memory_order_relaxed); }

  private:
    static std::atomic<uint64_t>& counter() {
        static std::atomic<uint64_t> value{0};
        return value;
    }
};

}  // namespace engine
