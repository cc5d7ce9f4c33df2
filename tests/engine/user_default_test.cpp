/*
 * Tests a key-value store kept in an SQLite file: typed reads and writes, conversions, reopening
 * and batches, and what is left after damage, a failed write or a killed process. The fixture
 * gives each test its own directory and collects log lines. Tests close the store with reset and
 * open it again to see what really reached the disk. The crash tests fork a writer, kill it, and
 * then check the surviving values against the order in which they were written.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sqlite3.h>
#include <sys/prctl.h>
#include <sys/resource.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <filesystem>
#include <fstream>
#include <functional>
#include <limits>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// The log sink holds a pointer to this object, so TearDown must put the previous sink back before
// the object dies.
class UserDefaultTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and the test name keep tests that run at the same time in separate
        // directories.
        dir_ = fs::temp_directory_path() / ("tilefall-ud-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // Process ids are reused, so a directory left by an aborted earlier run could otherwise
        // supply old values.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        path_ = (dir_ / UserDefault::kFileName).string();
        previousSink_ = setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        // The store is closed first, before its files are deleted and while log lines are still
        // being collected.
        UserDefault::reset();
        // Undoes the writable path that one of the tests sets, which would otherwise carry over to
        // later tests.
        FileUtils::reset();
        setLogSink(previousSink_);
        fs::remove_all(dir_);
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }

    fs::path dir_;
    std::string path_;
    std::vector<std::string> logs_;
    LogSink previousSink_;
};

// Binary mode keeps the bytes unchanged, as the corruption test compares whole files.
std::string readAll(const fs::path& p) {
    std::ifstream in(p, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

}  // namespace

TEST_F(UserDefaultTest, StoresEachTypeAndGivesDefaultsForAbsentKeys) {
    UserDefault* ud = UserDefault::openAt(path_);
    EXPECT_FALSE(ud->getBoolForKey("soundswitch"));
    EXPECT_TRUE(ud->getBoolForKey("soundswitch", true));
    EXPECT_EQ(ud->getIntegerForKey("coinsnum"), 0);
    EXPECT_EQ(ud->getIntegerForKey("coinsnum", 20), 20);
    EXPECT_EQ(ud->getDoubleForKey("rankpercent"), 0.0);
    EXPECT_EQ(ud->getFloatForKey("f", 1.5f), 1.5f);
    EXPECT_EQ(ud->getStringForKey("chessdata"), "");
    EXPECT_EQ(ud->getStringForKey("recommend-limittime1", "0"), "0");
    EXPECT_FALSE(ud->hasKey("coinsnum"));

    // Stores false and is read back further down with a default of true, so a lost write could not
    // pass unnoticed.
    ud->setBoolForKey("soundswitch", false);
    ud->setIntegerForKey("coinsnum", -40);
    ud->setIntegerForKey("big", std::numeric_limits<int>::max());
    ud->setDoubleForKey("rankpercent", 0.123456789012345);
    ud->setFloatForKey("f", 0.1f);
    std::string board = "1,2,3,";
    // The explicit length of 5 takes in the leading NUL and the four letters; without it the
    // string would end at the NUL.
    board += std::string("\0zero", 5);  // embedded NUL survives
    ud->setStringForKey("chessdata", board);
    ud->setStringForKey("empty", "");

    EXPECT_FALSE(ud->getBoolForKey("soundswitch", true));
    EXPECT_EQ(ud->getIntegerForKey("coinsnum", 20), -40);
    EXPECT_EQ(ud->getIntegerForKey("big"), std::numeric_limits<int>::max());
    EXPECT_EQ(ud->getDoubleForKey("rankpercent"), 0.123456789012345);
    EXPECT_EQ(ud->getFloatForKey("f"), 0.1f);
    EXPECT_EQ(ud->getStringForKey("chessdata"), board);
    EXPECT_TRUE(ud->hasKey("empty"));
    EXPECT_EQ(ud->getStringForKey("empty", "x"), "");

    ud->setIntegerForKey("coinsnum", 25);  // overwrite keeps one row per key
    EXPECT_EQ(ud->getIntegerForKey("coinsnum"), 25);
    ud->deleteValueForKey("coinsnum");
    EXPECT_FALSE(ud->hasKey("coinsnum"));
    EXPECT_EQ(ud->getIntegerForKey("coinsnum", 20), 20);
}

// Values read as another type than they were written with convert where the meaning is plain and
// otherwise fall back to the read's default.
TEST_F(UserDefaultTest, ReadsAcrossTypesConvertOrGiveTheDefault) {
    UserDefault* ud = UserDefault::openAt(path_);
    ud->setBoolForKey("b", true);
    ud->setIntegerForKey("i", 42);
    ud->setIntegerForKey("zero", 0);
    ud->setDoubleForKey("d", -2.75);
    ud->setDoubleForKey("huge", 1e20);
    ud->setStringForKey("sInt", "17");
    ud->setStringForKey("sReal", "3.5");
    ud->setStringForKey("sTrue", "true");
    ud->setStringForKey("sFalse", "false");
    ud->setStringForKey("sWord", "abc");
    ud->setStringForKey("sTail", "12abc");

    EXPECT_EQ(ud->getIntegerForKey("b"), 1);
    EXPECT_EQ(ud->getStringForKey("b"), "1");
    EXPECT_TRUE(ud->getBoolForKey("i"));
    // A stored 0 is a real value, so it has to win over the default of true.
    EXPECT_FALSE(ud->getBoolForKey("zero", true));
    EXPECT_EQ(ud->getDoubleForKey("i"), 42.0);
    EXPECT_EQ(ud->getStringForKey("i"), "42");
    EXPECT_EQ(ud->getIntegerForKey("d"), -2);  // toward zero
    EXPECT_TRUE(ud->getBoolForKey("d"));
    EXPECT_EQ(ud->getStringForKey("d"), "-2.75");
    EXPECT_EQ(ud->getIntegerForKey("huge", 7), 7);  // outside int
    EXPECT_EQ(ud->getIntegerForKey("sInt"), 17);
    EXPECT_EQ(ud->getDoubleForKey("sInt"), 17.0);
    // The text is read as a number first and then cut toward zero, as for a stored double.
    EXPECT_EQ(ud->getIntegerForKey("sReal"), 3);
    EXPECT_EQ(ud->getDoubleForKey("sReal"), 3.5);
    EXPECT_TRUE(ud->getBoolForKey("sTrue"));
    EXPECT_FALSE(ud->getBoolForKey("sFalse", true));
    EXPECT_TRUE(ud->getBoolForKey("sWord", true));
    EXPECT_EQ(ud->getIntegerForKey("sWord", 7), 7);
    EXPECT_EQ(ud->getDoubleForKey("sWord", 0.5), 0.5);
    // The whole text has to be a number: the leading 12 must not be taken on its own, so the
    // default 7 comes back.
    EXPECT_EQ(ud->getIntegerForKey("sTail", 7), 7);
}

TEST_F(UserDefaultTest, ValuesSurviveClosingAndReopening) {
    // Has to come before getInstance, which derives the store's path from it.
    FileUtils::getInstance()->setWritablePath(dir_.string());
    UserDefault* ud = UserDefault::getInstance();
    EXPECT_EQ(ud->getPath(), dir_.string() + "/UserDefault.sqlite");
    ud->setBoolForKey("exsit", true);
    ud->setIntegerForKey("coinsnum", 20);
    ud->setDoubleForKey("datetime", 1766484000.25);
    ud->setStringForKey("chessdata", "5,4,3,");
    ud->deleteValueForKey("gone");
    ud->setStringForKey("gone", "x");
    ud->deleteValueForKey("gone");
    // Seven calls were made but six count: four values set, then "gone" set and deleted. The first
    // delete found no such key and wrote nothing.
    EXPECT_EQ(ud->getWriteCount(), 6u);
    UserDefault::reset();

    ud = UserDefault::getInstance();
    EXPECT_TRUE(ud->isPersistent());
    EXPECT_TRUE(ud->getBoolForKey("exsit"));
    EXPECT_EQ(ud->getIntegerForKey("coinsnum"), 20);
    EXPECT_EQ(ud->getDoubleForKey("datetime"), 1766484000.25);
    EXPECT_EQ(ud->getStringForKey("chessdata"), "5,4,3,");
    EXPECT_FALSE(ud->hasKey("gone"));
    // The counter belongs to the open store and is not saved, so it starts again at 0.
    EXPECT_EQ(ud->getWriteCount(), 0u);
}

// Both a file that is no database at all and a database with a damaged page inside are moved aside
// (kept byte for byte, never deleted) and replaced by an empty, working store.
TEST_F(UserDefaultTest, CorruptFileIsMovedAsideAndAnEmptyStoreStarts) {
    auto damagedPage = [this] {
        UserDefault* ud = UserDefault::openAt(path_);
        // 400 values of 100 bytes make at least 40,000 bytes, far beyond the 7112 where the damage
        // below ends.
        for (int i = 0; i < 400; ++i) ud->setStringForKey("key" + std::to_string(i), std::string(100, 'v'));
        UserDefault::reset();  // the last connection folds the log into the main file
        std::fstream f(path_, std::ios::in | std::ios::out | std::ios::binary);
        f.seekp(4096 + 16);  // inside the second page, past its header
        // Overwrites bytes 4112 to 7111. The start of the file stays intact, so it still looks
        // like a database and the damage has to be found by a deeper check.
        f << std::string(3000, '\x7f');
    };
    auto garbage = [this] { std::ofstream(path_, std::ios::binary) << std::string(8192, '\x5a'); };
    // Each case gets a fresh directory, so the file moved aside in one cannot be counted in the
    // next.
    for (auto& [name, make] : {std::pair<const char*, std::function<void()>>{"garbage", garbage},
                               std::pair<const char*, std::function<void()>>{"damaged page", damagedPage}}) {
        SCOPED_TRACE(name);
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        make();
        // A log with content could bring back good pages over the damage, and the main file alone
        // would not be the whole store.
        ASSERT_FALSE(fs::exists(path_ + "-wal") && fs::file_size(path_ + "-wal") > 0);
        const std::string before = readAll(path_);
        logs_.clear();

        UserDefault* ud = UserDefault::openAt(path_);
        EXPECT_TRUE(logged("UserDefault: store \"" + path_ + "\" is corrupt"))
            << (logs_.empty() ? "" : logs_[0]);
        EXPECT_TRUE(ud->isPersistent());
        EXPECT_FALSE(ud->hasKey("key1"));
        ud->setIntegerForKey("coinsnum", 20);
        EXPECT_EQ(ud->getIntegerForKey("coinsnum"), 20);

        std::vector<fs::path> aside;
        for (const auto& entry : fs::directory_iterator(dir_)) {
            std::string file = entry.path().filename().string();
            // Log and index files may have been moved along with the store; they are left out so
            // that the count is of main files alone.
            if (file.find(".corrupt-") != std::string::npos && file.find("-wal") == std::string::npos &&
                file.find("-shm") == std::string::npos)
                aside.push_back(entry.path());
        }
        ASSERT_EQ(aside.size(), 1u);
        EXPECT_EQ(readAll(aside[0]), before);

        // Reopening proves that the replacement is on disk and not just in memory.
        UserDefault::reset();
        EXPECT_EQ(UserDefault::openAt(path_)->getIntegerForKey("coinsnum"), 20);
        UserDefault::reset();
    }
}

TEST_F(UserDefaultTest, UnopenableLocationKeepsValuesInMemoryAndSaysSo) {
    // A regular file used as a directory in the path makes opening fail for every user, whatever
    // the permissions.
    std::ofstream(dir_ / "plainfile") << "x";
    int told = 0;
    // Set before the store is opened, because it is the opening that fails. It is cleared right
    // after, since it refers to a local variable.
    UserDefault::setWriteFailureListener([&] { ++told; });
    UserDefault* ud = UserDefault::openAt((dir_ / "plainfile" / "UserDefault.sqlite").string());
    UserDefault::setWriteFailureListener(nullptr);
    EXPECT_FALSE(ud->isPersistent());
    EXPECT_TRUE(logged("for this run only"));
    EXPECT_EQ(told, 1) << "the game can tell the player that nothing will be kept";
    ud->setIntegerForKey("coinsnum", 3);
    EXPECT_EQ(ud->getIntegerForKey("coinsnum"), 3);
}

// A writer killed at a random moment of a burst leaves each key at the last value committed for it:
// the writes form one sequence, so what survives must be a prefix of that sequence, and nothing that
// the writer had reported done may be missing.
TEST_F(UserDefaultTest, KillDuringBurstLeavesEveryKeyAtAnOldOrNewValue) {
    constexpr int kKeys = 12;
    constexpr int kRounds = 6;
    // Repeats the generation number to at least 3000 bytes, so a shortened string or a mix of two
    // generations cannot equal the pattern for one.
    auto pattern = [](int gen) {
        std::string s;
        while (s.size() < 3000) s += "gen" + std::to_string(gen) + ";";
        return s;
    };
    // The fixed seed repeats the same delays in each run, though the step at which the kill lands
    // still varies.
    std::mt19937 rng(20261223);
    int nextGen = 1;

    for (int round = 0; round < kRounds; ++round) {
        UserDefault::reset();  // no connection may cross the fork
        int fds[2];
        // Through this pipe the child tells which generations it has finished; what it wrote there
        // can still be read after its death.
        ASSERT_EQ(::pipe(fds), 0);
        const int firstGen = nextGen;
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        // The child leaves by _exit or by the kill, never by returning, so it does not run the
        // rest of the test or the parent's exit handlers.
        if (child == 0) {
            ::close(fds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            setLogSink(nullptr);
            UserDefault* ud = UserDefault::openAt(path_);
            // One generation is 14 separate writes in a fixed order: the twelve k keys, then d,
            // then s. The checks below rely on this order.
            for (int gen = firstGen; gen < firstGen + 100000; ++gen) {
                for (int k = 0; k < kKeys; ++k) ud->setIntegerForKey("k" + std::to_string(k), gen);
                // The added half lets the parent recognise an intact value: whatever the
                // generation, the fraction has to be exactly 0.5.
                ud->setDoubleForKey("d", gen + 0.5);
                ud->setStringForKey("s", pattern(gen));
                // Sent only after all 14 writes have returned, so a reported generation is one the
                // store has accepted in full.
                if (::write(fds[1], &gen, sizeof gen) != sizeof gen) ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        int reported = 0;
        // Waits for two full generations, so that each key has a value and the kill hits a running
        // burst rather than the start.
        while (reported < firstGen + 1)
            ASSERT_EQ(::read(fds[0], &reported, sizeof reported), sizeof reported);
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 4000)(rng)));
        ::kill(child, SIGKILL);
        // The child has to be gone before the store is opened here: its locks are then released
        // and its end of the pipe is closed.
        int status = 0;
        ::waitpid(child, &status, 0);
        // Rules out a child that ended by itself, for instance after a failed report, which would
        // make the round prove nothing.
        ASSERT_TRUE(WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL) << "round " << round;
        // Reads the reports still waiting in the pipe. The loop ends because no writing end is
        // open any more, and reported then holds the last one.
        int gen = 0;
        while (::read(fds[0], &gen, sizeof gen) == sizeof gen) reported = gen;
        ::close(fds[0]);

        logs_.clear();
        UserDefault* ud = UserDefault::openAt(path_);
        EXPECT_FALSE(logged("corrupt")) << "round " << round;
        // Filled in the order of writing, so that a surviving prefix of the writes shows as
        // numbers that never rise.
        std::vector<int> sequence;
        for (int k = 0; k < kKeys; ++k) sequence.push_back(ud->getIntegerForKey("k" + std::to_string(k), -1));
        double d = ud->getDoubleForKey("d", -1);
        ASSERT_EQ(d, std::floor(d) + 0.5) << "round " << round;
        sequence.push_back(static_cast<int>(d));
        std::string s = ud->getStringForKey("s");
        // Skips the three letters "gen"; atoi stops at the semicolon after the number.
        int sGen = std::atoi(s.c_str() + 3);
        ASSERT_EQ(s, pattern(sGen)) << "torn string in round " << round;
        sequence.push_back(sGen);

        // Killed after k4 of generation 9, for example, the store holds five nines followed by
        // nine eights. A higher number after a lower one would mean that a later write survived an
        // earlier one.
        for (size_t i = 1; i < sequence.size(); ++i) {
            EXPECT_LE(sequence[i], sequence[i - 1]) << "round " << round << " key " << i;
        }
        EXPECT_LE(sequence.front() - sequence.back(), 1) << "round " << round;
        EXPECT_GE(sequence.back(), reported) << "a reported write was lost in round " << round;
        // A generation is reported before the next begins, so at most one unreported generation
        // can have been started.
        EXPECT_LE(sequence.front(), reported + 1) << "round " << round;
        // The file is kept between rounds, so the next round starts above anything already stored
        // and its values can't be mistaken for old ones.
        nextGen = sequence.front() + 1;
    }

    UserDefault::reset();
    // Opens the file with SQLite directly to check its structure as a whole after all the kills.
    // The check answers with the single row "ok" when it finds nothing wrong.
    sqlite3* db = nullptr;
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    sqlite3_stmt* check = nullptr;
    ASSERT_EQ(sqlite3_prepare_v2(db, "PRAGMA integrity_check", -1, &check, nullptr), SQLITE_OK);
    ASSERT_EQ(sqlite3_step(check), SQLITE_ROW);
    EXPECT_STREQ(reinterpret_cast<const char*>(sqlite3_column_text(check, 0)), "ok");
    sqlite3_finalize(check);
    sqlite3_close(db);
}

namespace {

// Runs `child` in a forked process (no store connection may cross the fork) and returns its exit
// code, or -signal when it was killed; with `beforeKill`, kills it once that returns.
int inChild(const std::function<int()>& child, const std::function<void()>& beforeKill = nullptr) {
    // Closed before the fork, because an SQLite connection must not be used on both sides of one.
    UserDefault::reset();
    pid_t pid = ::fork();
    if (pid == 0) {
        ::prctl(PR_SET_PDEATHSIG, SIGKILL);
        setLogSink(nullptr);
        ::_exit(child());
    }
    if (beforeKill) {
        beforeKill();
        ::kill(pid, SIGKILL);
    }
    int status = 0;
    ::waitpid(pid, &status, 0);
    // Exit codes are 0 or more and signals come back negative, so a caller can tell a kill from a
    // normal end.
    return WIFEXITED(status) ? WEXITSTATUS(status) : -WTERMSIG(status);
}

}  // namespace

// A batch is one commit: a writer killed at any moment leaves all of a batch's keys at one
// generation, never a mix, and nested batches join the outer one.
TEST_F(UserDefaultTest, KilledBatchLeavesAllOfItsKeysOrNone) {
    constexpr int kKeys = 30;
    std::mt19937 rng(7);
    for (int round = 0; round < 12; ++round) {
        // Each round starts with no store, so a generation left by an earlier round can't pass for
        // one of this round.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        const int delay = std::uniform_int_distribution<int>(0, 6000)(rng);
        const int code = inChild(
            [&] {
                ::close(fds[0]);
                UserDefault* ud = UserDefault::openAt(path_);
                // Runs until the kill; the only way out of the loop is a failed report, which
                // gives exit code 2.
                for (int gen = 1;; ++gen) {
                    {
                        // The inner block ends this batch, and so commits it, before the
                        // generation is reported below.
                        UserDefault::Batch outer(ud);
                        for (int k = 0; k < kKeys; ++k) {
                            // Ends after each pair of keys. If ending it committed on its own, a
                            // kill could leave some keys a generation ahead of the rest.
                            UserDefault::Batch inner(ud);
                            ud->setIntegerForKey("k" + std::to_string(k), gen);
                            ud->setStringForKey("s" + std::to_string(k),
                                                std::string(500, char('a' + gen % 26)));
                        }
                    }
                    if (::write(fds[1], &gen, sizeof gen) != sizeof gen) return 2;
                }
            },
            [&] {
                // Kill some time after the first commit, so the kill lands inside a later batch.
                ::close(fds[1]);
                int gen = 0;
                // If the child dies before its first commit, the read gives 0 bytes instead of
                // waiting, as this side has closed its writing end.
                if (::read(fds[0], &gen, sizeof gen) != sizeof gen) return;
                std::this_thread::sleep_for(std::chrono::microseconds(delay));
            });
        ::close(fds[0]);
        ASSERT_EQ(code, -SIGKILL);
        UserDefault* ud = UserDefault::openAt(path_);
        const int first = ud->getIntegerForKey("k0", 0);
        // The kill came after the first report, so generation 1 at least has to be there.
        ASSERT_GE(first, 1);
        for (int k = 0; k < kKeys; ++k) {
            ASSERT_EQ(ud->getIntegerForKey("k" + std::to_string(k), 0), first)
                << "round " << round << " key " << k;
            ASSERT_EQ(ud->getStringForKey("s" + std::to_string(k)), std::string(500, char('a' + first % 26)))
                << "round " << round;
        }
    }
}

// A write the disk cannot take (here a file-size limit, which fails the write like a full disk)
// keeps every earlier value, drops the whole batch, and tells the listener once per failed commit.
TEST_F(UserDefaultTest, BatchThatCannotBeSavedKeepsTheEarlierValuesAndSaysSo) {
    {
        UserDefault* ud = UserDefault::openAt(path_);
        ud->setIntegerForKey("coinsnum", 20);
        ud->setStringForKey("chessdata", "1,2,3,");
    }
    // The limit binds the whole process and a lowered hard limit generally can't be raised again,
    // so this runs in a child. The signal for passing the limit would kill the process; ignored,
    // it lets the write fail with an error instead.
    const int code = inChild([&] {
        ::signal(SIGXFSZ, SIG_IGN);
        int told = 0;
        UserDefault::setWriteFailureListener([&] { ++told; });
        UserDefault* ud = UserDefault::openAt(path_);
        ud->getIntegerForKey("coinsnum");  // the log and index files exist at their first size
        struct rlimit limit {};
        // 64 KiB is 65,536 bytes, while the batch below carries 100 values of 2000 bytes, 200,000
        // in all, and cannot fit.
        limit.rlim_cur = limit.rlim_max = 64 * 1024;
        if (::setrlimit(RLIMIT_FSIZE, &limit) != 0) return 10;
        {
            UserDefault::Batch batch(ud);
            // One old key is changed first and another last in the batch, so both ends of it have
            // to be undone.
            ud->setIntegerForKey("coinsnum", 21);
            for (int k = 0; k < 100; ++k)
                ud->setStringForKey("big" + std::to_string(k), std::string(2000, 'x'));
            ud->setStringForKey("chessdata", "5,5,5,");
        }
        // More than a hundred writes were made, yet there is one failed commit and one call of the
        // listener. The different exit codes tell which check failed.
        if (told != 1 || ud->getFailedWriteCount() != 1) return 11;
        if (ud->getIntegerForKey("coinsnum") != 20) return 12;  // the connection sees the old value too
        return 0;
    });
    ASSERT_EQ(code, 0);
    // Read in the parent, which has no limit, so these values come from the files and not from the
    // child's connection.
    UserDefault* ud = UserDefault::openAt(path_);
    EXPECT_EQ(ud->getIntegerForKey("coinsnum"), 20);
    EXPECT_EQ(ud->getStringForKey("chessdata"), "1,2,3,");
    EXPECT_FALSE(ud->hasKey("big0"));
    EXPECT_FALSE(logged("corrupt"));
}

// A value of the wrong type is reported once per key with the default it gives, and left as it is.
TEST_F(UserDefaultTest, UnreadableValueIsLoggedOnceAndLeftAlone) {
    UserDefault* ud = UserDefault::openAt(path_);
    ud->setStringForKey("coinsnum", "abc");
    ud->setStringForKey("isTwo", "maybe");
    logs_.clear();
    EXPECT_EQ(ud->getIntegerForKey("coinsnum", 0), 0);
    EXPECT_EQ(ud->getIntegerForKey("coinsnum", 0), 0);
    EXPECT_TRUE(ud->getBoolForKey("isTwo", true));
    // Three reads failed to convert but only two lines are expected: the second read of "coinsnum"
    // stays silent.
    ASSERT_EQ(logs_.size(), 2u);
    EXPECT_NE(logs_[0].find("\"coinsnum\" holds \"abc\", which is no int; using 0"), std::string::npos)
        << logs_[0];
    EXPECT_NE(logs_[1].find("\"isTwo\""), std::string::npos) << logs_[1];
    EXPECT_EQ(ud->getStringForKey("coinsnum"), "abc");
}

TEST_F(UserDefaultTest, VanishedTableIsLogged) {
    UserDefault::openAt(path_)->setIntegerForKey("coinsnum", 20);
    UserDefault::reset();
    sqlite3* db = nullptr;
    // The store is closed by now, so the table can be dropped behind its back, leaving a sound
    // database that lacks it.
    ASSERT_EQ(sqlite3_open(path_.c_str(), &db), SQLITE_OK);
    ASSERT_EQ(sqlite3_exec(db, "DROP TABLE kv", nullptr, nullptr, nullptr), SQLITE_OK);
    sqlite3_close(db);
    logs_.clear();
    UserDefault* ud = UserDefault::openAt(path_);
    EXPECT_TRUE(logged("has no kv table")) << (logs_.empty() ? "" : logs_[0]);
    EXPECT_TRUE(ud->isPersistent());
    // The second half is the opposite case: a directory without any store must not give the same
    // warning.
    UserDefault::reset();
    logs_.clear();
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    UserDefault::openAt(path_);
    EXPECT_FALSE(logged("kv table")) << "a new store is no vanished table";
}

// The store is only ever a regular file of its own: a link to a database elsewhere is moved aside
// like a corrupt store (the database it points at is never opened), and so is a link in place of the
// log or index file, alone.
TEST_F(UserDefaultTest, LinksInPlaceOfTheStoreOrItsFilesAreMovedAsideNotFollowed) {
    const fs::path elsewhere = dir_ / "elsewhere";
    fs::create_directories(elsewhere);
    const std::string outside = (elsewhere / "other.sqlite").string();
    // The value 999 marks the outside database: it must not show up in the store under test, and
    // must still be there at the end.
    UserDefault::openAt(outside)->setIntegerForKey("coinsnum", 999);
    UserDefault::reset();
    const auto outsideFiles = [&] {
        std::vector<std::string> names;
        for (const auto& e : fs::directory_iterator(elsewhere)) names.push_back(e.path().filename().string());
        // Directory order is unspecified, so the names are sorted to make the two lists
        // comparable.
        std::sort(names.begin(), names.end());
        return names;
    };
    const auto before = outsideFiles();
    const fs::path data = dir_ / "data";

    struct Case {
        const char* name;
        const char* link;  // which file of the store is the link
        bool storeMovedAside;
    } cases[] = {{"store", "", true}, {"log", "-wal", false}, {"index", "-shm", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        fs::remove_all(data);
        fs::create_directories(data);
        const std::string store = (data / UserDefault::kFileName).string();
        // For the store case no file may exist, since the link takes its place. The other two need
        // a real store, here holding 5, to stand beside the linked log or index.
        if (*c.link) {
            UserDefault::openAt(store)->setIntegerForKey("coinsnum", 5);
            UserDefault::reset();
        }
        // The same suffix goes on both names, so a linked log points at the other database's log.
        // The target need not exist for the link to be made.
        fs::create_symlink(outside + c.link, store + c.link);
        logs_.clear();
        UserDefault* ud = UserDefault::openAt(store);
        EXPECT_TRUE(ud->isPersistent());
        EXPECT_TRUE(logged("symbolic link")) << (logs_.empty() ? "" : logs_[0]);
        // A store that was moved aside starts empty and gives the default -1; when just the log or
        // index was a link, the 5 must survive.
        EXPECT_EQ(ud->getIntegerForKey("coinsnum", -1), c.storeMovedAside ? -1 : 5);
        ud->setIntegerForKey("coinsnum", 6);
        UserDefault::reset();
        EXPECT_FALSE(fs::is_symlink(store + c.link));
        // Counts with symlink_status, which looks at the link itself; a plain status would follow
        // it to the target.
        int aside = 0;
        for (const auto& e : fs::directory_iterator(data))
            aside += fs::is_symlink(e.symlink_status()) &&
                     e.path().string().find(".corrupt-") != std::string::npos;
        EXPECT_EQ(aside, 1) << "the link is kept, renamed";
    }
    EXPECT_EQ(outsideFiles(), before) << "nothing was created beside the other database";
    EXPECT_EQ(UserDefault::openAt(outside)->getIntegerForKey("coinsnum"), 999);
}
