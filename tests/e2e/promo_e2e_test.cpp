// The real runner against a cross-promotion server on loopback: the launch's requests, the cache file
// and pictures in the data folder, and a tap on the icon and on the popup's picture reported back.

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
using engine::testing::RecordedRequest;

using e2e::readWholeFile;

// Fixture for one launch script against one loopback server. SetUp makes a fresh folder and
// teaches the server its replies, run() starts the runner in that folder, and the tests then look
// at the files left there and at the requests the server recorded. The folder lasts for the whole
// test, so a second run() starts with the data the first one saved.
class PromoE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = e2e::freshTestFolder(TILEFALL_E2E_WORK_DIR);
        const std::string icon = readWholeFile(fs::path(TILEFALL_SOURCE_DIR) / "assets/menu/ktpoint.png");
        const std::string poster = readWholeFile(fs::path(TILEFALL_SOURCE_DIR) / "assets/menu/jckuang.png");
        // The list's download and picture links are built from the server's own address, so that
        // following them comes back to this server. It has to be read before the list is put
        // together.
        const std::string base = server_.baseUrl();
        const std::string list =
            R"({"code":"000000","gameInfoList":[{"gameInfoId":"1","operatingSystem":"android","language":"en",)"
            R"("appId":"500100201","packageName":"org.studio.a","schemes":"a://","downloadUrl":")" +
            base + R"(/get","name":"A","fullIcon":")" + base + R"(/pic/icon.png","fullImagePath":")" + base +
            R"(/pic/poster.png","fullIconButton":")" + base + R"(/pic/icon.png"}]})";
        // The strings are captured by value because the handler is called long after SetUp has
        // returned. The order of the checks matters: the general /morvane/gameInfoIF/ prefix also
        // matches the list and reward paths, so those two have to be tested first or they would
        // get the bare success reply.
        server_.setFallback([icon, poster, list](const RecordedRequest& r) {
            if (r.path.rfind("/QKGameServer/app/v1/gameParam/", 0) == 0)
                return LoopbackReply::text(R"({"code":0,"dataList":[{"name":"recommend","value":"1"}]})");
            if (r.path == "/morvane/gameInfoIF/getRanGameInfos/v2") return LoopbackReply::text(list);
            if (r.path == "/morvane/gameInfoIF/getUnexchangedRewardList")
                return LoopbackReply::text(R"({"code":"RE0001"})");
            if (r.path.rfind("/morvane/gameInfoIF/", 0) == 0)
                return LoopbackReply::text(R"({"code":"000000"})");
            if (r.path == "/pic/icon.png") return LoopbackReply::text(icon).type("image/png");
            if (r.path == "/pic/poster.png") return LoopbackReply::text(poster).type("image/png");
            return LoopbackReply::withStatus(404);
        });
    }

    // The temporary stream closes at the end of its statement, so the script is complete on disk
    // before the runner reads it. Each call overwrites script.txt, while the caller names a
    // separate output file for each launch.
    int run(const std::string& script, const std::string& output) const {
        std::ofstream(dir_ / "script.txt") << script;
        return e2e::runInFolder(dir_,
                                "'" + std::string(TILEFALL_RUNNER) +
                                    "' --verbose --headless --size 640x1136 --lang en --data data "
                                    "--script script.txt --server " +
                                    server_.baseUrl(),
                                output)
            .exitCode;
    }
    std::vector<std::string> paths() const {
        std::vector<std::string> all;
        for (const RecordedRequest& r : server_.requests()) all.push_back(r.path);
        return all;
    }

    fs::path dir_;
    LoopbackHttpServer server_;
};

// 640x1136: the daily reward is claimed, the icon sits at (w/6, 5h/6), the picture at the centre.
TEST_F(PromoE2E, TheMenuIconLeadsToOneReport) {
    // The taps follow from the frame size: 640/6 gives 106 and 5*1136/6 gives 946 for the icon,
    // 320 and 568 are half of each side. The reward must be claimed first and the icon tapped
    // before the picture it opens.
    const int code = run("at 1 tap 320 223\nat 30 tap 106 946\nat 31 tap 320 568\nat 32 quit\n", "first.txt");
    const std::string output = readWholeFile(dir_ / "first.txt");
    ASSERT_EQ(code, 0) << output;
    // Cached pictures are filed under host and port joined by an underscore, then the path from
    // the link, so /pic/icon.png ends up as pic/icon.png below that folder.
    const std::string pictures =
        "data/recommend-images/127.0.0.1_" + std::to_string(server_.port()) + "/pic/";
    EXPECT_TRUE(fs::exists(dir_ / "data/gameinfov2.json")) << output;
    EXPECT_TRUE(fs::exists(dir_ / (pictures + "icon.png"))) << output;
    EXPECT_TRUE(fs::exists(dir_ / (pictures + "poster.png"))) << output;

    int reports = 0;
    for (const RecordedRequest& r : server_.requests()) {
        if (r.path != "/morvane/gameInfoIF/saveMobileJumpGame") continue;
        ++reports;
        // Compares from the field to the end of the body, so nothing may follow reward=0. A body
        // without the field makes substr throw, which also fails the test.
        EXPECT_EQ(r.body.substr(r.body.find("&recommendedAppid=")), "&recommendedAppid=500100201&reward=0");
    }
    EXPECT_EQ(reports, 1) << output;
    EXPECT_NE(output.find("StartLayer touch layer "), std::string::npos) << output;

    // The next launch, within a day, keeps the list it has.
    server_.clearRequests();
    // Same folder, so gameinfov2.json from the first launch is still there. The recorded requests
    // were cleared beforehand, otherwise the first launch's would be checked as well.
    ASSERT_EQ(run("at 1 quit\n", "second.txt"), 0) << readWholeFile(dir_ / "second.txt");
    for (const std::string& path : paths()) EXPECT_NE(path, "/morvane/gameInfoIF/getRanGameInfos/v2");
}

}  // namespace
