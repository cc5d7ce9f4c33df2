/*
 * Answers time queries from process-wide fixed values when they are set, and from the system clock
 * otherwise.
 */
#include "engine/base/Clock.h"

#include <chrono>
#include <ctime>

namespace engine {
namespace {
std::optional<int64_t> g_fixed;
int g_fixedHour = 12;
std::optional<int64_t> g_fixedMs;
}  // namespace

int64_t Clock::now() { return g_fixed ? *g_fixed : static_cast<int64_t>(std::time(nullptr)); }

int Clock::localHour() {
    if (g_fixed) return g_fixedHour;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour;
}

int64_t Clock::nowMilliseconds() {
    // The millisecond override wins over the second one: with seconds fixed at 100 the answer is
    // 100000, but fixing milliseconds at 100250 as well gives 100250.
    if (g_fixedMs) return *g_fixedMs;
    if (g_fixed) return *g_fixed * 1000;
    using namespace std::chrono;
    return duration_cast<milliseconds>(system_clock::now().time_since_epoch()).count();
}

void Clock::setFixedMilliseconds(std::optional<int64_t> epochMilliseconds) { g_fixedMs = epochMilliseconds; }

void Clock::setFixed(std::optional<int64_t> epochSeconds, int localHour) {
    g_fixed = epochSeconds;
    g_fixedHour = localHour;
}

}  // namespace engine
