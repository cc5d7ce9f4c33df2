/*
 * Checks how a JSON answer becomes a name-to-value map, and how a float is read from the start of
 * a text. Both tests call free functions directly and share no state.
 */
#include <gtest/gtest.h>

#include <cmath>
#include <string>

#include "online/GameParamReader.h"

namespace {

using online::ParamMap;

TEST(GameParamReader, AcceptsOnlyCodeZeroWithAList) {
    struct Case {
        std::string body;
        std::optional<ParamMap> want;
    };
    // A repeated name keeps its first value, so a=1 then a=2 gives 1. Entries without a string
    // name and a string value are skipped, which leaves an empty map and not nullopt.
    const Case cases[] = {
        {R"({"code":0,"dataList":[{"name":"a","value":"1"},{"name":"a","value":"2"},{"name":"b","value":"x"}]})",
         ParamMap{{"a", "1"}, {"b", "x"}}},
        {R"({"code":0,"dataList":[7,null,{"name":"n"},{"name":1,"value":"v"},{"name":"m","value":true}]})",
         ParamMap{}},
        {R"({"code":0,"dataList":[]})", ParamMap{}},
        {R"({"code":1,"dataList":[{"name":"a","value":"1"}]})", std::nullopt},
        {R"({"code":0.0,"dataList":[]})", std::nullopt},
        {R"({"code":"0","dataList":[]})", std::nullopt},
        {R"({"code":0,"dataList":{}})", std::nullopt},
        {R"({"dataList":[]})", std::nullopt},
        {R"([{"code":0}])", std::nullopt},
        {R"({"code":0,"dataList":[)", std::nullopt},
        {"", std::nullopt},
        {std::string(100000, '['), std::nullopt},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.body.substr(0, 80));
        EXPECT_EQ(online::readGameParamAnswer(c.body), c.want);
    }
}

TEST(GameParamReader, FloatsReadAsStrtodWouldWithinFloatRange) {
    EXPECT_FLOAT_EQ(online::readFloatLikeStrtod("0.75px"), 0.75f);
    EXPECT_EQ(online::readFloatLikeStrtod("px"), 0.0f);
    // 1e300 fits a double but not a float, so it becomes infinity with its sign kept.
    EXPECT_EQ(online::readFloatLikeStrtod("1e300"), INFINITY);
    EXPECT_EQ(online::readFloatLikeStrtod("-1e300"), -INFINITY);
}

}  // namespace
