// The real runner's --ad-demo against a loopback stand-in for the ad networks: one ask at launch,
// read into the play scene's panel, its display reports sent, and the second feed asked when the
// first has no ad.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "support/LoopbackHttpServer.h"
#include "support/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::LoopbackHttpServer;
using engine::testing::LoopbackReply;

// Each test registers its replies on server_ first, then calls run(), which returns once the
// runner has ended, so request counts and output are final when checked.
class AdDemoE2E : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = e2e::freshTestFolder(TILEFALL_E2E_WORK_DIR); }

    std::string run(const std::string& args) const {
        // The frame limit ends the run without a quit script. The single quotes keep a runner path
        // with spaces in one piece.
        const e2e::RunResult r = e2e::runInFolder(
            dir_, "'" + std::string(TILEFALL_RUNNER) +
                      "' --verbose --headless --frames 300 --data data --start --ad-demo --server " +
                      server_.baseUrl() + " " + args);
        // EXPECT, because gtest's ASSERT macros cannot be used in a function that returns a value;
        // the output still reaches the caller's checks.
        EXPECT_EQ(r.exitCode, 0);
        return r.output;
    }

    fs::path dir_;
    LoopbackHttpServer server_;
};

TEST_F(AdDemoE2E, TextBannerIsReadAndReported) {
    // The report address is built from server_ itself, so the display report comes back here and
    // can be counted.
    server_.reply("/agent/openRequest.do",
                  LoopbackReply::text(R"({"res":1,"co":1,"mg":"","ad":[{"at":1,"ati":"Hello","es":{"0":[")" +
                                      server_.url("/es/shown") + R"("]}}]})"));
    const std::string out = run("");
    EXPECT_EQ(server_.requestCount("/agent/openRequest.do"), 1u) << out;
    // The 1 is the reply's "at" value, which shows that the ad was parsed.
    EXPECT_NE(out.find("get pArrayAdFirst[0],at is 1"), std::string::npos) << out;
    EXPECT_EQ(server_.requestCount("/es/shown"), 1u) << out;
}

TEST_F(AdDemoE2E, NoAdFallsBackToTheSecondFeed) {
    server_.reply("/agent/openRequest.do",
                  LoopbackReply::text(R"({"res":1,"co":0,"mg":"","ad":[],"note":"no ad for this slot"})"));
    // This feed is empty too, so the test covers the ask alone, with no ad to show.
    server_.reply("/v10/getad", LoopbackReply::text(R"({"msg":"SUCCESS","count":0,"ads":[]})"));
    const std::string out = run("");
    EXPECT_EQ(server_.requestCount("/v10/getad"), 1u) << out;
    EXPECT_NE(out.find("toolsAN:sendAskMessage is end"), std::string::npos) << out;
}

}  // namespace
