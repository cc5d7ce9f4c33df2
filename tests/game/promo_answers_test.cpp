/*
 * Checks how promotion data is read from text: the server's game and reward lists, the cache file,
 * and the log line for a result code. The list readers return the entries they could use, a count
 * of the skipped ones and a usable flag for the whole answer, so one bad entry costs only itself.
 * The cache test goes full circle, from server answer through the game structs to cache text and
 * back.
 */
#include <gtest/gtest.h>

#include <string>

#include "online/PromoAnswers.h"

namespace {

using promo::readCache;
using promo::readGameList;
using promo::readRewards;

// Builds one complete game entry whose names and links are derived from appId, so a text read into
// the wrong member shows up. The id goes in unescaped and must hold no quotes or backslashes.
std::string gameJson(const std::string& appId, const std::string& extra = "") {
    return R"({"gameInfoId":"17","operatingSystem":"android","language":"en","appId":")" + appId +
           R"(","packageName":"org.game.)" + appId + R"(","schemes":"game)" + appId +
           R"(://","downloadUrl":"http://h/d/)" + appId + R"(","name":"Game )" + appId +
           R"(","fullIcon":"http://h/i/)" + appId + R"(.png","fullImagePath":"http://h/p/)" + appId +
           R"(.png","fullIconButton":"http://h/b/)" + appId + R"(.png")" + extra + "}";
}

TEST(PromoAnswers, GameListKeepsCompleteEntriesInOrderAndSkipsTheRest) {
    // Five entries, of which positions 0 and 3 are complete. Position 1 lacks members, 2 is no
    // object and 4 has the number 5 as gameInfoId, which makes three skipped.
    const std::string body = R"({"code":"000000","gameInfoList":[)" + gameJson("111") + "," +
                             R"({"appId":"222","name":"no pictures"},)" + R"("not an object",)" +
                             gameJson("333") + "," +
                             // A number where a string belongs is as good as missing.
                             R"({"gameInfoId":5,"operatingSystem":"android","language":"en","appId":"444",)"
                             R"("packageName":"p","schemes":"s","downloadUrl":"d","name":"n","fullIcon":"i",)"
                             R"("fullImagePath":"f","fullIconButton":"b"}]})";
    auto read = readGameList(body);
    ASSERT_TRUE(read.usable);
    EXPECT_EQ(read.skipped, 3);
    ASSERT_EQ(read.items.size(), 2u);
    const tagMOREGAMEINFO& first = read.items[0];
    EXPECT_EQ(first.index, 0);
    EXPECT_EQ(first.gameInfoId, 17);
    EXPECT_EQ(first.appId, "111");
    EXPECT_EQ(first.packageName, "org.game.111");
    EXPECT_EQ(first.schemes, "game111://");
    EXPECT_EQ(first.downloadUrl, "http://h/d/111");
    EXPECT_EQ(first.fullIcon, "http://h/i/111.png");
    EXPECT_EQ(first.fullIconButton, "http://h/b/111.png");
    EXPECT_EQ(first.fullImagePath, "http://h/p/111.png");
    EXPECT_FALSE(first.isExsited);
    EXPECT_EQ(read.items[1].appId, "333");
    EXPECT_EQ(read.items[1].index, 3) << "the index is the position in the answer";
}

TEST(PromoAnswers, AnswersThatCannotBeUsed) {
    struct Case {
        const char* body;
        bool hasCode;
        const char* code;
    };
    // A usable answer needs the text code "000000" and an array under gameInfoList, so the first
    // case fails on its code alone. A number as code counts as no code. The cut-off body reports
    // none either, although its code stands before the break.
    const Case cases[] = {
        {R"({"code":"1","gameInfoList":[]})", true, "1"},
        {R"({"code":1,"gameInfoList":[]})", false, ""},
        {R"({"code":"RE0001"})", true, "RE0001"},
        {R"({"code":"000000"})", true, "000000"},
        {R"({"code":"000000","gameInfoList":{}})", true, "000000"},
        {R"(["code","000000"])", false, ""},
        {R"({"code":"000000","gameInfoList":[)", false, ""},
        {"", false, ""},
        {"<html>502</html>", false, ""},
    };
    for (const Case& c : cases) {
        auto list = readGameList(c.body);
        EXPECT_FALSE(list.usable) << c.body;
        EXPECT_TRUE(list.items.empty()) << c.body;
        EXPECT_EQ(list.code.hasCode, c.hasCode) << c.body;
        EXPECT_EQ(list.code.code, c.code) << c.body;
        EXPECT_FALSE(readRewards(c.body).usable) << c.body;
    }
}

TEST(PromoAnswers, DeepNestingIsRefusedWithoutRecursion) {
    // A parser that called itself for each of the 200000 open brackets would need as many stack
    // frames and could bring down the whole test program.
    std::string deep = R"({"code":"000000","gameInfoList":[)" + std::string(200000, '[') + "]}";
    EXPECT_FALSE(readGameList(deep).usable);
    EXPECT_FALSE(readCache(deep).readable);
    // Well-formed but deep: read, found wanting, and freed without recursion either.
    std::string balanced =
        R"({"code":"000000","gameInfoList":[)" + std::string(100000, '[') + std::string(100000, ']') + "]}";
    auto read = readGameList(balanced);
    // The 100000 nested arrays form a single list entry that is not an object, so one is skipped
    // and the answer stays usable.
    EXPECT_TRUE(read.usable);
    EXPECT_EQ(read.skipped, 1);
}

TEST(PromoAnswers, RewardsNeedEveryMemberButTheName) {
    // Ids 1 and 2 are kept. isActivated has to be present but may be a number or a text, as 0 and
    // "yes" show, while createTime must be a number and reward must fit an int.
    const std::string body =
        R"({"code":"000000","activatedList":[)"
        R"({"id":"1","udid":"u","appid":"a","recommendedAppid":"r1","createTime":1700000000123,)"
        R"("reward":5,"isActivated":0,"name":"Tower"},)"
        R"({"id":"2","udid":"u","appid":"a","recommendedAppid":"r2","createTime":1,"reward":3,)"
        R"("isActivated":"yes"},)"
        R"({"id":"3","udid":"u","appid":"a","recommendedAppid":"r3","createTime":1,"reward":3},)"
        R"({"id":"4","udid":"u","appid":"a","recommendedAppid":"r4","createTime":"1","reward":3,)"
        R"("isActivated":1},)"
        R"({"id":"5","udid":"u","appid":"a","recommendedAppid":"r5","createTime":1,)"
        R"("reward":99999999999,"isActivated":1}]})";
    auto read = readRewards(body);
    ASSERT_TRUE(read.usable);
    EXPECT_EQ(read.skipped, 3) << "no isActivated, a text createTime, a reward beyond int";
    ASSERT_EQ(read.items.size(), 2u);
    EXPECT_EQ(read.items[0].recommendedAppid, "r1");
    // Too large for 32 bits, so this fails if createTime is narrowed on the way.
    EXPECT_EQ(read.items[0].createTime, 1700000000123);
    EXPECT_EQ(read.items[0].reward, 5);
    EXPECT_EQ(read.items[0].name, "Tower");
    EXPECT_EQ(read.items[1].index, 1);
    EXPECT_EQ(read.items[1].name, "");
}

TEST(PromoAnswers, CacheReadsBackWhatWasWritten) {
    std::map<std::string, tagMOREGAMEINFO> games;
    for (const char* id : {"333", "111"}) {
        auto read = readGameList(R"({"code":"000000","gameInfoList":[)" + gameJson(id) + "]}");
        ASSERT_EQ(read.items.size(), 1u);
        games[id] = read.items[0];
    }
    games["111"].name = "Quote \" and\nnewline";
    games["111"].isExsited = true;
    // 333 comes first and stands twice: the id list must keep order and duplicates, while the map
    // of games sorts by key.
    const std::vector<std::string> ids{"333", "111", "333"};
    const std::string file = promo::writeCache(ids, games);
    // find returns npos, the largest value, for an absent text, so this also fails if entry 111 is
    // missing or its gameInfoId is not written as a bare number.
    EXPECT_LT(file.find(R"("gameInfoId":17,"appId":"111","operatingSystem")"), file.find(R"("appId":"333")"))
        << "entries in key order, members in the file's order: " << file;

    auto cache = readCache(file);
    ASSERT_TRUE(cache.readable);
    EXPECT_EQ(cache.recommendIdList, ids);
    ASSERT_EQ(cache.games.size(), 2u);
    tagMOREGAMEINFO expected = games["111"];
    EXPECT_EQ(cache.games[0], expected);
    expected = games["333"];
    // Both games came from one-entry lists and carry index 0. The cache reader numbers entries by
    // their place in the file, where key order puts 111 at 0 and 333 at 1.
    expected.index = 1;
    EXPECT_EQ(cache.games[1], expected);
}

TEST(PromoAnswers, BrokenCacheFiles) {
    struct Case {
        std::string bytes;
        bool readable;
        size_t ids, games;
        int skipped;
    };
    // A readable cache needs an array under recommendIdList; a missing or wrong gameInfoList just
    // means no games. Ids that are not text are dropped without counting: of "111", 5, null and
    // "222" two remain and skipped stays 0.
    const Case cases[] = {
        {"", false, 0, 0, 0},
        {"{", false, 0, 0, 0},
        {R"({"gameInfoList":[]})", false, 0, 0, 0},
        {R"({"recommendIdList":"111"})", false, 0, 0, 0},
        {R"({"recommendIdList":["111",5,null,"222"]})", true, 2, 0, 0},
        {R"({"recommendIdList":[],"gameInfoList":{"a":1}})", true, 0, 0, 0},
        // The cache keeps gameInfoId as a number: a text one is refused here.
        {R"({"recommendIdList":["111"],"gameInfoList":[)" + gameJson("111") + "]}", true, 1, 0, 1},
        {R"({"recommendIdList":["111"],"gameInfoList":[{"gameInfoId":3}]})", true, 1, 0, 1},
    };
    for (const Case& c : cases) {
        auto cache = readCache(c.bytes);
        EXPECT_EQ(cache.readable, c.readable) << c.bytes;
        EXPECT_EQ(cache.recommendIdList.size(), c.ids) << c.bytes;
        EXPECT_EQ(cache.games.size(), c.games) << c.bytes;
        EXPECT_EQ(cache.skipped, c.skipped) << c.bytes;
    }
}

TEST(PromoAnswers, ResultCodesHaveTheirLogLines) {
    EXPECT_STREQ(promo::resultCodeMessage("ME0003"), "互推机制:Waring:缺少udid");
    EXPECT_STREQ(promo::resultCodeMessage("EE0002"), "互推机制:Waring:appid 未知");
    EXPECT_STREQ(promo::resultCodeMessage("OL0005"), "互推机制:Waring:operatingSystem 过长");
    EXPECT_STREQ(promo::resultCodeMessage("E99999"), "互推机制:Error:系统错误");
    // One character longer than the known ME0003: the whole code has to match, not just its
    // beginning.
    EXPECT_STREQ(promo::resultCodeMessage("ME00031"), "互推机制:没有对应的code");
    EXPECT_STREQ(promo::resultCodeMessage(""), "互推机制:没有对应的code");
}

}  // namespace
