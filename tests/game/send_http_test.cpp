// The first ad feed against a real HTTP server on loopback, filling a real play scene.
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include <filesystem>

#include "engine/platform/RunnerOptions.h"
#include "engine/scene/Layer.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/WebView.h"
#include "game/support/AdFeedTest.h"
#include "online/AdFeedHooks.h"
#include "online/OnlineSettings.h"
#include "online/SendHttp.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"

using namespace engine;
using engine::testing::LoopbackReply;
using engine::testing::RecordedRequest;
using engine::testing::tickUntil;

namespace {

namespace fs = std::filesystem;

// Follows one picture ad from request to click: the answer names a picture, the picture is fetched
// and shown, the display reports go out, and a click opens the link and sends the click reports.
TEST_F(AdFeedTest, PictureBannerIsShownReportedAndClickedThrough) {
    const std::string png = pngBytes();
    server_.reply("/pic.png", LoopbackReply::text(png).type("image/png"));
    // The nested folder makes the later check stricter: "images" must go together with its
    // contents, not only when it is empty.
    fs::create_directories(dir_ / "images" / "old");
    // The click list "ec" has an empty address between two real ones, and only the real ones are
    // expected to be requested. The display list "es" is grouped under the keys "0" and "30", with
    // two addresses and one.
    const std::string answer = R"({"res":1,"co":1,"mg":"","ad":[{"at":0,"act":2,"api":[")" +
                               server_.url("/pic.png") + R"("],"al":"http://ad.example/land","ec":[")" +
                               server_.url("/ec/1") + R"(","",")" + server_.url("/ec/2") +
                               R"("],"es":{"0":[")" + server_.url("/es/a") + R"(",")" + server_.url("/es/b") +
                               R"("],"30":[")" + server_.url("/es/c") + R"("]}}]})";
    askWith(answer);

    const auto sent = server_.requests();
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent[0].method, "POST");
    EXPECT_EQ(sent[0].path, kAdAskPath);
    EXPECT_EQ(sent[0].body, "appid=demo&count=1");
    EXPECT_TRUE(board_->isBannerInUse());

    Sprite* picture = board_->getBannerPicture();
    // The picture arrives by a request of its own after the answer, so it becomes visible only
    // some ticks later.
    ASSERT_TRUE(tickUntil([&] { return picture->isVisible(); }));
    EXPECT_EQ(picture->getContentSize(), Size(28, 28));
    // Half the picture's height of 28.
    EXPECT_FLOAT_EQ(picture->getPosition().y, 14);
    // The web view and the text backing are the other two ways to fill the banner; they must stay
    // hidden while the picture is used.
    EXPECT_FALSE(board_->getBannerWebView()->isVisible());
    EXPECT_FALSE(board_->getBannerBacking()->isVisible());
    // Must hold before element 0 is read below, hence ASSERT rather than EXPECT.
    ASSERT_EQ(board_->m_tAdBannerInfo.size(), 1u);
    // One entry for each group key, not for each address: three addresses in two groups give {0,
    // 30}.
    EXPECT_EQ(board_->m_tAdBannerInfo[0].reportDelays, (std::vector<int>{0, 30}));
    // Every display-report group goes out at once; the delays are only kept.
    EXPECT_TRUE(tickUntil([&] { return requests("/es/a") + requests("/es/b") + requests("/es/c") == 3; }));
    // Counts the answers to the reports, one for each of the three addresses.
    EXPECT_TRUE(tickUntil([&] { return logCount("Now Get Es response") == 3; }));
    EXPECT_FALSE(fs::exists(dir_ / "images"));

    // Calls the click handler directly, without a touch on the screen.
    feed()->GetBannerClick();
    EXPECT_TRUE(logged("go url is http://ad.example/land"));
    EXPECT_EQ(opened_, std::vector<std::string>{"http://ad.example/land"});
    // Both real addresses are asked once; the empty one between them must not stop the second.
    EXPECT_TRUE(tickUntil([&] { return requests("/ec/1") == 1 && requests("/ec/2") == 1; }));
}

// When the fetched bytes are not a picture, the web view takes over and is given the address to
// load, so the ad is still shown. The picture sprite must then stay hidden.
TEST_F(AdFeedTest, PictureThatIsNotAnImageGoesToTheWebView) {
    server_.reply("/anim.gif", LoopbackReply::text("<html>animated</html>").type("text/html"));
    askWith(R"({"res":1,"co":1,"mg":"","ad":[{"at":0,"api":[")" + server_.url("/anim.gif") + R"("]}]})");
    WebView* web = board_->getBannerWebView();
    ASSERT_TRUE(tickUntil([&] { return web->isVisible(); }));
    EXPECT_EQ(web->getUrl(), server_.url("/anim.gif"));
    EXPECT_FALSE(board_->getBannerPicture()->isVisible());
    EXPECT_TRUE(logged("不是静态图片的数据,strUsedApi is " + server_.url("/anim.gif")));
}

// An ad with "at" 3 fills the interstitial instead of the banner, and its picture is fetched and
// reported in the same way.
TEST_F(AdFeedTest, InterstitialPictureOpensTheCover) {
    server_.reply("/big.png", LoopbackReply::text(pngBytes()).type("image/png"));
    askWith(R"({"res":1,"co":1,"mg":"","ad":[{"at":3,"api":[")" + server_.url("/big.png") +
            R"("],"es":{"0":[")" + server_.url("/es/i") + R"("]},"al":"","ec":[")" + server_.url("/ec/i") +
            R"("]}]})");
    // Checked without waiting: the interstitial counts as showing as soon as the answer is
    // handled, before its picture has been loaded.
    EXPECT_TRUE(board_->isInterstitialShowing());
    EXPECT_EQ(board_->m_tAdInterstInfo.at, 3);
    ASSERT_TRUE(tickUntil([&] { return board_->getInterstitialPicture()->isVisible(); }));
    EXPECT_TRUE(board_->getInterstitialCover()->isVisible());
    EXPECT_TRUE(tickUntil([&] { return requests("/es/i") == 1; }));

    // No link: the click is still reported, but nothing opens.
    feed()->GetInsterstClick();
    EXPECT_TRUE(logged("go url is "));
    EXPECT_TRUE(tickUntil([&] { return requests("/ec/i") == 1; }));
    EXPECT_TRUE(opened_.empty());
}

// The first ad decides whether the banner list is replaced; a later interstitial leaves it alone.
TEST_F(AdFeedTest, TextBannerReplacesTheListAndALaterInterstitialKeepsIt) {
    // Two old entries make the outcomes distinct: replacing leaves one entry, appending would
    // leave three.
    board_->m_tAdBannerInfo.assign(2, tAdInfo{});
    board_->m_tAdBannerInfo[0].at = 0;
    askWith(R"({"res":1,"co":2,"mg":"","ad":[
        {"at":1,"ati":"Top","ast":"Middle","ate":"Bottom","al":"http://ad.example/t"},
        {"at":3,"al":"http://ad.example/i"}]})");
    // One entry means the old two were dropped and the text ad was added, while the interstitial
    // in the same answer did not join the list.
    ASSERT_EQ(board_->m_tAdBannerInfo.size(), 1u);
    EXPECT_EQ(board_->m_tAdBannerInfo[0].at, 1);
    // The second ad lands in the separate interstitial record.
    EXPECT_EQ(board_->m_tAdInterstInfo.al, "http://ad.example/i");
    LayerColor* backing = board_->getBannerBacking();
    // The helper puts a bar after each text, so the last one ends in a bar as well.
    EXPECT_EQ(texts(backing), "Top|Middle|Bottom|");
    EXPECT_TRUE(backing->isVisible());
    EXPECT_FALSE(board_->getBannerWebView()->isVisible());
    const auto& children = backing->getChildren();
    ASSERT_EQ(children.size(), 3u);
    // The lines are added from top to bottom, so the first child sits highest, at 80, and the
    // third lowest, at 20, on the same x.
    EXPECT_EQ(children[0]->getPosition(), Vec2(320, 80));
    EXPECT_EQ(children[2]->getPosition(), Vec2(320, 20));

    feed()->GetBannerClick();
    // This ad has no "ec" list, and the link opens all the same.
    EXPECT_EQ(opened_, std::vector<std::string>{"http://ad.example/t"});
}

// Two HTML ads that differ only in size and page text: "320x50" must fill the banner and "640x960"
// the interstitial with its cover.
TEST_F(AdFeedTest, HtmlAdSizeChoosesBannerOrInterstitial) {
    struct Case {
        const char* as;
        bool interstitial;
    } cases[] = {{"320x50", false}, {"640x960", true}};
    for (const Case& c : cases) {
        // The second case must not see the view or the list entry left by the first.
        freshBoard();
        clearLog();
        askWith(std::string(R"({"res":1,"co":1,"mg":"","ad":[{"at":4,"xs":"<p>)") + c.as + R"(</p>","as":")" +
                c.as + R"("}]})");
        WebView* shown = c.interstitial ? board_->getInterstitialWebView() : board_->getBannerWebView();
        WebView* other = c.interstitial ? board_->getBannerWebView() : board_->getInterstitialWebView();
        // Needs no wait, because the page came inside the answer and nothing more has to be
        // fetched.
        EXPECT_TRUE(shown->isVisible()) << c.as;
        EXPECT_EQ(shown->getHtml(), std::string("<p>") + c.as + "</p>");
        EXPECT_FALSE(other->isVisible()) << c.as;
        EXPECT_EQ(board_->isInterstitialShowing(), c.interstitial) << c.as;
        EXPECT_EQ(board_->getInterstitialCover()->isVisible(), c.interstitial) << c.as;
        // An HTML first ad empties the banner list either way; only a banner joins it.
        ASSERT_EQ(board_->m_tAdBannerInfo.size(), c.interstitial ? 0u : 1u) << c.as;
        // The size text is kept in whichever record took the ad. Element 0 is read only in the
        // banner case, where the line above has made sure it exists.
        EXPECT_EQ((c.interstitial ? board_->m_tAdInterstInfo : board_->m_tAdBannerInfo[0]).as, c.as);
    }
}

// A tap on the banner page is the play scene's click, which the feed reports and follows.
TEST_F(AdFeedTest, TapOnTheBannerPageIsReportedAsAClick) {
    // Must come before the tap: this test goes through a touch on the board, while the others call
    // the feed's click handler themselves.
    installAdFeedHooks();
    // The link inside the page and the ad's own "al" differ on purpose, so the opened address
    // tells which of the two was followed.
    askWith(R"({"res":1,"co":1,"mg":"","ad":[{"at":4,"xs":"<a href='http://ad.example/page'>ad</a>",)"
            R"("as":"640x100","al":"http://ad.example/land","ec":[")" +
            server_.url("/ec/tap") + R"("]}]})");
    ASSERT_TRUE(board_->getBannerWebView()->isVisible());
    tapNode(board_->getBannerWebView());
    EXPECT_TRUE(logged("_BannerClick is go,nAt==4"));
    EXPECT_TRUE(tickUntil([&] { return requests("/ec/tap") == 1; }));
    EXPECT_EQ(opened_, std::vector<std::string>{"http://ad.example/land"});
    // The page is unchanged after the tap: the link was opened outside and the banner did not move
    // on to it.
    EXPECT_EQ(board_->getBannerWebView()->getHtml(), "<a href='http://ad.example/page'>ad</a>");
}

// Ads 1 to 6 fit in the list. The seventh finds it full, the list is emptied, and "ad 7" goes in
// as its only entry, so the size is 1 and not 7.
TEST_F(AdFeedTest, SeventhBannerEmptiesTheList) {
    std::string ads;
    for (int i = 1; i <= 7; ++i) {
        // The comma goes in front of each ad but the first, which keeps the joined text valid
        // JSON.
        ads += std::string(ads.empty() ? "" : ",") + R"({"at":1,"ati":"ad )" + std::to_string(i) + R"("})";
    }
    askWith(R"({"res":1,"co":7,"mg":"","ad":[)" + ads + "]}");
    ASSERT_EQ(board_->m_tAdBannerInfo.size(), 1u);
    EXPECT_EQ(board_->m_tAdBannerInfo[0].ati, "ad 7");
    // "ast" and "ate" are absent from these ads and come out as empty lines, hence the two bars
    // after the first.
    EXPECT_EQ(texts(board_->getBannerBacking()), "ad 7|||");
}

// An answer with no ads passes the request on to the second feed. Whether an interstitial was due
// decides which slot id that request carries.
TEST_F(AdFeedTest, NoAdAsksTheSecondFeed) {
    struct Case {
        bool interstitialDue;
        std::string lid;
    } cases[] = {{false, OnlineSettings::active().ad2BannerSlotId},
                 {true, OnlineSettings::active().ad2InterstitialSlotId}};
    for (const Case& c : cases) {
        // Drops the previous case's requests; otherwise its second-feed request would already make
        // the count 1.
        server_.clearRequests();
        toolsAN::setNowShowInterst(c.interstitialDue);
        askWith(R"({"res":1,"co":0,"mg":"","ad":[],"note":"nothing to fill"})");
        ASSERT_TRUE(tickUntil([&] { return requests(kShenMiPath) == 1; }));
        // The second feed is asked after the first has answered, so its request is the last in the
        // list.
        const RecordedRequest ask = server_.requests().back();
        EXPECT_EQ(ask.method, "POST");
        // Confirms the five-character prefix before the parser is pointed past it.
        ASSERT_EQ(ask.body.rfind("data=", 0), 0u);
        rapidjson::Document json;
        json.Parse(ask.body.c_str() + 5);
        ASSERT_TRUE(json.IsObject()) << ask.body;
        EXPECT_EQ(json["lid"].GetString(), c.lid);
        // The flag is used up by the request: set to true in the second case, it must read false
        // afterwards.
        EXPECT_FALSE(toolsAN::getNowShowInterst());
    }
}

// A refused answer is only logged: the panels, the list, the stored pictures and the other feed stay
// as they were.
TEST_F(AdFeedTest, RefusedAnswersChangeNothing) {
    // Pairs an answer with the log line for its kind of refusal, so a case cannot pass by being
    // refused for another reason. The JSON and HTML bodies apart from the second are long enough
    // to get past the length check and reach the test meant for them.
    struct Case {
        LoopbackReply reply;
        const char* line;
    } cases[] = {
        {LoopbackReply::text("oops, the ad server is down today").status(500),
         "error buffer: HTTP status 500"},
        {LoopbackReply::text(R"({"res":1,"co":1,"mg":""})"), "getbuffer length is error"},
        {LoopbackReply::text("<html>this is not the json you are looking for</html>"), "_doc IsObject false"},
        {LoopbackReply::text(R"({"co":1,"mg":"","ad":[{"at":1,"ati":"forged"}]})"),
         "_doc HasMember(res) false"},
        {LoopbackReply::text(R"({"res":1,"co":1,"mg":"bad key","ad":[{"at":1,"ati":"x"}]})"),
         "SendHttp::CompareCode(messageStr) false"},
    };
    // An entry the cases must leave alone; a cleared, replaced or extended list would show in its
    // size or its text.
    tAdInfo kept;
    kept.at = 1;
    kept.ati = "kept";
    board_->m_tAdBannerInfo = {kept};
    fs::create_directories(dir_ / "images");
    for (const Case& c : cases) {
        // Keeps a line logged by an earlier case from ending the wait too soon.
        clearLog();
        server_.reply(kAdAskPath, c.reply);
        feed()->sendAskMessage("x");
        // Also marks the point where the answer has been handled; until then the unchanged state
        // below would prove nothing.
        ASSERT_TRUE(tickUntil([&] { return logged(c.line); })) << c.line;
        ASSERT_EQ(board_->m_tAdBannerInfo.size(), 1u);
        EXPECT_EQ(board_->m_tAdBannerInfo[0].ati, "kept");
        EXPECT_FALSE(board_->getBannerBacking()->isVisible());
        EXPECT_FALSE(board_->isInterstitialShowing());
        EXPECT_TRUE(fs::exists(dir_ / "images")) << c.line;
    }
    // Gives a late request to the second feed time to arrive. The count after it covers the five
    // refusals together.
    settle();
    EXPECT_EQ(requests(kShenMiPath), 0u);
}

// The runner's --ad-demo asks once, naming the stored network id as one form field whatever it holds.
TEST_F(AdFeedTest, DemoAskNamesTheStoredIdAsOneField) {
    EXPECT_TRUE(parseRunnerOptions(std::vector<std::string>{"--ad-demo"}).options.adDemo);
    // The stored id holds "&" and "=", the two characters that divide form fields. Sent as it is,
    // it would end at "SDK20" and add a second "n"; encoded as %26 and %3D, it stays one value.
    UserDefault::getInstance()->setStringForKey("adviewidkey", "SDK20&n=9");
    askForDemoAd();
    ASSERT_TRUE(tickUntil([&] { return requests(kAdAskPath) == 1; }));
    EXPECT_EQ(server_.requests()[0].body, "appid=SDK20%26n%3D9&n=1");
}

}  // namespace
