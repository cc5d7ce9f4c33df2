/*
 * Ticks the director until a condition holds or real time runs out.
 */
#include "support/TickUntil.h"

#include <thread>

#include "engine/scene/Director.h"

namespace engine::testing {

bool tickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit, int* frames) {
    auto end = std::chrono::steady_clock::now() + limit;
    while (!done()) {
        if (std::chrono::steady_clock::now() > end) return false;
        Director::getInstance()->tick(1.0f / 60);
        // Adds to the caller's value without zeroing it first.
        if (frames) ++*frames;
        std::this_thread::sleep_for(std::chrono::milliseconds(1));
    }
    return true;
}

}  // namespace engine::testing
