// The second ad feed against a real HTTP server on loopback: its signed request and its pages.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>

#include "engine/base/Clock.h"
#include "engine/scene/Layer.h"
#include "engine/ui/WebView.h"
#include "game/support/AdFeedTest.h"
#include "online/GameParam.h"
#include "online/Md5Hex.h"
#include "online/OnlineSettings.h"
#include "online/SendHttpShenMi.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"

using namespace engine;
using engine::testing::LoopbackReply;
using engine::testing::RecordedRequest;
using engine::testing::tickUntil;

namespace {

namespace fs = std::filesystem;

class ShenMiTest : public AdFeedTest {};

// Tries heights on both sides of the limit: 199 must still fill the banner and 200 must open the
// interstitial. The answer holds two ads, and the page expected on show is the second one's.
TEST_F(ShenMiTest, HeightAbove199OpensAnInterstitial) {
    struct Case {
        const char* height;
        bool interstitial;
    } cases[] = {{"100", false}, {"199", false}, {"200", true}, {"250", true}};
    for (const Case& c : cases) {
        // A new board for each height, so a view left visible by the previous case cannot satisfy
        // or spoil the checks.
        freshBoard();
        const std::string page = std::string("<p>") + c.height + "</p>";
        server_.reply(kShenMiPath,
                      LoopbackReply::text(std::string(R"({"msg":"SUCCESS","count":2,"ads":[)") +
                                          R"({"height":"1","src":"","page":"skipped"},{"height":")" +
                                          c.height + R"(","src":"http://s.example/)" + c.height +
                                          R"(","page":")" + page + R"("}]})"));
        // The wait below looks for a line that the previous case logged too; without clearing, it
        // would end before the new answer arrived.
        clearLog();
        toolsAN::askShenMiBanner(1, 0);
        ASSERT_TRUE(tickUntil([&] { return logged("response->isSucceed"); })) << c.height;
        WebView* shown = c.interstitial ? board_->getInterstitialWebView() : board_->getBannerWebView();
        // The view that must stay hidden, so that filling both would be caught.
        WebView* other = c.interstitial ? board_->getBannerWebView() : board_->getInterstitialWebView();
        EXPECT_TRUE(shown->isVisible()) << c.height;
        EXPECT_EQ(shown->getHtml(), page);
        EXPECT_EQ(shown->getUrl(), std::string("http://s.example/") + c.height);
        EXPECT_FALSE(other->isVisible()) << c.height;
        EXPECT_EQ(board_->isInterstitialShowing(), c.interstitial) << c.height;
        EXPECT_EQ(board_->getInterstitialCover()->isVisible(), c.interstitial) << c.height;
    }
    // The cases after 199 opened interstitials, so the remembered banner source must still be the
    // one from 199.
    EXPECT_EQ(SendHttpShenMi::getInstance()->lastBannerSource(), "http://s.example/199");
}

TEST_F(ShenMiTest, AnswerOtherThanSuccessChangesNothing) {
    // Stands for stored pictures; the folder must survive a refused answer.
    fs::create_directories(dir_ / "images");
    server_.reply(
        kShenMiPath,
        LoopbackReply::text(
            R"({"msg":"NO_FILL","count":1,"ads":[{"height":"300","src":"http://s/","page":"x"}]})"));
    toolsAN::askShenMiBanner(1, 1);
    // Waiting for the refusal line matters: the checks below expect no change and would pass
    // trivially before the answer came in.
    ASSERT_TRUE(tickUntil([&] { return logged("SendHttpShenMi::CompareCode(messageStr) false"); }));
    EXPECT_TRUE(logged("NO_FILL"));
    EXPECT_FALSE(board_->isInterstitialShowing());
    EXPECT_FALSE(board_->getInterstitialWebView()->isVisible());
    EXPECT_TRUE(fs::exists(dir_ / "images"));
}

// Two requests in one millisecond carry the same time and token, and the token is the MD5 of appid,
// secret key, slot and time.
TEST_F(ShenMiTest, RequestsInOneMillisecondShareTheirToken) {
    // md5Hex computes the expected token further down, so it is first held against a fixed digest.
    ASSERT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    // Freezes the clock so both requests read the same time, however long the calls take.
    Clock::setFixedMilliseconds(1766534400042);
    toolsAN::askShenMiBanner(1, 0);
    toolsAN::askShenMiBanner(2, 0);
    // Both requests must have arrived before the list is copied and indexed.
    ASSERT_TRUE(tickUntil([&] { return requests(kShenMiPath) == 2; }));
    const auto sent = server_.requests();
    rapidjson::Document a, b;
    // The body is a form field, "data=" followed by the JSON; adding 5 skips those five
    // characters.
    a.Parse(sent[0].body.c_str() + 5);
    b.Parse(sent[1].body.c_str() + 5);
    ASSERT_TRUE(a.IsObject() && b.IsObject());
    const OnlineSettings& s = OnlineSettings::active();
    EXPECT_STREQ(a["time"].GetString(), "1766534400042");
    EXPECT_STREQ(a["time"].GetString(), b["time"].GetString());
    EXPECT_STREQ(a["token"].GetString(), b["token"].GetString());
    // The four parts are joined in this order with nothing between them; another order would give
    // another digest. One side is a std::string, so characters are compared, not pointers.
    EXPECT_EQ(a["token"].GetString(),
              md5Hex(s.ad2AppId + s.ad2SecretKey + s.ad2BannerSlotId + "1766534400042"));
    EXPECT_EQ(a["appid"].GetString(), s.ad2AppId);
    EXPECT_EQ(sent[0].header("Content-Type"), "application/x-www-form-urlencoded");
    EXPECT_TRUE(logged("Md5 token is " + std::string(a["token"].GetString())));
    // The 2 and 0 are the arguments of the second call above.
    EXPECT_TRUE(logged("askShenMiBanner is go,nCount is 2,type is 0"));
    EXPECT_TRUE(logged("toolsAN:sendAskMessage is end"));
    EXPECT_TRUE(board_->isBannerInUse());
}

// "openad" read from a real parameter answer that names it twice: the first value, 1, counts.
TEST_F(ShenMiTest, RefreshAsksOnlyWhileOpenadReadsOne) {
    // No parameters have been loaded by this test yet, so the refresh must stay quiet. settle
    // gives a wrongly sent request time to show up before the count is read.
    SendHttpShenMi::getInstance()->updataBanner();
    settle();
    EXPECT_EQ(requests(kShenMiPath), 0u);

    // Answers the parameter path by its prefix, whatever follows it; other paths without a reply
    // of their own get a 404.
    server_.setFallback([](const RecordedRequest& r) {
        if (r.path.rfind("/QKGameServer/app/v1/gameParam/", 0) != 0) return LoopbackReply::withStatus(404);
        return LoopbackReply::text(R"({"code":0,"dataList":[{"name":"openad","value":"1"},)"
                                   R"({"name":"openad","value":"0"}]})");
    });
    GameParam::getInstance()->loadParamFromServer(OnlineSettings::active().gameKey, nullptr);
    // The load finishes later, so the value has to be awaited before the refresh is tried again.
    ASSERT_TRUE(tickUntil([] { return GameParam::getInstance()->getParamInt("openad") == 1; }));
    // The same call as at the top now sends a request; only the parameter has changed.
    SendHttpShenMi::getInstance()->updataBanner();
    EXPECT_TRUE(tickUntil([&] { return requests(kShenMiPath) == 1; }));
}

}  // namespace
