#pragma once
// A simple greedy player for soak and crash runs (`tilefall --autoplay STAGES`): whenever the board
// takes touches it taps a largest group, through the same input queue a finger uses; a failed stage
// starts a new game. It skips the lessons (they wait for touches elsewhere) and asks the runner to
// quit once STAGES stages have ended. Ties between equally large groups are broken by its own seeded
// generator, so the game's deals stay those of the seed.

#include <cstdint>

namespace autoplay {

// Starts playing on the running director; `stages` > 0.
void install(int stages, uint64_t seed);
void uninstall();
// Stages that have ended (passed or failed) since install.
int stagesEnded();

}  // namespace autoplay
