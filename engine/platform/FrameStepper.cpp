#include "engine/platform/FrameStepper.h"

#include <algorithm>
#include <cmath>

#include "engine/scene/Director.h"

namespace engine {

namespace {
// Real frame times jitter around the interval; a frame a hair early still counts.
constexpr double kSlack = 1e-4;
}  // namespace

int FrameStepper::pendingTicks(double realSeconds) const {
    double interval = Director::getInstance()->getAnimationInterval();
    if (interval <= 0) return 0;
    double total = pending_ + std::max(0.0, realSeconds);
    return std::min(maxTicks_, static_cast<int>((total + kSlack) / interval));
}

int FrameStepper::advance(double realSeconds, double sleptSeconds) {
    Director* director = Director::getInstance();
    double interval = director->getAnimationInterval();
    // A stopped loop neither ticks nor saves up the time for later.
    if (interval <= 0 || !director->isAnimating()) {
        pending_ = 0;
        return 0;
    }
    pending_ += std::max(0.0, realSeconds);
    const int maxTicks =
        maxTicks_ + (sleptSeconds > 0 ? static_cast<int>(std::ceil(sleptSeconds / interval)) : 0);
    int ticks = 0;
    while (pending_ + kSlack >= interval && ticks < maxTicks) {
        director->tick(static_cast<float>(interval));
        pending_ -= interval;
        ++ticks;
    }
    if (ticks == maxTicks) pending_ = std::min(pending_, interval);
    pending_ = std::max(0.0, pending_);
    return ticks;
}

}  // namespace engine
