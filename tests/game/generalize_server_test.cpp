/*
 * Runs the game-promotion client against a local HTTP server and checks what it sends, stores and
 * shows. Creating the client starts a chain of requests; the tests wait for it to settle, then
 * read the server's request log, the client's list and map, the stored keys and the files on disk.
 * The clock, the active settings and the client instance are shared by the whole process, so the
 * fixture sets them before a launch and undoes them afterwards. A relaunch keeps the stored data
 * but clears the request log, so request counts then cover the latest run.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <filesystem>
#include <thread>

#include "DataManager/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MessageBox.h"
#include "game/support/PromoServer.h"
#include "game/support/ScreenTest.h"
#include "online/AdFeedRequests.h"
#include "online/GeneralizeServer.h"
#include "online/OnlineSettings.h"
#include "support/SettleRequests.h"

namespace {

namespace fs = std::filesystem;
using engine::testing::LoopbackReply;
using game::testing::PromoServer;

// Fixed time in seconds. Later runs are placed by adding to it, for example 2 * 86400 for two
// days, and stored time stamps are compared with it exactly.
constexpr int64_t kNow = 1'800'000'000;
const std::string kAppId = OnlineSettings::shipped().promoAppId;

class GeneralizeServerTest : public screens::testing::ScreenTest {
  protected:
    // The clock and the server address are in place before a test body runs, so the first request
    // of a launch already goes to the local server and its stamps equal kNow.
    void SetUp() override {
        ScreenTest::SetUp();
        runScene();
        engine::Clock::setFixed(kNow);
        pointAt(server_.http.baseUrl());
    }
    // The client is destroyed first, while server_ is still alive, because members outlive
    // TearDown. The settings and the clock are put back so that the next test does not inherit
    // them.
    void TearDown() override {
        GeneralizeServer::destroyInstance();
        OnlineSettings::reset();
        engine::Clock::setFixed(std::nullopt);
        ScreenTest::TearDown();
    }

    // Starts from the shipped settings and replaces the server address alone, so the app ID in the
    // request bodies still matches kAppId.
    static void pointAt(const std::string& base) {
        OnlineSettings settings = OnlineSettings::shipped();
        settings.promoServer = base;
        OnlineSettings::setActive(settings);
    }

    // A failed ASSERT returns from this helper only; the calling test is marked as failed but runs
    // on. ASSERT also needs a void function, which is why launch() checks its pointer with
    // EXPECT_NE.
    void settle() { ASSERT_TRUE(engine::testing::settleRequests()); }
    // Returns after the requests have settled, so a test can look at the log, the lists and the
    // files at once. The pointer is valid until destroyInstance().
    GeneralizeServer* launch() {
        GeneralizeServer* client = GeneralizeServer::create(kAppId);
        EXPECT_NE(client, nullptr);
        settle();
        return client;
    }
    // A later run of the game: a new client on the same store and writable directory.
    GeneralizeServer* relaunch(int64_t secondsLater) {
        // The old client goes before the process state is restarted, so pointers and references
        // taken from an earlier launch must not be used after this call.
        GeneralizeServer::destroyInstance();
        restartProcess();
        // The offset counts from kNow and not from the previous run: relaunch(86400) followed by
        // relaunch(86401) is one second apart.
        engine::Clock::setFixed(kNow + secondsLater);
        server_.http.clearRequests();
        return launch();
    }
    std::string file(const std::string& name) const { return dataDir() + name; }
    std::string picture(const std::string& name) const {
        return dataDir() + "recommend-images/127.0.0.1_" + std::to_string(server_.http.port()) + "/pic/" +
               name + ".png";
    }
    // The default "none" tells a key that was never written from one that holds an empty text.
    std::string stored(const char* key) const {
        return engine::UserDefault::getInstance()->getStringForKey(key, "none");
    }

    // GoogleTest builds a new fixture object for each test, so replies and logged requests do not
    // carry over from one test to the next.
    PromoServer server_;
};

// Register, game list and rewards go out one after another, each a form POST the server can read.
TEST_F(GeneralizeServerTest, LaunchRegistersFetchesTheListAndAsksForRewards) {
    server_.listGames({server_.game("111"), server_.game("222")});
    GeneralizeServer* client = launch();

    auto requests = server_.http.requests();
    ASSERT_EQ(requests.size(), 3u);
    // Bodies are compared as whole strings, so field order counts: the list request puts this pair
    // first, while register and rewards put it last.
    const std::string fields = "language=en&operatingSystem=android";
    EXPECT_EQ(requests[0].path, GeneralizeServer::kRegisterPath);
    EXPECT_EQ(requests[0].body, "udid=&appid=" + kAppId + "&" + fields);
    EXPECT_EQ(requests[1].path, GeneralizeServer::kGameListPath);
    EXPECT_EQ(requests[1].body, fields + "&count=4&udid=&appid=" + kAppId);
    EXPECT_EQ(requests[2].path, GeneralizeServer::kRewardsPath);
    EXPECT_EQ(requests[2].body, "udid=&appid=" + kAppId + "&" + fields);
    for (const auto& r : requests) EXPECT_EQ(r.method, "POST");

    EXPECT_EQ(client->getRecommendList(), (std::vector<std::string>{"111", "222"}));
    EXPECT_EQ(client->getGameMap().size(), 2u);
    EXPECT_TRUE(logged("互推机制:更多游戏json写入成功"));
    EXPECT_TRUE(logged("互推机制:Waring:查询没有结果")) << "the rewards answer's code";
    EXPECT_EQ(stored(keys::kRecommendLimitTime), std::to_string(kNow));
    EXPECT_TRUE(engine::FileUtils::getInstance()->isFileExist(file(GeneralizeServer::kCacheFile)));
}

// Without a server, or with one that refuses the registration, nothing follows the register.
TEST_F(GeneralizeServerTest, AFailedRegisterStopsTheQueueForTheRun) {
    struct Case {
        const char* name;
        bool serverDown;
        const char* answer;
        const char* logLine;
    };
    const Case cases[] = {
        {"no network", true, "", "互推机制:response failed"},
        {"refused", false, R"({"code":"ME0003"})", "互推机制:Waring:缺少udid"},
        {"unknown code", false, R"({"code":"XX"})", "互推机制:没有对应的code"},
        {"not json", false, "<html>", "互推机制:没有对应的code"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        // Each case has its own server, so its request count starts at 0 and stopping it does not
        // affect the next case. The fixture's server_ stays unused here.
        PromoServer server;
        server.http.reply(GeneralizeServer::kRegisterPath, LoopbackReply::text(c.answer));
        if (c.serverDown) server.http.stop();
        pointAt(server.http.baseUrl());
        // The last two cases expect the same log line; without clearing, the fourth could pass on
        // the line left by the third.
        clearLog();
        GeneralizeServer* client = launch();
        EXPECT_EQ(server.http.requestCount(), c.serverDown ? 0u : 1u);
        EXPECT_TRUE(logged(c.logLine));
        // The two requests that were not sent stay queued in their order, which shows that the
        // chain stopped and was not emptied.
        EXPECT_EQ(client->getMessageQueue(),
                  (std::deque<int>{GeneralizeServer::kGameList, GeneralizeServer::kRewards}));
        EXPECT_EQ(client->GetMoreGameInfo(), nullptr);
        EXPECT_FALSE(fs::exists(file(GeneralizeServer::kCacheFile)));
        // Ends the client while this case's server still exists, and lets the next case start with
        // a new one.
        GeneralizeServer::destroyInstance();
    }
}

// Within a day of the last list only register and rewards are asked; the games come from the cache.
TEST_F(GeneralizeServerTest, ASecondLaunchWithinADayUsesTheCache) {
    server_.listGames({server_.game("111"), server_.game("222")});
    launch();

    // The server now offers another game, so a list from the cache can be told from a fetched one.
    server_.listGames({server_.game("999")});
    // Exactly 86400 seconds still counts as within the day; one second more does not.
    GeneralizeServer* client = relaunch(86400);
    EXPECT_EQ(server_.paths(),
              (std::vector<std::string>{GeneralizeServer::kRegisterPath, GeneralizeServer::kRewardsPath}));
    EXPECT_EQ(client->getRecommendList(), (std::vector<std::string>{"111", "222"}));
    const tagMOREGAMEINFO* first = client->GetMoreGameInfo();
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(first->appId, "111");
    EXPECT_EQ(first->name, "Game 111");

    // This run asks again only because the cached run left the list's time stamp at kNow. Had it
    // moved the stamp to kNow + 86400, this launch would be one second old and would use the
    // cache.
    client = relaunch(86401);
    EXPECT_EQ(server_.requestsTo(GeneralizeServer::kGameListPath).size(), 1u)
        << "more than a day: asked again";
    EXPECT_EQ(client->getRecommendList(), (std::vector<std::string>{"999"}));
    // The map holds 111 and 222 from the cache plus 999, while the list names just the newest
    // answer.
    EXPECT_EQ(client->getGameMap().size(), 3u) << "entries are never removed";
}

// An answer with a code other than success changes nothing, and the queue goes on.
TEST_F(GeneralizeServerTest, AFailedListAnswerKeepsTheCachedGames) {
    server_.listGames({server_.game("111")});
    launch();
    // The text is kept before the failing run so that the cache file can be compared in full
    // afterwards.
    const std::string cache =
        engine::FileUtils::getInstance()->getStringFromFile(file(GeneralizeServer::kCacheFile));

    // The second argument sets the answer's code, here one that is not success. Two days later the
    // cached list is too old, so the client does ask.
    server_.listGames({server_.game("222")}, "1");
    GeneralizeServer* client = relaunch(2 * 86400);
    EXPECT_TRUE(logged("互推机制:没有对应的code"));
    EXPECT_EQ(server_.requestsTo(GeneralizeServer::kRewardsPath).size(), 1u);
    EXPECT_EQ(client->getRecommendList(), (std::vector<std::string>{"111"}));
    EXPECT_EQ(client->getGameMap().count("222"), 0u);
    EXPECT_EQ(engine::FileUtils::getInstance()->getStringFromFile(file(GeneralizeServer::kCacheFile)), cache);
    // A failed answer does not move the stamp, so the list does not pass for a fresh one.
    EXPECT_EQ(stored(keys::kRecommendLimitTime), std::to_string(kNow));
}

// Each call to GetMoreGameInfo moves one place along the list; after the last entry it starts
// again, so the fourth call on three games gives 111.
TEST_F(GeneralizeServerTest, RotationGoesRoundTheListAndRepeatsDuplicates) {
    server_.listGames({server_.game("111"), server_.game("222"), server_.game("333")});
    GeneralizeServer* client = launch();
    std::vector<std::string> shown;
    for (int i = 0; i < 4; ++i) {
        const tagMOREGAMEINFO* game = client->GetMoreGameInfo();
        shown.push_back(game ? game->appId : "none");
    }
    EXPECT_EQ(shown, (std::vector<std::string>{"111", "222", "333", "111"}));

    // The same appId twice: listed twice, stored once.
    server_.listGames({server_.game("111"), server_.game("222"), server_.game("111")});
    client = relaunch(2 * 86400);
    EXPECT_EQ(client->getRecommendList(), (std::vector<std::string>{"111", "222", "111"}));
    // The three entries are 111, 222 and 333, the last one left over from the first launch.
    EXPECT_EQ(client->getGameMap().size(), 3u);
    const tagMOREGAMEINFO* first = client->GetMoreGameInfo();
    client->GetMoreGameInfo();
    // Places 0 and 2 of the list both name 111, so the first and third calls return a pointer to
    // the same map entry.
    EXPECT_EQ(client->GetMoreGameInfo(), first);
}

// Pictures of the shown game are fetched one after another into their folder; a picture that does not
// decode, or a URL that would leave the folder, leaves nothing on disk.
TEST_F(GeneralizeServerTest, PicturesLandOnlyUnderTheirFolder) {
    const std::string port = std::to_string(server_.http.port());
    const std::string base = server_.http.baseUrl();
    // Parent steps written plainly, percent-encoded and with backslashes, then a file URL and a
    // bare path. The numbered file names let the checks below look for each one.
    const std::vector<std::string> hostile = {
        base + "/pic/../../../escape1.png",
        base + "/pic/%2e%2e/%2e%2e/%2E%2E/escape2.png",
        base + "/pic/..\\..\\escape3.png",
        "file:///tmp/escape4.png",
        "/escape5.png",
    };
    std::vector<std::string> games = {server_.game("111"), server_.game("222", "bad-icon"),
                                      server_.game("333", "huge-icon")};
    for (size_t i = 0; i < hostile.size(); ++i) {
        std::string url;
        // The URL goes into a JSON string, where a backslash must be doubled; a single one would
        // make the whole list answer invalid JSON.
        for (char c : hostile[i]) url += c == '\\' ? std::string("\\\\") : std::string(1, c);
        // These games get the IDs h0 to h4, and the same URL serves as poster and as icon, so both
        // fields are tried.
        games.push_back(R"({"gameInfoId":"1","operatingSystem":"android","language":"en","appId":"h)" +
                        std::to_string(i) +
                        R"(","packageName":"p","schemes":"s","downloadUrl":"d","name":"n",)"
                        R"("fullIcon":"x","fullImagePath":")" +
                        url + R"(","fullIconButton":")" + url + R"("})");
    }
    server_.listGames(games);
    GeneralizeServer* client = launch();
    // Drops the launch requests, so the paths seen from here on are picture requests.
    server_.http.clearRequests();

    // Asking for a game also starts fetching its pictures, so the files may be checked only after
    // settle().
    const tagMOREGAMEINFO* game = client->GetMoreGameInfo();
    settle();
    ASSERT_NE(game, nullptr);
    EXPECT_EQ(server_.paths(), (std::vector<std::string>{"/pic/icon-111.png", "/pic/poster-111.png"}));
    EXPECT_TRUE(fs::exists(picture("icon-111")));
    EXPECT_TRUE(client->isImageExsit(game->fullIconButton));
    EXPECT_TRUE(client->isImageExsit(game->fullImagePath));
    ASSERT_NE(client->GetSpriteFromWriteablePath(game->fullImagePath), nullptr);
    EXPECT_EQ(client->GetSpriteFromWriteablePath(game->fullImagePath)->getOriginalSize().width, 560);

    game = client->GetMoreGameInfo();
    settle();
    EXPECT_TRUE(logged("互推机制:不是图片的数据"));
    EXPECT_FALSE(fs::exists(picture("bad-icon")));
    EXPECT_FALSE(client->isImageExsit(game->fullIconButton));

    game = client->GetMoreGameInfo();
    settle();
    EXPECT_EQ(server_.requestsTo("/pic/huge-icon.png").size(), 1u);
    EXPECT_FALSE(fs::exists(picture("huge-icon"))) << "an answer beyond the picture cap is a failure";

    // The first three games have been shown, so these five calls reach h0 to h4, one each.
    for (size_t i = 0; i < hostile.size(); ++i) client->GetMoreGameInfo();
    settle();
    for (const std::string& path : server_.paths())
        EXPECT_EQ(path.find("escape"), std::string::npos) << "a refused URL is never fetched: " << path;
    EXPECT_TRUE(logged("互推机制:图片地址不可用: " + hostile[1]));
    // dataDir() ends with a separator, so the first parent_path() strips only that and the second
    // goes up one folder: "/a/b/" gives "/a/b", then "/a".
    const fs::path root = fs::path(dataDir()).parent_path().parent_path();
    for (int i = 1; i <= 5; ++i) {
        const std::string name = "escape" + std::to_string(i) + ".png";
        EXPECT_FALSE(fs::exists(root / name)) << name;
        EXPECT_FALSE(fs::exists(fs::path(dataDir()) / name)) << name;
    }
    // Catches stray files under names the test did not foresee: each regular file must be a
    // picture in the server's folder, the list cache or the settings store. rfind(text, 0) == 0
    // means "starts with".
    for (const auto& entry : fs::recursive_directory_iterator(dataDir())) {
        if (!entry.is_regular_file()) continue;
        const std::string path = entry.path().string().substr(dataDir().size());
        bool known = path.rfind("recommend-images/127.0.0.1_" + port + "/pic/", 0) == 0 ||
                     path == GeneralizeServer::kCacheFile || path.rfind("UserDefault", 0) == 0;
        EXPECT_TRUE(known) << path;
    }
}

// A replaced picture is deleted, and the 30-day clean-up of the pictures (and of the folder earlier
// versions kept them in) is remembered.
TEST_F(GeneralizeServerTest, ChangedPicturesReplaceTheEntryAndTheOldPictureGoes) {
    server_.listGames({server_.game("111")});
    GeneralizeServer* client = launch();
    EXPECT_EQ(stored(keys::kRecommendRemoveTime), std::to_string(kNow))
        << "the first list cleared the pictures";
    client->GetMoreGameInfo();
    settle();
    ASSERT_TRUE(fs::exists(picture("icon-111")));
    ASSERT_TRUE(fs::exists(picture("poster-111")));

    // Only the icon's URL changes; the poster keeps its URL, so its file must survive the update.
    server_.listGames({server_.game("111", "icon-111-new")});
    // Two days are past the one-day limit of the list but inside the 30 days of the pictures, so
    // the list is fetched without a general clean-up.
    client = relaunch(2 * 86400);
    const tagMOREGAMEINFO& game = client->getGameMap().at("111");
    EXPECT_EQ(game.fullIconButton, server_.pictureUrl("icon-111-new"));
    EXPECT_FALSE(fs::exists(picture("icon-111")));
    EXPECT_TRUE(logged("互推机制:GeneralizeServer--图片移除: " + server_.pictureUrl("icon-111")));
    EXPECT_TRUE(fs::exists(picture("poster-111"))) << "within 30 days the pictures stay";
    EXPECT_EQ(stored(keys::kRecommendRemoveTime), std::to_string(kNow));

    // The nested folder makes the clean-up remove a whole tree, not just an empty folder. The
    // reference "game" above ends with the relaunch that follows.
    fs::create_directories(fs::path(dataDir()) / "images" / "old");
    client = relaunch(31 * 86400);
    EXPECT_FALSE(fs::exists(picture("poster-111")));
    EXPECT_FALSE(fs::exists(fs::path(dataDir()) / "images"));
    EXPECT_EQ(stored(keys::kRecommendRemoveTime), std::to_string(kNow + 31 * 86400));
}

// Each ad-feed answer taken removes the writable "images" folder; the shown game's pictures survive it
// and are not fetched again.
TEST_F(GeneralizeServerTest, AnAdFeedAnswerLeavesThePicturesInPlace) {
    server_.listGames({server_.game("111")});
    GeneralizeServer* client = launch();
    const tagMOREGAMEINFO* game = client->GetMoreGameInfo();
    settle();
    ASSERT_NE(game, nullptr);
    ASSERT_TRUE(client->isImageExsit(game->fullImagePath));

    // Called directly in place of a real feed answer. The promotion pictures live under
    // "recommend-images", which this removal must not touch.
    AdFeedRequests::removeImagesFolder();
    EXPECT_TRUE(client->isImageExsit(game->fullIconButton));
    EXPECT_TRUE(client->isImageExsit(game->fullImagePath));
    server_.http.clearRequests();
    // With one game in the list, the rotation returns the same game, so a request here would mean
    // its pictures were taken for missing.
    client->GetMoreGameInfo();
    settle();
    EXPECT_EQ(server_.http.requestCount(), 0u) << "nothing fetched again";
}

// Every reward entry is confirmed in turn; the pending sum is cleared after the last one.
TEST_F(GeneralizeServerTest, RewardsAreConfirmedOneAfterAnother) {
    // The second entry lacks its app IDs, and the third has an "&" inside an ID and no name.
    server_.http.reply(
        GeneralizeServer::kRewardsPath,
        LoopbackReply::text(
            R"({"code":"000000","activatedList":[)"
            R"({"id":"1","udid":"u1","appid":"a1","recommendedAppid":"r1","createTime":1,"reward":5,"isActivated":1,"name":"One"},)"
            R"({"id":"2","udid":"u2"},)"
            R"({"id":"3","udid":"u3","appid":"a3","recommendedAppid":"r&3","createTime":2,"reward":2,"isActivated":0}]})"));
    GeneralizeServer* client = launch();
    auto confirms = server_.requestsTo(GeneralizeServer::kConfirmPath);
    // Two confirmations for three entries: the incomplete one is logged and skipped, and the one
    // after it is still confirmed.
    ASSERT_EQ(confirms.size(), 2u);
    EXPECT_EQ(confirms[0].body, "udid=u1&appid=a1&recommendedAppid=r1");
    // The "&" must travel as %26, or the server would read the ID as "r" and a further field "3".
    EXPECT_EQ(confirms[1].body, "udid=u3&appid=a3&recommendedAppid=r%263");
    EXPECT_TRUE(logged("互推机制:获取推荐游戏信息不全？"));
    EXPECT_TRUE(client->getRewardList().empty());
    EXPECT_EQ(client->getPendingReward(), 0);
    EXPECT_EQ(client->getPendingRewardText(), "");
}

// A followed recommendation is reported; its success moves the queue on even after a failed register.
TEST_F(GeneralizeServerTest, AReportSendsTheNextQueuedRequest) {
    server_.http.reply(GeneralizeServer::kRegisterPath, LoopbackReply::text(R"({"code":"E99999"})"));
    GeneralizeServer* client = launch();
    // One request proves that the refused register stopped the queue, so the list request seen
    // later is due to the report.
    ASSERT_EQ(server_.http.requestCount(), 1u);

    client->GameRecommed("222", 0);
    settle();
    auto reports = server_.requestsTo(GeneralizeServer::kReportPath);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_EQ(reports[0].body, "udid=&appid=" + kAppId + "&recommendedAppid=222&reward=0");
    EXPECT_TRUE(logged("互推机制:发送推荐游戏成功"));
    EXPECT_EQ(server_.requestsTo(GeneralizeServer::kGameListPath).size(), 1u);
}

// An answer that arrives after the client is gone reaches nobody.
TEST_F(GeneralizeServerTest, AnAnswerAfterTheClientIsGoneIsDropped) {
    server_.http.on(GeneralizeServer::kRegisterPath,
                    [](const auto&) { return LoopbackReply::text(R"({"code":"000000"})").delay(200); });
    // Created directly and not through launch(), whose settle() would wait for the delayed answer.
    GeneralizeServer::create(kAppId);
    // The request must have reached the server before the client goes, or there would be no late
    // answer to test.
    ASSERT_TRUE(server_.http.waitForRequests(1));
    GeneralizeServer::destroyInstance();
    advance(0.5);
    // A real wait of 300 ms outlasts the server's delay of 200 ms; the steps after it give a late
    // answer the chance to be handled.
    std::this_thread::sleep_for(std::chrono::milliseconds(300));
    step(5);
    // The late answer reports success, so a client that still handled it would have sent the list
    // request as a second one.
    EXPECT_EQ(server_.http.requestCount(), 1u);
    EXPECT_EQ(GeneralizeServer::peekInstance(), nullptr);
}

// getInstance() does not create a client: without one it returns null and shows one error box.
// Boxes shown earlier are cleared first so that the count belongs to this call.
TEST_F(GeneralizeServerTest, WithoutAnInstanceTheMessageBoxSaysSo) {
    engine::MessageBox::clearShown();
    EXPECT_EQ(GeneralizeServer::getInstance(), nullptr);
    ASSERT_EQ(engine::MessageBox::shown().size(), 1u);
    EXPECT_EQ(engine::MessageBox::shown()[0].text, "互推功能没初始化");
    EXPECT_EQ(engine::MessageBox::shown()[0].title, "错误");
}

}  // namespace
