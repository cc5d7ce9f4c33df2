/*
 * Feeds literal JSON bodies to the two ad answer readers, readAdFeedAnswer and readShenMiAnswer,
 * and checks the plain structs they return. Bodies that cannot be used must show up in a status or
 * flag, while a bad member inside a usable body only falls back to zero or empty. The size rule
 * that sorts HTML ads into interstitials is tested on hand-built ads, without any parsing. The
 * tests share no state and can run in any order.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/AdFeedAnswer.h"

namespace {

TEST(AdFeedAnswer, ReadsEveryMemberOfAnAd) {
    const AdFeedAnswer a = readAdFeedAnswer(R"({"res":1,"co":2,"mg":"","ad":[
        {"at":0,"act":7,"api":["http://p/1.png",5,"http://p/2.png"],"al":"http://click",
         "ec":["http://ec/1"],"es":{"0":["http://es/a","http://es/b"],"15":["http://es/c"]},
         "ati":"one","ast":"two","ate":"three","xs":"<b>ignored</b>","as":"1x2"},
        {"at":4,"xs":"<p>hi</p>","as":"320x50"}]})");
    ASSERT_EQ(a.status, AdFeedAnswer::Status::Read);
    EXPECT_EQ(a.co, 2);
    EXPECT_EQ(a.mg, "");
    ASSERT_EQ(a.ads.size(), 2u);
    const tAdInfo& p = a.ads[0];
    EXPECT_EQ(p.at, 0);
    EXPECT_EQ(p.act, 7);
    // The number 5 between the two addresses is dropped, leaving no empty entry in its place.
    EXPECT_EQ(p.api, (std::vector<std::string>{"http://p/1.png", "http://p/2.png"}));
    EXPECT_EQ(p.al, "http://click");
    EXPECT_EQ(p.ec, std::vector<std::string>{"http://ec/1"});
    // Delays and groups run in parallel: the text key "15" becomes reportDelays[1], and its
    // addresses are reportGroups[1].
    EXPECT_EQ(p.reportDelays, (std::vector<int>{0, 15}));
    ASSERT_EQ(p.reportGroups.size(), 2u);
    EXPECT_EQ(p.reportGroups[0], (std::vector<std::string>{"http://es/a", "http://es/b"}));
    EXPECT_EQ(p.reportGroups[1], std::vector<std::string>{"http://es/c"});
    EXPECT_EQ(p.ati + p.ast + p.ate, "onetwothree");
    // Only HTML ads carry their page and size.
    EXPECT_EQ(p.xs, "");
    EXPECT_EQ(p.as, "");
    EXPECT_EQ(a.ads[1].xs, "<p>hi</p>");
    EXPECT_EQ(a.ads[1].as, "320x50");
}

TEST(AdFeedAnswer, MissingOrMistypedMembersReadAsEmpty) {
    const AdFeedAnswer a = readAdFeedAnswer(
        R"({"res":0,"co":"3","mg":5,"ad":[{"at":"1","api":"x","es":[1],"ec":{"a":1},"al":false}, 7]})");
    ASSERT_EQ(a.status, AdFeedAnswer::Status::Read);
    // No conversion from text here: "3" reads as 0, and so does the "1" given for at below.
    EXPECT_EQ(a.co, 0);
    EXPECT_EQ(a.mg, "");
    // The bare 7 is no object but still takes a slot, as an ad with nothing set.
    ASSERT_EQ(a.ads.size(), 2u);
    for (const tAdInfo& ad : a.ads) {
        EXPECT_EQ(ad.at, 0);
        EXPECT_TRUE(ad.api.empty() && ad.ec.empty() && ad.reportGroups.empty() && ad.al.empty());
    }
    EXPECT_TRUE(readAdFeedAnswer(R"({"res":1,"ad":{"at":1}})").ads.empty());
}

TEST(AdFeedAnswer, RefusesWhatIsNotAnObjectWithRes) {
    struct Case {
        std::string body;
        AdFeedAnswer::Status status;
    } cases[] = {
        {"", AdFeedAnswer::Status::NotObject},
        {"[1,2]", AdFeedAnswer::Status::NotObject},
        {R"({"res":1,)", AdFeedAnswer::Status::NotObject},
        {std::string(100000, '[') + std::string(100000, ']'), AdFeedAnswer::Status::NotObject},
        {R"({"co":1,"ad":[]})", AdFeedAnswer::Status::NoRes},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(readAdFeedAnswer(c.body).status, c.status) << c.body.substr(0, 40);
    }
    // Well-formed JSON with a res, so only its length, just over kMaxAdAnswerBytes, can get it
    // refused.
    std::string huge = R"({"res":1,"mg":")" + std::string(kMaxAdAnswerBytes, 'a') + "\"}";
    EXPECT_EQ(readAdFeedAnswer(huge).status, AdFeedAnswer::Status::NotObject);
}

// The height is the number after the first x: 150 is still a banner, 151 is not, "1x200x9" counts
// as 200, and a missing width does not matter. Digits too many for an integer must count as tall,
// not wrap or fall to 0.
TEST(AdFeedAnswer, HtmlHeightAbove150IsAnInterstitial) {
    struct Case {
        const char* as;
        bool interstitial;
    } cases[] = {{"320x50", false},  {"640x960", true},
                 {"640x150", false}, {"640x151", true},
                 {"640", false},     {"x200", true},
                 {"1x200x9", true},  {"640xabc", false},
                 {"", false},        {"9x99999999999999999999", true}};
    for (const Case& c : cases) {
        tAdInfo ad;
        ad.at = adtype::kHtml;
        ad.as = c.as;
        EXPECT_EQ(isHtmlInterstitial(ad), c.interstitial) << c.as;
    }
}

TEST(ShenMiAnswer, ReadsAdsAndTheirHeights) {
    const ShenMiAnswer a = readShenMiAnswer(R"({"msg":"SUCCESS","count":3,"ads":[
        {"height":"250","src":"http://s/1","page":"<p>1</p>"},
        {"height":100,"src":"http://s/2","page":"<p>2</p>"},
        {"height":"x","page":"<p>3</p>"}, "junk"]})");
    ASSERT_TRUE(a.isObject);
    EXPECT_EQ(a.msg, "SUCCESS");
    // Taken from the body as sent, not counted: the list holds four entries.
    EXPECT_EQ(a.count, 3);
    ASSERT_TRUE(a.adsIsArray);
    ASSERT_EQ(a.ads.size(), 4u);
    // Unlike the feed's numbers, a height may come as text or as a number; "x" gives 0.
    EXPECT_EQ(a.ads[0].height, 250);
    EXPECT_EQ(a.ads[0].src, "http://s/1");
    EXPECT_EQ(a.ads[0].page, "<p>1</p>");
    EXPECT_EQ(a.ads[1].height, 100);
    EXPECT_EQ(a.ads[2].height, 0);
    EXPECT_EQ(a.ads[2].src, "");
    EXPECT_EQ(a.ads[3].page, "");

    EXPECT_FALSE(readShenMiAnswer("nope").isObject);
    EXPECT_FALSE(readShenMiAnswer(R"({"msg":"SUCCESS","ads":{}})").adsIsArray);
}

}  // namespace
