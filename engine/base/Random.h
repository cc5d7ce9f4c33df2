#pragma once
// The game's seeded pseudo-random source of non-negative integers (the C library's rand() in
// spirit, but with a fixed generator so a seed replays the same game on every platform).

#include <cstdint>

namespace engine {

class Random {
public:
    static constexpr int kMax = 0x7fffffff;

    static void seed(uint64_t seed);
    // A value in [0, kMax].
    static int next();
    // A value in [0, n) for n > 0; 0 otherwise.
    static int below(int n);
};

}  // namespace engine
