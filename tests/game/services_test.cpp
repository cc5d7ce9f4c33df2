/*
 * Checks the services that screens call for: translated text, picture name suffixes, sound and
 * music switches, and the exchange table read from SQLite. Tests of normal use read the shipped
 * assets; tests of damaged or missing data first point the search paths at the test's own data
 * folder, so that files written there are found instead. Language, switches and search paths live
 * in shared objects, so a test has to set the state it depends on before it makes the call it
 * checks.
 */
#include <gtest/gtest.h>

#include <sqlite3.h>

#include <fstream>
#include <string>

#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "DataManager/CDateManager.h"
#include "DataManager/StoredKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Language.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "game/support/GameTest.h"
#include "platform/toolsAN.h"
#include "support/MakeZip.h"

namespace {

class ServicesTest : public game::testing::GameTest {};

TEST_F(ServicesTest, TextLookupFollowsTheHostLanguage) {
    toolsAN::setPhoneLanguage("en");
    std::string english = GameBase::getCString("newgame");
    toolsAN::setPhoneLanguage("zh");
    std::string chinese = GameBase::getCString("newgame");
    EXPECT_FALSE(english.empty());
    EXPECT_FALSE(chinese.empty());
    EXPECT_NE(english, chinese);
}

// Both lookups answer with an empty text, but only the first may write a log line; a screen that
// asks again and again would otherwise flood the log.
TEST_F(ServicesTest, MissingKeyAnswersEmptyAndLogsOnce) {
    EXPECT_EQ(GameBase::getCString("no-such-key"), "");
    EXPECT_EQ(GameBase::getCString("no-such-key"), "");
    size_t lines = 0;
    // The comparison adds 0 or 1, so this counts lines that name the key, not how often it
    // appears.
    for (const std::string& line : logLines()) lines += line.find("no-such-key") != std::string::npos;
    EXPECT_EQ(lines, 1u);
}

TEST_F(ServicesTest, UnreadableLanguageFileAnswersEmpty) {
    // The search paths must move first, or the lookup could still find the shipped translation.
    engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
    // The file breaks off after the key, with no value and no closing tags.
    engine::FileUtils::getInstance()->writeStringToFile("<plist><dict><key>newgame</key>", dataDir() + "local/en-new.xml");
    EXPECT_EQ(GameBase::getCString("newgame"), "");
}

// A translation whose conversions do not fit what the screen passes shows its key, never garbage.
TEST_F(ServicesTest, FormattedTextShowsTheKeyWhenTheTranslationIsBroken) {
    // Taken from the shipped translation, to show that a fitting conversion does print the number.
    EXPECT_NE(GameBase::getFormatted("diguan", {7}).find("7"), std::string::npos);
    engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
    engine::FileUtils::getInstance()->writeStringToFile(
        "<plist><dict><key>diguan</key><string>Stage %s</string><key>mubiao</key><string>%d%n</string></dict></plist>",
        dataDir() + "local/en-new.xml");
    // "%s" expects a text but the caller passes a number, so the key is shown instead.
    EXPECT_EQ(GameBase::getFormatted("diguan", {7}), "diguan");
    // "%d" alone would fit the one number. "%n" prints nothing and writes through a pointer
    // argument, so the whole text has to be refused.
    EXPECT_EQ(GameBase::getFormatted("mubiao", {1000}), "mubiao");
}

// Each piece ends in a newline, the last one too. "abcde" at width 2 gives "ab", "cd" and "e";
// "abcd" divides evenly and leaves an empty last piece, which adds a second newline; an empty text
// gives nothing.
TEST_F(ServicesTest, StringControllCutsEveryWidthBytes) {
    struct Case { std::string text; size_t width; std::string want; };
    for (const Case& c : {Case{"", 2, ""}, Case{"abcde", 2, "ab\ncd\ne\n"}, Case{"abcd", 2, "ab\ncd\n\n"},
                          Case{"abc", 640, "abc\n"}}) {
        EXPECT_EQ(GameBase::stringControll(c.text, c.width), c.want) << c.text;
    }
    EXPECT_TRUE(logged("string size is 5"));
}

TEST_F(ServicesTest, PictureSuffixFollowsTheDeviceLanguage) {
    struct Case { const char* code; const char* suffix; };
    // A longer code such as "zh-Hant-CN" counts as Chinese. Languages with no pictures of their
    // own give an empty suffix.
    for (Case c : {Case{"en", "-en"}, Case{"zh", "-cn"}, Case{"zh-Hant-CN", "-cn"}, Case{"ja", ""}, Case{"es", ""}}) {
        engine::Language::setCurrentCode(c.code);
        EXPECT_EQ(GameBase::getPicName(), c.suffix) << c.code;
    }
}

// The switch is changed between calls on the same object, so a value remembered from an earlier
// call would fail here. An id of 0 means that nothing was played.
TEST_F(ServicesTest, EffectsFollowTheSoundSwitchAtEveryCall) {
    auto* store = engine::UserDefault::getInstance();
    auto* audio = engine::AudioEngine::getInstance();
    // Never written: silent.
    EXPECT_EQ(APSound::getInstance()->playEffect("music/clik.mp3"), 0u);
    store->setBoolForKey(keys::kSoundSwitch, true);
    EXPECT_NE(APSound::getInstance()->playEffect("music/clik.mp3"), 0u);
    store->setBoolForKey(keys::kSoundSwitch, false);
    EXPECT_EQ(APSound::getInstance()->playEffect("music/xiaochu.mp3"), 0u);
    // Of the three calls so far only the middle one reached the audio engine; the silent ones left
    // no record.
    ASSERT_EQ(audio->playedEffects().size(), 1u);
    EXPECT_NE(audio->playedEffects()[0].find("music/clik.mp3"), std::string::npos);

    store->setBoolForKey(keys::kSoundSwitch, true);
    EXPECT_EQ(APSound::getInstance()->playEffect("music/missing.mp3"), 0u);  // failure is never a huge id
}

TEST_F(ServicesTest, MusicSwitchOffStopsTheMusic) {
    auto* store = engine::UserDefault::getInstance();
    auto* audio = engine::AudioEngine::getInstance();
    store->setBoolForKey(keys::kMusicSwitch, true);
    APSound::getInstance()->playBackgroundMusic("music/ui.mp3", true);
    EXPECT_NE(audio->getBackgroundMusicPath().find("music/ui.mp3"), std::string::npos);
    store->setBoolForKey(keys::kMusicSwitch, false);
    // With the switch off, asking for music must also stop the piece started above, not merely
    // decline to start another.
    APSound::getInstance()->playBackgroundMusic("music/ui.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
}

class ExchangeTableTest : public game::testing::GameTest {
protected:
    // Runs the SQL on a database in the test's folder and makes that folder the only search path,
    // so the next read finds it. A failed ASSERT leaves this helper only; the calling test carries
    // on.
    void writeDatabase(const std::string& sql) {
        engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
        sqlite3* db = nullptr;
        ASSERT_EQ(sqlite3_open((dataDir() + "sxdata.db").c_str(), &db), SQLITE_OK);
        ASSERT_EQ(sqlite3_exec(db, sql.c_str(), nullptr, nullptr, nullptr), SQLITE_OK);
        sqlite3_close(db);
    }
};

TEST_F(ExchangeTableTest, ShippedTableIsReadOnceAndFirstIdWins) {
    auto* db = CDateManager::ShareDataManager();
    db->ReadExchangeFromDB();
    size_t rows = db->exchanges().size();
    EXPECT_GT(rows, 520u);  // ten years of weeks
    // A second read must not append the rows again, which would double the count.
    db->ReadExchangeFromDB();
    EXPECT_EQ(db->exchanges().size(), rows);

    // The longest code that is accepted: 127 characters and the closing zero make 128 bytes. The
    // row with id 5 is one character longer.
    std::string longCode(127, 'A');
    writeDatabase("CREATE TABLE exchangeinfo(id, code, amount);"
                  "INSERT INTO exchangeinfo VALUES(3,'FIRST',10),(3,'SECOND',20),(4,'" + longCode + "',5),"
                  "(5,'" + longCode + "B',5);");
    db->ReadExchangeFromDB();
    TDataExchangeInfo info;
    // Two rows carry id 3; the earlier one wins and the later one does not overwrite it.
    ASSERT_TRUE(db->GetExchange(3, info));
    EXPECT_STREQ(info.code, "FIRST");
    EXPECT_EQ(info.amount, 10);
    ASSERT_TRUE(db->GetExchange(4, info));
    EXPECT_EQ(std::string(info.code), longCode);
    // A marker value, to show that a failed lookup leaves the caller's record untouched.
    info.amount = -1;
    EXPECT_FALSE(db->GetExchange(5, info));  // too long to hold whole: refused
    EXPECT_EQ(info.amount, -1);
}

TEST_F(ExchangeTableTest, PackedDatabaseIsReadFromItsCopy) {
    // Binary mode keeps the database bytes exactly as they are on platforms that translate line
    // ends.
    std::ifstream in(std::string(TILEFALL_SOURCE_DIR) + "/assets/sxdata.db", std::ios::binary);
    std::string shipped((std::istreambuf_iterator<char>(in)), {});
    const std::string zip = dataDir() + "assets.zip";
    ASSERT_TRUE(testing_zip::makeZip(zip, {{"sxdata.db", shipped}}));
    auto* files = engine::FileUtils::getInstance();
    // With no folders to search, the database can come only from the archive set next.
    files->setSearchPaths({});
    ASSERT_TRUE(files->setAssetArchive(zip));

    auto* db = CDateManager::ShareDataManager();
    db->ReadExchangeFromDB();
    EXPECT_GT(db->exchanges().size(), 520u);
    // SQLite opens a database by its file path, so the packed one has to be copied out first; the
    // logged path shows that the copy was read.
    EXPECT_TRUE(logged("数据库文件exchange：" + files->getWritablePath() + "packed/sxdata.db"));
}

// Covers two failures with different reports: no database file at all, then a file that lacks the
// exchange table. In both the list must be empty.
TEST_F(ExchangeTableTest, MissingFileOrTableLeavesTheListEmpty) {
    auto* db = CDateManager::ShareDataManager();
    engine::FileUtils::getInstance()->setSearchPaths({dataDir()});
    db->ReadExchangeFromDB();
    EXPECT_TRUE(db->exchanges().empty());
    EXPECT_TRUE(logged("CDateManager::ReadExchangeInfo() Error!"));
    // By default sqlite3_open creates a file that is missing, so an unguarded open would leave an
    // empty database behind.
    EXPECT_FALSE(engine::FileUtils::getInstance()->isFileExist(dataDir() + "sxdata.db"));  // not created

    // A valid database this time, so the failure comes from the query rather than from finding the
    // file.
    writeDatabase("CREATE TABLE other(x);");
    db->ReadExchangeFromDB();
    EXPECT_TRUE(db->exchanges().empty());
    bool reported = false;
    // rfind with position 0 looks only at the start of the line, which makes it a prefix test.
    for (const std::string& line : logLines()) reported |= line.rfind("DataBaseDebug:", 0) == 0;
    EXPECT_TRUE(reported);
}

}  // namespace
