/*
 * Checks the game's language files against one another, against the keys and arguments listed here
 * for the screens, against the font's character list and against their generator's output.
 * readTexts turns one file into a map from key to text, allTexts parses the listed files once and
 * shares the result, and most tests walk those shared maps with English as the reference for keys.
 * looseConversions and decodeUtf8 give the tests their own view of a text's conversions and
 * characters, apart from the engine's formatter. The last test works on raw bytes instead,
 * comparing the committed files with a fresh run of the generator.
 */
#include <gtest/gtest.h>
#include <tinyxml2.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <map>
#include <regex>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "engine/base/CheckedFormat.h"

namespace {

// The trailing slash matters: file names are appended to this directly.
const std::string kLocal = std::string(TILEFALL_SOURCE_DIR) + "/assets/local/";

// These names are also the keys of allTexts, so the tests that spell out "en-new.xml" or
// "th-new.xml" depend on the exact spelling. A language file left out of this list is checked by
// no test here.
const std::vector<std::string> kFiles = {"zh_cn-new.xml", "en-new.xml", "es-new.xml",   "fr-new.xml",
                                         "id-new.xml",    "it-new.xml", "jp-new.xml",   "kr-new.xml",
                                         "th-new.xml",    "vi-new.xml", "zh_tw-new.xml"};

// What the screens pass to each formatted text, in order: i an integer, f a floating-point number.
const std::map<std::string, std::string> kCallerArguments = {
    {"xuanzhong", "ii"}, {"xuanzhong2", "ii"}, {"diguan", "i"},  {"mubiao", "i"},    {"haisheng", "i"},
    {"magictip2", "i"},  {"jibai", "f"},       {"shangci", "i"}, {"xiangzai", "ii"}, {"zheshi", "i"},
    {"benci", "i"},      {"juzui", "i"},       {"haicha", "i"},  {"awardShow", "i"}, {"OpenStage", "i"},
    {"Challenge", "i"},  {"wozai", "if"},
};

using Texts = std::map<std::string, std::string>;

// Reads a language file as the game's property-list reader sees it; any structural fault is a failure.
Texts readTexts(const std::string& file) {
    Texts texts;
    tinyxml2::XMLDocument doc;
    // Expectations here are the non-fatal kind, because gtest's ASSERT macros return without a
    // value and so don't compile in a function that returns Texts. After a failure the code
    // carries on, which is why dict gets its own null check.
    EXPECT_EQ(doc.LoadFile((kLocal + file).c_str()), tinyxml2::XML_SUCCESS) << file;
    const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    EXPECT_NE(dict, nullptr) << file << ": no <plist><dict>";
    if (!dict) return texts;
    // Elements must alternate key, string, key, string. Each pass consumes two: e is moved onto
    // the value at the end of the body, and the loop's own step then moves it to the next key.
    for (const tinyxml2::XMLElement* e = dict->FirstChildElement(); e; e = e->NextSiblingElement()) {
        EXPECT_STREQ(e->Name(), "key") << file;
        const tinyxml2::XMLElement* value = e->NextSiblingElement();
        EXPECT_TRUE(value && std::string(value->Name()) == "string") << file << ": " << e->GetText();
        // A final key with nothing after it ends the walk; the expectation above has already
        // recorded the failure.
        if (!value) break;
        // GetText returns null for an empty element. Both key and value turn that into an empty
        // string, so a blank text still enters the map and the English-keys test can report it.
        const std::string key = e->GetText() ? e->GetText() : "";
        // emplace leaves the first entry in place when the key is already there and returns false,
        // which is how a duplicate shows up.
        EXPECT_TRUE(texts.emplace(key, value->GetText() ? value->GetText() : "").second)
            << file << ": duplicate key " << key;
        e = value;
    }
    return texts;
}

const std::map<std::string, Texts>& allTexts() {
    // Parsing happens on the first call only, so structural failures found by readTexts are
    // reported under whichever test asks first. A file that can't be read still gets an entry,
    // with an empty map.
    static const std::map<std::string, Texts> all = [] {
        std::map<std::string, Texts> m;
        for (const std::string& f : kFiles) m[f] = readTexts(f);
        return m;
    }();
    return all;
}

// The argument kinds a text would consume if formatted, found leniently (so "10% OFF" has none and
// "50% de" has one): a plain text must have none, a formatted one exactly its callers' arguments.
std::string looseConversions(const std::string& text) {
    // Group 4 holds the conversion letter and stays empty for "%%". A space counts as a flag, as
    // in printf, so "50% de" matches as "% d", while "10% OFF" doesn't match because O is not a
    // conversion letter.
    static const std::regex conversion(
        "%(%|[-+ #0']*[0-9]*(\\.[0-9]*)?(hh|h|ll|l|L|q|j|z|t)?([diouxXcfFeEgGaAsnp]))");
    std::string kinds;
    for (auto it = std::sregex_iterator(text.begin(), text.end(), conversion); it != std::sregex_iterator();
         ++it) {
        const std::string c = (*it)[4].str();
        if (c.empty()) continue;  // "%%"
        // Integers and characters become i, strings s, and the remaining floating-point letters f.
        // The '!' for n and p appears in no caller's signature, so such a text can't pass.
        kinds += std::string("diouxXc").find(c[0]) != std::string::npos ? 'i'
                 : c[0] == 's'                                          ? 's'
                 : c[0] == 'n' || c[0] == 'p'                           ? '!'
                                                                        : 'f';
    }
    return kinds;
}

// Reads in binary so comparisons see the exact bytes. A file that can't be opened comes back as an
// empty string, not as an error.
std::string readFile(const std::filesystem::path& path) {
    std::ifstream in(path, std::ios::binary);
    std::stringstream buffer;
    buffer << in.rdbuf();
    return buffer.str();
}

// Stops at the first malformed sequence, clears *valid and returns the characters decoded up to
// there. valid must not be null.
std::vector<char32_t> decodeUtf8(const std::string& s, bool* valid) {
    std::vector<char32_t> out;
    *valid = true;
    for (size_t i = 0; i < s.size();) {
        const unsigned char c = static_cast<unsigned char>(s[i]);
        // The lead byte's high bits give the number of continuation bytes: 110 means one, 1110
        // two, 11110 three. A stray continuation byte or any other pattern gives -1.
        const int extra = c < 0x80           ? 0
                          : (c >> 5) == 0x6  ? 1
                          : (c >> 4) == 0xE  ? 2
                          : (c >> 3) == 0x1E ? 3
                                             : -1;
        // The bytes left include the lead byte, so extra + 1 are needed: with a three-byte lead
        // and two bytes left, 2 <= 2 rejects it. Testing extra < 0 first keeps -1 out of the
        // unsigned cast.
        if (extra < 0 || s.size() - i <= static_cast<size_t>(extra)) {  // bad lead byte or cut short
            *valid = false;
            return out;
        }
        // The mask keeps the lead byte's payload: 0x1F, 0x0F or 0x07 for one, two or three
        // continuation bytes. For E2 80 8B the value goes 0x2, 0x80, 0x200B, each step adding six
        // bits.
        char32_t cp = extra == 0 ? c : c & (0x3F >> extra);
        for (int k = 1; k <= extra; ++k) {
            const unsigned char cc = static_cast<unsigned char>(s[i + k]);
            if ((cc >> 6) != 0x2) {
                *valid = false;
                return out;
            }
            cp = (cp << 6) | (cc & 0x3F);
        }
        out.push_back(cp);
        i += static_cast<size_t>(extra) + 1;
    }
    return out;
}

}  // namespace

TEST(LanguageFiles, EveryFileHoldsExactlyTheEnglishKeys) {
    const Texts& english = allTexts().at("en-new.xml");
    // Without this floor an English file that failed to parse would leave the first inner loop
    // with nothing to compare.
    ASSERT_GT(english.size(), 90u);
    for (const auto& [file, texts] : allTexts()) {
        // This loop finds missing or blank texts and the next one finds extras; together they make
        // each file's key set equal to the English one.
        for (const auto& [key, text] : english) {
            auto it = texts.find(key);
            if (it == texts.end()) {
                ADD_FAILURE() << file << " lacks " << key;
            } else {
                EXPECT_FALSE(it->second.empty()) << file << " " << key;
            }
        }
        for (const auto& [key, text] : texts) {
            EXPECT_TRUE(english.count(key)) << file << " has stray key " << key;
        }
    }
}

// The screens fetch these by name; the numbered families are expanded by the screens' own loops.
TEST(LanguageFiles, HoldEveryKeyTheScreensAskFor) {
    std::set<std::string> wanted = {"5zhe",           "7zhe",
                                    "9zhe",           "Attent",
                                    "AttentInfo",     "BestScore",
                                    "Challenge",      "ContiGame",
                                    "ExchangeGet",    "ExchangeHit",
                                    "ExchangeHit2",   "GoinGame",
                                    "InviteLabel",    "No",
                                    "OpenStage",      "ResGame",
                                    "SelectDes",      "SelectGame",
                                    "WxBtn",          "Yes",
                                    "awardBut",       "awardShow",
                                    "awardvideo",     "backshow1",
                                    "backshow2",      "benci",
                                    "buzu",           "buzu1",
                                    "cancel",         "chaozhi1",
                                    "chaozhi2",       "click1",
                                    "click2",         "close",
                                    "dapo",           "diankai",
                                    "diguan",         "freecoins",
                                    "freevideo",      "gameshop",
                                    "getstar",        "haicha",
                                    "haisheng",       "jiangli",
                                    "jibai",          "juzui",
                                    "leaderboard",    "libao",
                                    "libao1",         "libao2",
                                    "libao4",         "libao5",
                                    "lishi",          "logictitle",
                                    "magictip1",      "magictip2",
                                    "magictip3",      "menu_exchange",
                                    "menu_week_gift", "menuhigh",
                                    "moregame",       "mubiao",
                                    "newgame",        "no",
                                    "pressshare",     "props2tip",
                                    "rategame2",      "resume",
                                    "saveexit",       "savefail",       "shangci",
                                    "shiyong",        "shouchong",
                                    "teacher1",       "teacher3",
                                    "teacherpasue1",  "teacherprops2",
                                    "tomenu",         "videocom",
                                    "videoonce",      "videoreplay",
                                    "wozai",          "xiangzai",
                                    "xuanze",         "xuanzhong",
                                    "xuanzhong2",     "yes",
                                    "zheshi"};
    // The desktop's quit prompt, which stands in for the phone's exit dialog.
    wanted.insert("quitgame");
    // The exchange code field's placeholder.
    wanted.insert("ExchangeInput");
    // The activity entry's word on its plain picture.
    wanted.insert("menu_active");
    // Adds 1day to 7day, then shopbut1 to shopbut3 and likewise for the other two families. The
    // bare "shouchong" is a separate key, listed above.
    for (int day = 1; day <= 7; ++day) wanted.insert(std::to_string(day) + "day");
    for (int n = 1; n <= 3; ++n) {
        for (const char* family : {"shopbut", "shouchong", "shopprice"})
            wanted.insert(family + std::to_string(n));
    }
    const Texts& english = allTexts().at("en-new.xml");
    for (const std::string& key : wanted) EXPECT_TRUE(english.count(key)) << key;
    // Once every wanted key is known to be present, equal sizes mean the file has no others. A new
    // text therefore needs its key added here as well.
    EXPECT_EQ(english.size(), wanted.size()) << "keys no screen asks for";
}

TEST(LanguageFiles, FormattedTextsTakeExactlyTheCallersArgumentsInEveryLanguage) {
    for (const auto& [file, texts] : allTexts()) {
        for (const auto& [key, text] : texts) {
            auto caller = kCallerArguments.find(key);
            if (caller == kCallerArguments.end()) {
                EXPECT_EQ(looseConversions(text), "")
                    << file << " " << key << ": plain text \"" << text << "\" holds a conversion";
                continue;
            }
            std::string why;
            // The signature is compared in order, so "wozai" must yield "if" and a translation
            // that puts the number with decimals first fails. Swapping two arguments of the same
            // kind, as in "ii", can't be seen this way.
            const auto signature = engine::formatSignature(text, &why);
            ASSERT_TRUE(signature.has_value()) << file << " " << key << ": " << why << ": " << text;
            EXPECT_EQ(*signature, caller->second) << file << " " << key << ": " << text;
            EXPECT_EQ(looseConversions(text), caller->second) << file << " " << key;
        }
    }
}

TEST(LanguageFiles, CallersGetReadableTextFromTheCheckedFormatter) {
    // A sample per shape: the texts must format, not be refused into showing the key.
    for (const auto& [file, texts] : allTexts()) {
        bool ok = false;
        const std::string selection = engine::formatChecked(texts.at("xuanzhong"), {12, 720}, &ok);
        EXPECT_TRUE(ok) << file;
        // "12" does not occur inside "720", so the positions are unambiguous, and a missing "12"
        // gives npos and fails.
        EXPECT_LT(selection.find("12"), selection.find("720")) << file << ": tiles come before points";
        const std::string rank = engine::formatChecked(texts.at("jibai"), {2.5}, &ok);
        EXPECT_TRUE(ok) << file;
        // A text that rounds to whole numbers would lose the ".5" and fail here. The percent sign
        // looked for next has to survive formatting as a literal character.
        EXPECT_NE(rank.find("2.5"), std::string::npos) << file << ": " << rank;
        EXPECT_NE(rank.find('%'), std::string::npos) << file << ": " << rank;
    }
}

// Thai writes no spaces between words: its file marks the word boundaries with zero-width spaces so
// labels wrap between words. A mark sits only between two Thai letters, and no Thai word runs on for
// more than a short word's letters without one.
TEST(LanguageFiles, ThaiMarksItsWordBoundaries) {
    constexpr char32_t kMark = 0x200B;
    constexpr size_t kLongestWord = 12;
    auto thai = [](char32_t c) { return c >= 0x0E00 && c <= 0x0E7F; };
    size_t marks = 0;
    for (const auto& [file, texts] : allTexts()) {
        for (const auto& [key, text] : texts) {
            bool valid = false;
            const std::vector<char32_t> chars = decodeUtf8(text, &valid);
            size_t run = 0;
            for (size_t i = 0; i < chars.size(); ++i) {
                if (chars[i] == kMark) {
                    ++marks;
                    EXPECT_EQ(file, "th-new.xml") << key;
                    // Checking the index first keeps both neighbours in range. Two marks in a row
                    // fail too, since each then has a neighbour that isn't Thai.
                    EXPECT_TRUE(i > 0 && i + 1 < chars.size() && thai(chars[i - 1]) && thai(chars[i + 1]))
                        << file << " " << key << ": a mark at character " << i << " not between Thai letters";
                }
                // The run counts code points, so Thai vowel signs and tone marks add to it. A mark
                // lies outside the Thai block and resets it to 0; the 13th Thai character in a row
                // fails.
                run = thai(chars[i]) ? run + 1 : 0;
                EXPECT_LE(run, kLongestWord) << file << " " << key << ": a long run of Thai without a mark";
            }
        }
    }
    // Guards against a Thai file whose marks have been stripped while its runs happen to stay
    // short.
    EXPECT_GT(marks, 50u);
}

// The bitmap font is baked from charset.txt, so a text edited without regenerating it draws holes.
TEST(LanguageFiles, CharsetCoversEveryCharacterOfEveryFile) {
    ASSERT_TRUE(std::filesystem::exists(kLocal + "charset.txt"));
    bool valid = false;
    const std::vector<char32_t> listed = decodeUtf8(readFile(kLocal + "charset.txt"), &valid);
    ASSERT_TRUE(valid) << "charset.txt is not UTF-8";
    const std::set<char32_t> charset(listed.begin(), listed.end());
    for (const auto& [file, texts] : allTexts()) {
        for (const auto& [key, text] : texts) {
            const std::vector<char32_t> chars = decodeUtf8(text, &valid);
            ASSERT_TRUE(valid) << file << " " << key << " is not UTF-8";
            // Every code point counts, including the invisible zero-width space in the Thai texts,
            // so charset.txt has to list that too.
            for (char32_t c : chars) {
                EXPECT_TRUE(charset.count(c)) << file << " " << key << ": U+" << std::hex
                                              << static_cast<unsigned>(c) << " not in charset.txt";
            }
        }
    }
}

// Translators edit tools/text/strings.py; the committed files must be what it generates.
TEST(LanguageFiles, CommittedTextFilesMatchTheirGenerator) {
    namespace fs = std::filesystem;
    const fs::path source = TILEFALL_SOURCE_DIR;
    // The process id keeps test runs going on at the same time out of each other's directory, and
    // the removal below clears anything left under the same name.
    const fs::path out = fs::temp_directory_path() / ("tilefall_text_" + std::to_string(::getpid()));
    fs::remove_all(out);
    // The single quotes let the paths contain spaces. Only standard output is discarded, so the
    // script's error messages still show.
    const std::string command = "/usr/bin/python3 '" + (source / "tools/text/make_text.py").string() + "' '" +
                                out.string() + "' > /dev/null";
    // A failed generator ends the test here, before missing output could be read as empty files
    // and reported as stale text.
    ASSERT_EQ(std::system(command.c_str()), 0) << command;
    std::vector<std::string> files = {"local/charset.txt", "txt.xml"};
    for (const std::string& f : kFiles) files.push_back("local/" + f);
    for (const std::string& f : files) {
        EXPECT_EQ(readFile(out / "assets" / f), readFile(source / "assets" / f))
            << f << " is stale: run tools/text/make_text.py";
    }
    fs::remove_all(out);
}
