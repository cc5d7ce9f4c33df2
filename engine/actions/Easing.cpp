/*
 * Computes the easing curves without keeping any state; the sine curves return 1 directly at the
 * end, where rounded trigonometry could miss it.
 */
#include "engine/actions/Easing.h"

#include <cmath>
#include <numbers>

namespace engine::easing {

namespace {
constexpr float kHalfPi = std::numbers::pi_v<float> / 2;
constexpr float kBackOvershoot = 1.70158f;
}  // namespace

float linear(float t) { return t; }

float sineIn(float t) { return t >= 1 ? 1 : 1 - std::cos(t * kHalfPi); }

float sineOut(float t) { return t >= 1 ? 1 : std::sin(t * kHalfPi); }

float sineInOut(float t) { return t >= 1 ? 1 : -0.5f * (std::cos(std::numbers::pi_v<float> * t) - 1); }

float easeIn(float t, float rate) { return std::pow(t, rate); }

float easeOut(float t, float rate) { return std::pow(t, 1 / rate); }

float easeInOut(float t, float rate) {
    // With rate 2, t = 0.25 gives 0.5 * 0.5^2 = 0.125, and t = 0.75 gives 1 - 0.5 * 0.5^2 = 0.875.
    t *= 2;
    if (t < 1) return 0.5f * std::pow(t, rate);
    return 1.0f - 0.5f * std::pow(2 - t, rate);
}

// At t = 0.5 this is 0.25 * (1.35079 - 1.70158), about -0.088.
float backIn(float t) { return t * t * ((kBackOvershoot + 1) * t - kBackOvershoot); }

float backOut(float t) {
    t -= 1;
    return t * t * ((kBackOvershoot + 1) * t + kBackOvershoot) + 1;
}

}  // namespace engine::easing
