// The real runner against a real server on loopback: what its server options send, and what
// --offline keeps back.

#include <gtest/gtest.h>
#include <sys/wait.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>
#include <vector>

#include "support/LoopbackHttpServer.h"
#include "support/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::LoopbackHttpServer;
using engine::testing::LoopbackReply;

// Both the server's fallback and the request filter test for this prefix with rfind(kParamPath, 0)
// == 0, which matches only at position 0. The runner appends something that differs from a fixed
// path, so a plain comparison would not do.
constexpr const char* kParamPath = "/QKGameServer/app/v1/gameParam/";

class OnlineE2E : public ::testing::Test {
  protected:
    void SetUp() override { dir_ = e2e::freshTestFolder(TILEFALL_E2E_WORK_DIR); }

    using Run = e2e::RunResult;

    Run run(const std::string& args) const {
        return e2e::runInFolder(dir_, "'" + std::string(TILEFALL_RUNNER) +
                                          "' --verbose --headless --frames 120 --data data " + args);
    }

    fs::path dir_;
    // A fresh fixture is built for each test, so the recorded requests start empty and exact
    // counts can be expected.
    LoopbackHttpServer server_;
};

TEST_F(OnlineE2E, ServerOptionSendsTheParameterRequestThere) {
    server_.setFallback([](const engine::testing::RecordedRequest& r) {
        return r.path.rfind(kParamPath, 0) == 0
                   ? LoopbackReply::text(R"({"code":0,"dataList":[{"name":"openad","value":"1"}]})")
                   : LoopbackReply::withStatus(404);
    });
    // The address is given with a trailing slash, while the log line checked below must show it
    // without one.
    Run r = run("--server " + server_.baseUrl() + "/");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    // The cross-promotion client asks the same server too; only the parameter request is looked at here.
    std::vector<engine::testing::RecordedRequest> requests;
    for (const auto& request : server_.requests()) {
        if (request.path.rfind(kParamPath, 0) == 0) requests.push_back(request);
    }
    ASSERT_EQ(requests.size(), 1u) << r.output;
    EXPECT_EQ(requests[0].method, "GET");
    // The prefix is 31 characters long, so the whole path must have 63; the 32 at the end are
    // checked by length only.
    EXPECT_EQ(requests[0].path.size(), std::string(kParamPath).size() + 32) << requests[0].path;
    EXPECT_NE(r.output.find("LogicServer--SendGameParam: " + server_.baseUrl() + "\n"), std::string::npos)
        << r.output;
    EXPECT_NE(r.output.find("在线参数::HTTP Status Code: 200"), std::string::npos) << r.output;
}

TEST_F(OnlineE2E, OfflineSendsNothingAndAHangingServerDoesNotHoldTheQuit) {
    server_.setFallback([](const engine::testing::RecordedRequest&) { return LoopbackReply::hanging(); });
    // A usable server address is passed along with --offline, so the zero count below comes from
    // the option and not from having nowhere to send.
    Run offline = run("--offline --param-server " + server_.baseUrl());
    ASSERT_EQ(offline.exitCode, 0) << offline.output;
    EXPECT_NE(offline.output.find("HttpClient: offline, GET " + server_.baseUrl() + " not sent"),
              std::string::npos)
        << offline.output;
    // Has to be checked before the second run: the server keeps counting, and the single request
    // expected there relies on starting from zero.
    EXPECT_EQ(server_.requestCount(), 0u);

    // Quitting with the request still held by the server ends cleanly (the bound on the wait is
    // checked by the client's own tests).
    Run hanging = run("--param-server " + server_.baseUrl());
    ASSERT_EQ(hanging.exitCode, 0) << hanging.output;
    EXPECT_EQ(server_.requestCount(), 1u);
}

TEST_F(OnlineE2E, ServerAddressesOtherThanHttpAreRefused) {
    // The exit code and message show the option being rejected outright; the fixture's server
    // plays no part here.
    Run r = run("--promo-server file:///etc");
    EXPECT_EQ(r.exitCode, 2);
    EXPECT_NE(r.output.find("--promo-server expects an http:// or https:// address"), std::string::npos)
        << r.output;
}

}  // namespace
