/*
 * Holds the rank table in txt.xml and the SQLite tables in sxdata.db to the rules their readers
 * depend on. The rank tests parse the XML into 101 thresholds, then interpolate sample scores
 * between them. The exchange tests share a fixture that opens the database read-only and copies
 * rows out by column position. The helpers return values, so they use EXPECT rather than ASSERT
 * and hand back what they could read even after a failure.
 */
#include <gtest/gtest.h>
#include <sqlite3.h>
#include <tinyxml2.h>

#include <cstdlib>
#include <set>
#include <string>
#include <vector>

namespace {

const std::string kAssets = std::string(TILEFALL_SOURCE_DIR) + "/assets/";

// Score table as the result screen reads it: key i -> score that beats i percent of players.
std::vector<long long> readRankTable() {
    // -1 marks a slot not yet filled, which is what the duplicate check below looks for; a key
    // that never appears keeps it.
    std::vector<long long> table(101, -1);
    tinyxml2::XMLDocument doc;
    EXPECT_EQ(doc.LoadFile((kAssets + "txt.xml").c_str()), tinyxml2::XML_SUCCESS);
    const tinyxml2::XMLElement* plist = doc.FirstChildElement("plist");
    const tinyxml2::XMLElement* dict = plist ? plist->FirstChildElement("dict") : nullptr;
    EXPECT_NE(dict, nullptr);
    if (!dict) return table;
    int entries = 0;
    for (const tinyxml2::XMLElement* k = dict->FirstChildElement("key"); k;
         k = k->NextSiblingElement("key")) {
        const tinyxml2::XMLElement* v = k->NextSiblingElement();
        EXPECT_TRUE(v && std::string(v->Name()) == "integer") << k->GetText();
        if (!v || !k->GetText() || !v->GetText()) continue;
        char* end = nullptr;
        const long i = std::strtol(k->GetText(), &end, 10);
        EXPECT_TRUE(*end == '\0' && i >= 0 && i <= 100) << "key " << k->GetText();
        // EXPECT does not stop the function, so this guard keeps a bad key from indexing outside
        // the 101 slots.
        if (*end != '\0' || i < 0 || i > 100) continue;
        EXPECT_EQ(table[static_cast<size_t>(i)], -1) << "duplicate key " << i;
        table[static_cast<size_t>(i)] = std::atoll(v->GetText());
        ++entries;
    }
    EXPECT_EQ(entries, 101);
    return table;
}

// The rank the result screen computes from the table, in percent.
double rankOf(const std::vector<long long>& t, long long best) {
    // Each interval includes its lower threshold and excludes its upper one, so the divisor is
    // always positive. With t[3] = 300 and t[4] = 500, a best of 350 gives 3 + 50/200 = 3.25. A
    // score that fits no interval falls through to 100.
    for (size_t i = 0; i < 100; ++i) {
        if (t[i] <= best && best < t[i + 1]) {
            return static_cast<double>(i) +
                   static_cast<double>(best - t[i]) / static_cast<double>(t[i + 1] - t[i]);
        }
    }
    return 100.0;
}

struct ExchangeRow {
    long long id;
    std::string code;
    long long amount;
};

}  // namespace

TEST(RankTable, HoldsOneHundredAndOneAscendingThresholdsFromZero) {
    const std::vector<long long> t = readRankTable();
    // A zero first threshold keeps every score inside the table; a score below t(0) would rank 100 %.
    EXPECT_EQ(t[0], 0);
    // Equal neighbours would form an empty interval that no score can match, so the ascent has to
    // be strict.
    for (size_t i = 1; i <= 100; ++i) EXPECT_LT(t[i - 1], t[i]) << "key " << i;
}

TEST(RankTable, TypicalScoresGetPlausibleRanks) {
    const std::vector<long long> t = readRankTable();
    // A first-stage finish is a weak game, a few stages a middling one, stage 30 near the top.
    EXPECT_LT(rankOf(t, 1000), 15.0);
    EXPECT_GT(rankOf(t, 6000), 30.0);
    EXPECT_LT(rankOf(t, 6000), 70.0);
    EXPECT_GT(rankOf(t, 30000), 85.0);
    EXPECT_GT(rankOf(t, 80500), 99.0);
    EXPECT_LT(rankOf(t, 80500), 100.0);
}

class ExchangeTable : public ::testing::Test {
  protected:
    void SetUp() override {
        // Read-only mode makes a missing file an error instead of creating an empty database. If
        // this assertion fails, the test body is skipped but TearDown still runs.
        ASSERT_EQ(sqlite3_open_v2((kAssets + "sxdata.db").c_str(), &db_, SQLITE_OPEN_READONLY, nullptr),
                  SQLITE_OK);
    }
    void TearDown() override { sqlite3_close(db_); }

    // The same statement the game runs, columns taken by position.
    std::vector<ExchangeRow> rows() {
        std::vector<ExchangeRow> out;
        char* error = nullptr;
        // sqlite3_exec takes a plain function pointer, so the lambda captures nothing and receives
        // the vector through the void pointer. The column strings live only during the callback,
        // hence the copies. Rows with a NULL in the first three columns are dropped and show up
        // later as a gap in the ids.
        const int rc = sqlite3_exec(
            db_, "SELECT * FROM  exchangeinfo",
            [](void* p, int n, char** values, char**) {
                if (n >= 3 && values[0] && values[1] && values[2]) {
                    static_cast<std::vector<ExchangeRow>*>(p)->push_back(
                        {std::atoll(values[0]), values[1], std::atoll(values[2])});
                }
                return 0;
            },
            &out, &error);
        EXPECT_EQ(rc, SQLITE_OK) << (error ? error : "");
        sqlite3_free(error);
        return out;
    }

    sqlite3* db_ = nullptr;
};

TEST_F(ExchangeTable, HasAUniqueCodeForEveryWeekUntilTenYearsAhead) {
    // Week w starts at 1427504347 + w * 604800 and uses row w + 1.
    const long long tenYearsAhead = 2113516800;  // 2036-12-23 00:00:00 UTC
    // Integer division gives the week number: 686012453 / 604800 is 1134, so the table must reach
    // row 1135.
    const long long lastId = (tenYearsAhead - 1427504347) / 604800 + 1;
    const std::vector<ExchangeRow> all = rows();
    ASSERT_GE(static_cast<long long>(all.size()), lastId);
    std::set<std::string> codes;
    for (size_t i = 0; i < all.size(); ++i) {
        const ExchangeRow& r = all[i];
        EXPECT_EQ(r.id, static_cast<long long>(i) + 1) << "rows must be weeks 1, 2, 3 ... in order";
        EXPECT_GE(r.code.size(), 6u) << r.id;
        EXPECT_LE(r.code.size(), 127u) << r.id;
        for (char c : r.code) EXPECT_TRUE((c >= 'A' && c <= 'Z') || (c >= '0' && c <= '9')) << r.code;
        EXPECT_TRUE(codes.insert(r.code).second) << "code reused: " << r.code;
        EXPECT_EQ(r.amount, 10) << "the redeem message announces 10 coins";
    }
}

TEST_F(ExchangeTable, DatabaseAlsoHoldsTheStaticTables) {
    // With no callback the counts are discarded: this proves that each table exists and can be
    // queried, not that it has rows.
    for (const char* table : {"propsinfo", "dailyinfo", "tutorialinfo", "lockstage", "heartprice", "ceillist",
                              "bigmap", "teachinfo", "stage_1"}) {
        const std::string sql = std::string("SELECT count(*) FROM ") + table;
        char* error = nullptr;
        EXPECT_EQ(sqlite3_exec(db_, sql.c_str(), nullptr, nullptr, &error), SQLITE_OK)
            << table << ": " << (error ? error : "");
        sqlite3_free(error);
    }
}
