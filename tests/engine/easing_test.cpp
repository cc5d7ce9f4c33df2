/*
 * Checks easing curves against expected values at a quarter, half and three quarters of the way,
 * and checks that each starts at 0 and ends at 1. Curves that take a rate are wrapped in lambdas,
 * so one loop can call every row with a single argument.
 */
#include "engine/actions/Easing.h"

#include <gtest/gtest.h>

#include <functional>

using namespace engine;

namespace {

struct Sample {
    const char* name;
    std::function<float(float)> f;
    float at25, at50, at75;
};

TEST(Easing, CurvesAtSamplePointsAndEnds) {
    // The rate is an exponent for easeIn (0.25 squared is 0.0625) and its inverse for easeOut
    // (0.25 to the power 1/2 is 0.5), so rate 1 gives a straight line.
    const Sample samples[] = {
        {"sineIn", easing::sineIn, 0.0761205f, 0.2928932f, 0.6173166f},
        {"sineOut", easing::sineOut, 0.3826834f, 0.7071068f, 0.9238795f},
        {"sineInOut", easing::sineInOut, 0.1464466f, 0.5f, 0.8535534f},
        {"easeIn2", [](float t) { return easing::easeIn(t, 2); }, 0.0625f, 0.25f, 0.5625f},
        {"easeOut2", [](float t) { return easing::easeOut(t, 2); }, 0.5f, 0.7071068f, 0.8660254f},
        {"easeOut1", [](float t) { return easing::easeOut(t, 1); }, 0.25f, 0.5f, 0.75f},
        {"easeInOut2", [](float t) { return easing::easeInOut(t, 2); }, 0.125f, 0.5f, 0.875f},
        {"backIn", easing::backIn, -0.0641365f, -0.0876975f, 0.1825903f},
        {"backOut", easing::backOut, 0.8174097f, 1.0876975f, 1.0641365f},
    };
    for (const auto& s : samples) {
        SCOPED_TRACE(s.name);
        EXPECT_NEAR(s.f(0.25f), s.at25, 1e-5);
        EXPECT_NEAR(s.f(0.5f), s.at50, 1e-5);
        EXPECT_NEAR(s.f(0.75f), s.at75, 1e-5);
        EXPECT_NEAR(s.f(0), 0, 1e-6);
        EXPECT_NEAR(s.f(1), 1, 1e-6);
    }
}

}  // namespace
