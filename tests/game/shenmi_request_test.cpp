/*
 * Pins the text an ad request is made of, stage by stage: the MD5 digest, the token over four
 * joined fields, the time string, the JSON object and the form body. The functions are called
 * directly with literal input and compared with literal output, so no server is needed and a
 * failure points at one stage.
 */
#include <gtest/gtest.h>
#include <rapidjson/document.h>

#include "online/Md5Hex.h"
#include "online/ShenMiRequest.h"

namespace {

TEST(ShenMiRequest, Md5MatchesPublishedVectors) {
    EXPECT_EQ(md5Hex(""), "d41d8cd98f00b204e9800998ecf8427e");
    EXPECT_EQ(md5Hex("abc"), "900150983cd24fb0d6963f7d28e17f72");
    // The same digest is expected of the token below: "mess", "age", " dig" and "est" join to
    // "message digest", so equality shows that the four parts are hashed with nothing between
    // them.
    EXPECT_EQ(md5Hex("message digest"), "f96b697d7cb7938d525a2f31aaf161d0");
    // The token signs appid, key, slot and time in that order.
    EXPECT_EQ(shenMiToken("mess", "age", " dig", "est"), "f96b697d7cb7938d525a2f31aaf161d0");
}

TEST(ShenMiRequest, TimeIsSecondsThenThreeDigitsOfMilliseconds) {
    EXPECT_EQ(shenMiTime(1700000000007), "1700000000007");
    EXPECT_EQ(shenMiTime(1700000000250), "1700000000250");
    // 5 ms is 0 whole seconds and 5 left over, so "0" is followed by "005". Without the zero
    // padding, 1700000000007 would lose two digits.
    EXPECT_EQ(shenMiTime(5), "0005");
}

TEST(ShenMiRequest, JsonHasEveryMemberAsAStringInOrder) {
    ShenMiRequestFields f;
    f.appid = "APP";
    f.lid = "SLOT";
    f.time = "1700000000123";
    f.screenWidth = 640;
    f.screenHeight = 1136.5f;
    // The quotes make the parse below fail unless the builder escapes them.
    f.model = "Phone \"X\"";
    const std::string json = shenMiRequestJson(f, "tok");
    rapidjson::Document doc;
    doc.Parse(json.c_str());
    ASSERT_TRUE(doc.IsObject()) << json;
    const char* order[] = {"ver",        "appid",     "lid",   "os",          "osversion",
                           "appversion", "androidid", "imei",  "mac",         "apppackagename",
                           "imsi",       "network",   "time",  "screenwidth", "screenheight",
                           "width",      "height",    "model", "token"};
    size_t i = 0;
    for (const auto& m : doc.GetObject()) {
        // Checked before order[i++] is read, so a surplus member ends the test instead of reading
        // past the array.
        ASSERT_LT(i, std::size(order));
        EXPECT_STREQ(m.name.GetString(), order[i++]);
        EXPECT_TRUE(m.value.IsString());
    }
    // The loop alone would accept an object that stops early; this catches missing members at the
    // end.
    EXPECT_EQ(i, std::size(order));
    EXPECT_STREQ(doc["ver"].GetString(), "1.7.4");
    EXPECT_STREQ(doc["os"].GetString(), "1");
    EXPECT_STREQ(doc["screenwidth"].GetString(), "640.000000");
    EXPECT_STREQ(doc["screenheight"].GetString(), "1136.500000");
    EXPECT_STREQ(doc["width"].GetString(), "640");
    EXPECT_STREQ(doc["height"].GetString(), "100");
    EXPECT_STREQ(doc["model"].GetString(), "Phone \"X\"");
    EXPECT_STREQ(doc["token"].GetString(), "tok");
    // The first space in the whole text must be the one inside the model, five characters after
    // the P. Padding after an earlier comma or colon would be found sooner and break the equality.
    EXPECT_EQ(json.find(' '), json.find("Phone ") + 5) << "compact JSON";
}

TEST(ShenMiRequest, BodyKeepsPlainJsonAndEscapesFormCharacters) {
    EXPECT_EQ(shenMiBody(R"({"a":"1.7.4"})"), R"(data={"a":"1.7.4"})");
    // Left raw, "&" would end the data field and "+" would be read back as a space; braces, quotes
    // and colons stay as they are.
    EXPECT_EQ(shenMiBody(R"({"m":"a&b=c+d%"})"), R"(data={"m":"a%26b%3Dc%2Bd%25"})");
}

}  // namespace
