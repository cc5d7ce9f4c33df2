#include "engine/base/Clock.h"

#include <ctime>

namespace engine {
namespace {
std::optional<int64_t> g_fixed;
int g_fixedHour = 12;
}  // namespace

int64_t Clock::now() { return g_fixed ? *g_fixed : static_cast<int64_t>(std::time(nullptr)); }

int Clock::localHour() {
    if (g_fixed) return g_fixedHour;
    std::time_t t = std::time(nullptr);
    std::tm local{};
    localtime_r(&t, &local);
    return local.tm_hour;
}

void Clock::setFixed(std::optional<int64_t> epochSeconds, int localHour) {
    g_fixed = epochSeconds;
    g_fixedHour = localHour;
}

}  // namespace engine
