#pragma once
// The clock the game asks for dates: current time in whole seconds and the local hour.
// Tests fix it; otherwise it reads the system clock.

#include <cstdint>
#include <optional>

namespace engine {

class Clock {
public:
    static int64_t now();  // seconds since the epoch
    static int localHour();  // 0..23
    // Milliseconds since the epoch, for request time stamps finer than a second.
    static int64_t nowMilliseconds();
    // Fixes the clock for tests; std::nullopt returns to the system clock.
    static void setFixed(std::optional<int64_t> epochSeconds, int localHour = 12);
    // Fixes nowMilliseconds() alone; without it a fixed clock answers its seconds times 1000.
    static void setFixedMilliseconds(std::optional<int64_t> epochMilliseconds);
};

}  // namespace engine
