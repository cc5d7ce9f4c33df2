#include "engine/base/Random.h"

namespace engine {
namespace {

// splitmix64 to spread the seed, then xorshift64*: small, fast and identical everywhere.
uint64_t g_state = 0x9E3779B97F4A7C15ull;

uint64_t splitmix(uint64_t x) {
    x += 0x9E3779B97F4A7C15ull;
    x = (x ^ (x >> 30)) * 0xBF58476D1CE4E5B9ull;
    x = (x ^ (x >> 27)) * 0x94D049BB133111EBull;
    return x ^ (x >> 31);
}

}  // namespace

void Random::seed(uint64_t seed) {
    g_state = splitmix(seed);
    if (g_state == 0) g_state = 1;
}

int Random::next() {
    g_state ^= g_state >> 12;
    g_state ^= g_state << 25;
    g_state ^= g_state >> 27;
    return static_cast<int>((g_state * 0x2545F4914F6CDD1Dull) >> 33);
}

int Random::below(int n) { return n > 0 ? next() % n : 0; }

}  // namespace engine
