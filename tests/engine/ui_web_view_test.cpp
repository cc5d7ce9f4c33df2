/*
 * Checks the order of a web view's load callbacks and how it treats refused, replaced and failing
 * loads. The fixture logs each callback as a word and an address in events, and its allow flag is
 * the answer given when the view asks whether to load. A load asks at once and finishes or fails
 * on a later frame, so the tests call step between a request and its result.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/ui/WebView.h"
#include "support/UiTestStage.h"

namespace engine {
namespace {

class WebViewTest : public test::UiTestStage {
  protected:
    void SetUp() override {
        UiTestStage::SetUp();
        web = WebView::create();
        web->setContentSize(Size(640, 100));
        web->setPosition(320, 50);
        // Reads allow at the time of each call, so a test can change the answer between loads.
        web->setOnShouldStartLoading([this](WebView*, const std::string& url) {
            events.push_back("should " + url);
            return allow;
        });
        web->setOnDidFinishLoading(
            [this](WebView*, const std::string& url) { events.push_back("finish " + url); });
        web->setOnDidFailLoading(
            [this](WebView*, const std::string& url) { events.push_back("fail " + url); });
        scene->addChild(web);
    }
    WebView* web = nullptr;
    std::vector<std::string> events;
    bool allow = true;
};

TEST_F(WebViewTest, AsksBeforeEveryLoadAndFinishesOnTheNextFrame) {
    web->loadHTMLString("<a href=\"go.html\">ad</a>", "http://ads.example/b/");
    // Only the question has been logged so far: the finish must wait for the frame run by step.
    EXPECT_EQ(events, std::vector<std::string>{"should http://ads.example/b/"});
    step();
    // Both loads are asked for within one frame, so the second replaces this one while it is still
    // pending.
    web->loadURL("http://ads.example/pic.png");
    web->loadHTMLString("<p>x</p>");
    step();
    EXPECT_EQ(events, (std::vector<std::string>{
                          "should http://ads.example/b/", "finish http://ads.example/b/",
                          "should http://ads.example/pic.png", "should about:blank", "finish about:blank"}))
        << "a load replaced before it finished reports no finish";
    EXPECT_EQ(web->getHtml(), "<p>x</p>");

    web->loadData("<b>page</b>", "text/html", "utf-8", "http://src.example/");
    step();
    EXPECT_EQ(web->getUrl(), "http://src.example/");
    EXPECT_EQ(web->getHtml(), "<b>page</b>");
}

TEST_F(WebViewTest, RefusedLoadKeepsTheCurrentPage) {
    web->loadHTMLString("<p>banner</p>", "http://a.example/");
    step();
    allow = false;
    web->loadURL("http://elsewhere.example/");
    step();
    EXPECT_EQ(web->getUrl(), "http://a.example/");
    EXPECT_EQ(web->getHtml(), "<p>banner</p>");
    // The question is the last entry, so a refused load is followed by neither a finish nor a
    // failure.
    EXPECT_EQ(events.back(), "should http://elsewhere.example/");
}

TEST_F(WebViewTest, TapFollowsTheFirstLinkThroughTheCallback) {
    // The first link starts with a slash, so it replaces the base's whole path,
    // /banner/index.html, and keeps its host.
    web->loadHTMLString("<div><a href='/click?id=3'>ad</a><a href='second'>x</a></div>",
                        "http://ads.example/banner/index.html");
    step();
    events.clear();
    allow = false;  // the banner refuses every later load, as a click-through handler does
    // The centre of the 640x100 view; the tap counts for the page as a whole, not for the place of
    // a link in it.
    tap({320, 50});
    EXPECT_EQ(events, std::vector<std::string>{"should http://ads.example/click?id=3"});

    web->setVisible(false);
    tap({320, 50});
    EXPECT_EQ(events.size(), 1u) << "a hidden page takes no taps";

    // A page loaded by address follows its own address; a page without links follows nothing.
    allow = true;
    web->setVisible(true);
    web->loadURL("http://ads.example/pic.png");
    // Read without a frame in between, so the link is already known while the load is pending.
    EXPECT_EQ(web->getFirstLink(), "http://ads.example/pic.png");
    web->loadHTMLString("<p>no links</p>");
    EXPECT_EQ(web->getFirstLink(), "");
}

TEST_F(WebViewTest, AddressThatCannotLoadReportsFailure) {
    web->loadURL("");
    // Requested before the first failure was reported. Unlike a replaced good load, both bad ones
    // still report, in the order they were asked for.
    web->loadURL("not an address");
    step();
    EXPECT_EQ(events,
              (std::vector<std::string>{"should ", "should not an address", "fail ", "fail not an address"}));
    EXPECT_EQ(web->getUrl(), "");
}

}  // namespace
}  // namespace engine
