#pragma once
// Waiting for something that arrives from another thread (an HTTP answer) the way the game does:
// the director ticks at the fixed 1/60 s step, with a short real-time pause between frames, until
// done() holds or `limit` of real time has passed. Answers false on the time limit.
//
//   ASSERT_TRUE(engine::testing::tickUntil([&] { return answered; }));

#include <chrono>
#include <functional>

namespace engine::testing {

// `frames`, when given, counts the frames ticked.
bool tickUntil(const std::function<bool()>& done, std::chrono::milliseconds limit = std::chrono::seconds(10),
               int* frames = nullptr);

}  // namespace engine::testing
