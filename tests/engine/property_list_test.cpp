/*
 * Checks the plist reader and writer and the Value type they produce. Documents are parsed from
 * strings or files into Value trees, then inspected through lookups and typed accessors. The
 * reader's failure contract is an empty dictionary plus a log line, so the fixture captures the
 * log and tests look at both. The round trip test joins the two halves by writing a tree, reading
 * it back and comparing. The Value tests at the end need no fixture, because they touch neither
 * log nor files.
 */
#include <gtest/gtest.h>
#include <unistd.h>

#include <cmath>
#include <filesystem>
#include <limits>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"

using namespace engine;

namespace {

// Redirects log output into logs_ for the length of one test. The sink captures this, so TearDown
// must put the previous one back before the fixture is destroyed; otherwise a later log call would
// write into a dead object. FileUtils is reset as well, because one test changes its search paths.
class PropertyListTest : public ::testing::Test {
  protected:
    void SetUp() override {
        previousSink_ = setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        setLogSink(previousSink_);
        FileUtils::reset();
    }
    std::vector<std::string> logs_;
    LogSink previousSink_;
};

// One entry for each element form the reader is expected to accept, 14 top-level keys in all. The
// odd cases are deliberate: padding inside an integer, an empty key, a self-closed string and
// array, and data split over lines.
const char* kAllTypes = R"(<?xml version="1.0" encoding="UTF-8"?>
<plist version="1.0">
<dict>
    <!-- comments are ignored -->
    <key>frames</key>
    <dict>
        <key>a.png</key>
        <dict><key>x</key><integer>12</integer><key>y</key><integer> -3 </integer></dict>
    </dict>
    <key>text</key><string>  Tom &amp; Jerry &lt;3 开始游戏 </string>
    <key>empty</key><string/>
    <key></key><string>empty key</string>
    <key>big</key><integer>9007199254740993</integer>
    <key>real</key><real>-2.5e3</real>
    <key>wholeReal</key><real>3</real>
    <key>yes</key><true/>
    <key>no</key><false/>
    <key>when</key><date>2026-12-23T09:00:00Z</date>
    <key>blob</key><data>
        AAEC
        Aw==
    </data>
    <key>color</key><array><real>1</real><real>0.5</real><real>0</real><real>1</real></array>
    <key>nothing</key><array/>
    <key>nested</key><array><dict><key>k</key><string>v</string></dict><array><integer>1</integer></array></array>
</dict>
</plist>)";

}  // namespace

TEST_F(PropertyListTest, ReadsEveryElementType) {
    Value v = PropertyList::readString(kAllTypes);
    EXPECT_TRUE(logs_.empty());
    ASSERT_TRUE(v.isDictionary());
    EXPECT_EQ(v.size(), 14u);
    EXPECT_EQ(v["frames"]["a.png"]["x"].asInt(), 12);
    EXPECT_EQ(v["frames"]["a.png"]["y"].asInt(), -3);
    // String content keeps its outer spaces, unlike the integer above, where " -3 " is read as -3.
    EXPECT_EQ(v["text"].asString(), "  Tom & Jerry <3 开始游戏 ");
    EXPECT_TRUE(v["empty"].isString());
    // An empty string is still a string, so the accessor returns "" and not the default.
    EXPECT_EQ(v["empty"].asString("x"), "");
    EXPECT_EQ(v[""].asString(), "empty key");
    // This is 2^53 + 1, which a double cannot hold; a reader that went through floating point
    // would return 9007199254740992.
    EXPECT_EQ(v["big"].asInt64(), 9007199254740993LL);
    EXPECT_EQ(v["real"].asDouble(), -2500.0);
    // The element name decides the type: <real>3</real> stays a real although its value is whole.
    EXPECT_TRUE(v["wholeReal"].isReal());
    EXPECT_TRUE(v["yes"].asBool());
    EXPECT_TRUE(v["no"].isBool());
    EXPECT_FALSE(v["no"].asBool(true));
    EXPECT_EQ(v["when"].asString(), "2026-12-23T09:00:00Z");
    // Data stays as its base64 text, with the line breaks and indentation removed; it is not
    // decoded to bytes.
    EXPECT_EQ(v["blob"].asString(), "AAECAw==");
    ASSERT_EQ(v["color"].size(), 4u);
    EXPECT_EQ(v["color"][1].asFloat(), 0.5f);
    EXPECT_TRUE(v["nothing"].isArray());
    EXPECT_EQ(v["nested"][0]["k"].asString(), "v");
    EXPECT_EQ(v["nested"][1][0].asInt(), 1);
}

// One error discards the whole document. The truncated case has a complete key and string before
// it breaks off, yet the result has size 0, and the deep case has an array at its root but still
// comes back as a dictionary.
TEST_F(PropertyListTest, MalformedDocumentsGiveAnEmptyDictionaryAndALogLine) {
    struct Case {
        const char* name;
        const char* xml;
    } cases[] = {
        {"not xml", "this is not a plist"},
        {"empty", ""},
        {"truncated", "<plist><dict><key>a</key><string>b</string>"},
        {"key without value", "<plist><dict><key>a</key></dict></plist>"},
        {"value without key", "<plist><dict><string>b</string></dict></plist>"},
        {"bad integer", "<plist><dict><key>a</key><integer>12px</integer></dict></plist>"},
        {"empty integer", "<plist><dict><key>a</key><integer/></dict></plist>"},
        {"bad real", "<plist><dict><key>a</key><real>one</real></dict></plist>"},
        {"unknown element", "<plist><dict><key>a</key><float>1</float></dict></plist>"},
        {"bad element deep down",
         "<plist><array><array><dict><key>a</key><x/></dict></array></array></plist>"},
    };
    for (const auto& c : cases) {
        // Cleared for each case so that the count below means exactly one line per broken
        // document.
        logs_.clear();
        Value v = PropertyList::readString(c.xml, std::string("doc-") + c.name);
        EXPECT_TRUE(v.isDictionary()) << c.name;
        EXPECT_EQ(v.size(), 0u) << c.name;
        ASSERT_EQ(logs_.size(), 1u) << c.name;
        // The second argument of readString is the name that appears in quotes in the log line.
        EXPECT_NE(logs_[0].find(std::string("\"doc-") + c.name + "\""), std::string::npos) << logs_[0];
    }
}

TEST_F(PropertyListTest, MissingFileGivesAnEmptyDictionaryAndALogLineNamingIt) {
    Value v = PropertyList::readFile("local/xx-new.xml");
    EXPECT_TRUE(v.isDictionary());
    EXPECT_EQ(v.size(), 0u);
    bool named = false;
    // Other lines may be logged for the same missing file, so the test searches for one that holds
    // both the reader's name and the path.
    for (const auto& l : logs_)
        named |=
            l.find("PropertyList") != std::string::npos && l.find("local/xx-new.xml") != std::string::npos;
    EXPECT_TRUE(named);
}

TEST_F(PropertyListTest, AcceptsBareRootsWithoutThePlistWrapper) {
    EXPECT_EQ(PropertyList::readString("<dict><key>a</key><integer>1</integer></dict>")["a"].asInt(), 1);
    Value array = PropertyList::readString("<plist version=\"1.0\"><array><true/></array></plist>");
    ASSERT_TRUE(array.isArray());
    EXPECT_TRUE(array[0].asBool());
    // An empty plist element is valid and gives an empty dictionary without a log line, whereas an
    // empty string counts as malformed.
    EXPECT_TRUE(PropertyList::readString("<plist/>").isDictionary());
    EXPECT_TRUE(logs_.empty());
}

TEST_F(PropertyListTest, WrittenDocumentsReadBackEqual) {
    // The values are chosen to be hard to write as text: markup characters, outer whitespace, 0.1
    // and -1e-300, which need enough digits to read back exactly, infinity, and the smallest
    // int64_t, whose magnitude does not fit a positive int64_t.
    ValueMap frame{{"x", 1}, {"y", 2}, {"w", 64}, {"h", 64}};
    ValueMap root{
        {"frames", ValueMap{{"unit.png", frame}}},
        {"metadata", ValueMap{{"textureFileName", "play0.png"}, {"width", 512}, {"height", 256}}},
        {"escaped", "<b> & \"q\" '"},
        {"spaces", "  \n lead and trail \t "},
        {"empty", ""},
        {"real", 0.1},
        {"negative", -1e-300},
        {"infinite", std::numeric_limits<double>::infinity()},
        {"min", std::numeric_limits<int64_t>::min()},
        {"flags", ValueVector{true, false, ValueVector{}, ValueMap{}}},
    };
    std::string xml = PropertyList::writeString(Value(root));
    EXPECT_EQ(xml.rfind("<?xml", 0), 0u);
    Value back = PropertyList::readString(xml);
    // The streamed message is evaluated just when the check fails, so logs_[0] is not touched
    // while the list is empty.
    EXPECT_TRUE(logs_.empty()) << logs_[0];
    EXPECT_EQ(back, Value(root)) << xml;

    // Null has no plist form: dropped from dictionaries, an empty string in arrays.
    Value withNull(ValueMap{{"gone", Value()}, {"list", ValueVector{Value(), 1}}});
    Value read = PropertyList::readString(PropertyList::writeString(withNull));
    EXPECT_FALSE(read.contains("gone"));
    EXPECT_EQ(read["list"][0], Value(""));

    // The process id keeps test processes running at the same time apart. Nothing here creates the
    // directory, so writeFile has to do it.
    auto dir = std::filesystem::temp_directory_path() / ("tilefall-pl-" + std::to_string(::getpid()));
    ASSERT_TRUE(PropertyList::writeFile(Value(root), (dir / "atlas.plist").string()));
    FileUtils::getInstance()->setSearchPaths({dir.string()});
    EXPECT_EQ(PropertyList::readFile("atlas.plist"), Value(root));
    std::filesystem::remove_all(dir);
}

// Each row gives one value and what the four accessors return for it. The numeric and string
// defaults passed in, -7, -0.5 and "?", match no converted value in the table, so seeing one means
// that no conversion took place. Reals truncate toward zero (-2.75 gives -2) and saturate (1e300
// gives the largest int). The text "false" converts to a bool but not to a number.
TEST(Value, TypedAccessorsConvertOrGiveTheDefault) {
    struct Case {
        Value v;
        bool b;
        int i;
        double d;
        std::string s;
    } cases[] = {
        // value, then asBool(true), asInt(-7), asDouble(-0.5), asString("?")
        {Value(), true, -7, -0.5, "?"},
        {Value(false), false, 0, 0.0, "false"},
        {Value(3), true, 3, 3.0, "3"},
        {Value(-2.75), true, -2, -2.75, "-2.75"},
        {Value(1e300), true, std::numeric_limits<int>::max(), 1e300, "1e+300"},
        {Value("12"), true, 12, 12.0, "12"},
        {Value("0.5"), true, 0, 0.5, "0.5"},
        {Value("0"), false, 0, 0.0, "0"},
        {Value("false"), false, -7, -0.5, "false"},
        {Value("abc"), true, -7, -0.5, "abc"},
        {Value::array(), true, -7, -0.5, "?"},
        {Value::dictionary(), true, -7, -0.5, "?"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.s);
        EXPECT_EQ(c.v.asBool(true), c.b);
        EXPECT_EQ(c.v.asInt(-7), c.i);
        EXPECT_EQ(c.v.asDouble(-0.5), c.d);
        EXPECT_EQ(c.v.asString("?"), c.s);
    }
}

TEST(Value, LookupsAreSafeAndCopiesAreDeep) {
    Value v(ValueMap{{"list", ValueVector{1, 2}}});
    // A failed lookup yields a null Value that can itself be indexed, so a chain of any depth ends
    // in null. The same holds for an index past the end, a negative index, and a key or index used
    // on the wrong kind of value.
    EXPECT_TRUE(v["missing"]["deeper"][3].isNull());
    EXPECT_TRUE(v["list"][2].isNull());
    EXPECT_TRUE(v["list"][-1].isNull());
    EXPECT_TRUE(v["list"]["key"].isNull());
    EXPECT_TRUE(v[0].isNull());
    EXPECT_EQ(Value(5)["x"].asInt(9), 9);

    Value copy = v;
    // dictRef and arrayRef give access for writing. Changing a nested list through the copy must
    // leave the source at two elements.
    copy.dictRef()["list"].arrayRef().push_back(3);
    copy.dictRef()["added"] = "x";
    EXPECT_EQ(v["list"].size(), 2u);
    EXPECT_FALSE(v.contains("added"));
    EXPECT_EQ(copy["list"][2].asInt(), 3);

    Value moved = std::move(copy);
    EXPECT_TRUE(copy.isNull());  // NOLINT(bugprone-use-after-move): moved-from is defined as null
    EXPECT_EQ(copy.size(), 0u);
    EXPECT_EQ(moved["added"].asString(), "x");

    Value scalar(1);
    scalar.arrayRef().push_back("first");  // a non-array turns into an empty array first
    EXPECT_EQ(scalar, Value(ValueVector{"first"}));
}
