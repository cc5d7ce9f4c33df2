#pragma once
// Easing curves as pure functions of progress t in 0..1; each maps 0 to 0 and 1 to 1.

namespace engine::easing {

float linear(float t);
float sineIn(float t);
float sineOut(float t);
float sineInOut(float t);
// t^rate
float easeIn(float t, float rate);
// t^(1/rate)
float easeOut(float t, float rate);
// easeIn over the first half, its mirror over the second.
float easeInOut(float t, float rate);
// Pulls back below 0 before going; overshoots past 1 before settling.
float backIn(float t);
float backOut(float t);

}  // namespace engine::easing
