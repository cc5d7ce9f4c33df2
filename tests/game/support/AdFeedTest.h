#pragma once
// A real play scene with both ad feeds pointed at a real HTTP server on loopback: the fixture of the
// ad feed tests. Answers come from other threads: tests wait for them with tickUntil.

#include <string>
#include <vector>

#include "game/support/PlaySceneTest.h"
#include "support/LoopbackHttpServer.h"
#include "support/TickUntil.h"

class ChessBoard;
class SendHttp;

inline constexpr const char* kAdAskPath = "/agent/openRequest.do";
inline constexpr const char* kShenMiPath = "/v10/getad";

class AdFeedTest : public PlaySceneTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    static SendHttp* feed();
    // A new play scene layer: its banner web view takes one page until the next refresh, so cases that
    // load several need fresh ones.
    void freshBoard();

    // Frames for a while, so anything that would arrive has arrived.
    void settle();

    // Serves `answer` to the first feed's ad request, sends it and waits until the answer was read.
    void askWith(const std::string& answer);

    size_t requests(const std::string& path) const { return server_.requestCount(path); }
    // The texts of the labels under `node`, each followed by "|".
    static std::string texts(engine::Node* node);
    // A small real PNG picture (28 x 28).
    static std::string pngBytes();

    engine::testing::LoopbackHttpServer server_;
    ChessBoard* board_ = nullptr;
    std::vector<std::string> opened_;  // links the first feed asked to open
};
