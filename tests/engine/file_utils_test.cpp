/*
 * Tests file lookup, reading, replacing, directory handling and path checks against real files in
 * a temporary folder. The fixture gives each test its own folder and collects log lines, while the
 * tests share one FileUtils instance that is reset afterwards. One test forks a writer and kills
 * it midway to show that a replaced file is seen whole. The last test needs no folder, since it
 * checks names alone.
 */
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/prctl.h>
#include <sys/wait.h>
#include <unistd.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <random>
#include <string>
#include <thread>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

using namespace engine;
namespace fs = std::filesystem;

namespace {

// Tests build their input with put() and look at results with read(), which use plain streams, so
// a fault in FileUtils cannot hide itself by being on both sides of a check.
class FileUtilsTest : public ::testing::Test {
  protected:
    void SetUp() override {
        // The process id and test name keep test processes that run at the same time out of each
        // other's folders.
        dir_ = fs::temp_directory_path() / ("tilefall-fu-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        // A crashed run with the same process id could have left files here, and they would upset
        // the entry counts below.
        fs::remove_all(dir_);
        fs::create_directories(dir_);
        // The sink captures this fixture, so TearDown must put the previous one back before the
        // fixture is destroyed.
        previousSink_ = setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        // The tests change search paths and the writable path on a shared instance, so it is reset
        // to keep them from reaching the next test.
        FileUtils::reset();
        setLogSink(previousSink_);
        fs::remove_all(dir_);
    }
    std::string at(const std::string& rel) const { return (dir_ / rel).string(); }
    void put(const std::string& rel, const std::string& content) const {
        fs::create_directories((dir_ / rel).parent_path());
        // The unnamed stream closes at the end of the statement, so the content is in the file
        // when put() returns.
        std::ofstream(dir_ / rel, std::ios::binary) << content;
    }
    std::string read(const std::string& rel) const {
        // A file that cannot be opened reads as an empty string, so callers compare with content
        // that is not empty.
        std::ifstream in(dir_ / rel, std::ios::binary);
        return std::string(std::istreambuf_iterator<char>(in), {});
    }

    fs::path dir_;
    std::vector<std::string> logs_;
    LogSink previousSink_;
};

}  // namespace

TEST_F(FileUtilsTest, SearchPathsAreTriedInOrder) {
    put("build/assets/play/unit.png", "built");
    put("source/assets/play/unit.png", "source");
    put("source/assets/local/en-new.xml", "text");
    fs::create_directories(dir_ / "source/assets/music");
    FileUtils* fu = FileUtils::getInstance();
    // The second root ends in a slash and the first does not; the paths expected below have a
    // single slash at the join in both cases.
    fu->setSearchPaths({at("build/assets"), at("source/assets/")});

    EXPECT_EQ(fu->fullPathForFilename("play/unit.png"), at("build/assets/play/unit.png"));
    EXPECT_EQ(fu->getStringFromFile("play/unit.png"), "built");
    EXPECT_EQ(fu->fullPathForFilename("local/en-new.xml"), at("source/assets/local/en-new.xml"));
    // Directories are looked up through the search paths too: music exists under the second root
    // alone. The next check shows that a directory does not count as a file.
    EXPECT_TRUE(fu->isDirectoryExist("music"));
    EXPECT_FALSE(fu->isFileExist("music"));
    EXPECT_TRUE(fu->isFileExist(at("source/assets/local/en-new.xml")));  // absolute
    EXPECT_EQ(fu->fullPathForFilename("play/missing.png"), "");
    EXPECT_FALSE(fu->isFileExist("play/missing.png"));
    // An empty name must not resolve to the first search root itself.
    EXPECT_EQ(fu->fullPathForFilename(""), "");

    fu->addSearchPath(at("source/assets"), /*front=*/true);
    EXPECT_EQ(fu->getStringFromFile("play/unit.png"), "source");
}

TEST_F(FileUtilsTest, ReadsWholeFilesAsTextOrBytes) {
    // The length is given because the content holds zero bytes, and a plain literal would end at
    // the first one, after four bytes.
    std::string binary("\x89PNG\0\r\n\x1a\0\xff", 10);
    put("a.bin", binary);
    put("empty.txt", "");
    FileUtils* fu = FileUtils::getInstance();
    fu->setSearchPaths({dir_.string()});

    EXPECT_EQ(fu->getStringFromFile("a.bin"), binary);
    std::vector<uint8_t> bytes = fu->getDataFromFile("a.bin");
    EXPECT_EQ(std::string(bytes.begin(), bytes.end()), binary);

    // Old text in the buffer shows that reading an empty file succeeds and clears it, instead of
    // leaving it untouched. An empty file is not an error, so nothing is logged.
    std::string out = "stale";
    EXPECT_TRUE(fu->readFile("empty.txt", out));
    EXPECT_EQ(out, "");
    EXPECT_TRUE(logs_.empty());

    EXPECT_FALSE(fu->readFile("nope.txt", out));
    EXPECT_TRUE(fu->getDataFromFile("nope.txt").empty());
    ASSERT_FALSE(logs_.empty());
    // The log line has to name the file, since an empty result from getDataFromFile() looks the
    // same for a missing file and an empty one.
    EXPECT_NE(logs_.back().find("nope.txt"), std::string::npos);
}

TEST_F(FileUtilsTest, WriteReplacesTheFileAndLeavesNoTemporaries) {
    FileUtils* fu = FileUtils::getInstance();
    std::string target = at("deep/er/gameinfov2.json");
    EXPECT_TRUE(fu->writeStringToFile("old", target));  // creates the folders
    EXPECT_EQ(read("deep/er/gameinfov2.json"), "old");
    EXPECT_TRUE(fu->writeDataToFile({'n', 'e', 'w', 0}, target));
    // The explicit length of 4 makes the comparison include the trailing zero byte.
    EXPECT_EQ(read("deep/er/gameinfov2.json"), std::string("new\0", 4));
    // One entry means that neither write left a temporary file beside the target.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "deep/er"), {}), 1);

    // A write that cannot complete keeps the old content.
    fs::create_directories(dir_ / "deep/er/adir");
    // The target is an existing directory here, and a path without a file name on the next line.
    EXPECT_FALSE(fu->writeStringToFile("x", at("deep/er/adir")));
    EXPECT_FALSE(fu->writeStringToFile("x", at("deep/er/")));
    EXPECT_TRUE(fs::is_directory(dir_ / "deep/er/adir"));
    // The two entries are gameinfov2.json and adir, so the failed writes cleaned up after
    // themselves.
    EXPECT_EQ(std::distance(fs::directory_iterator(dir_ / "deep/er"), {}), 2);
    EXPECT_FALSE(logs_.empty());
}

// A writer killed at a random moment leaves the file whole: its old content or its new one.
TEST_F(FileUtilsTest, KilledWriterLeavesOldOrNewContent) {
    const std::string target = at("cache.json");
    // The size tells the generation and the letter fills it: generation 2 is 262146 bytes of 'c'.
    // Letters repeat after 26 generations but sizes do not, so a mix of two generations cannot
    // pass for one.
    auto content = [](int gen) { return std::string(256 * 1024 + gen, static_cast<char>('a' + gen % 26)); };
    ASSERT_TRUE(FileUtils::getInstance()->writeStringToFile(content(0), target));
    // The fixed seed repeats the same delays in each run, though scheduling still decides where
    // the kill lands.
    std::mt19937 rng(7);
    for (int round = 0; round < 5; ++round) {
        int fds[2];
        ASSERT_EQ(::pipe(fds), 0);
        pid_t child = ::fork();
        ASSERT_GE(child, 0);
        if (child == 0) {
            ::close(fds[0]);
            ::prctl(PR_SET_PDEATHSIG, SIGKILL);
            // The child keeps replacing the file until it is killed. It leaves through _exit, so
            // it never returns into the test runner or runs the fixture's TearDown, which would
            // delete the parent's folder.
            for (int gen = 1; gen < 100000; ++gen) {
                FileUtils::getInstance()->writeStringToFile(content(gen), target);
                // Reports once that generation 2 has been written, so the parent does not kill the
                // child before it has started replacing the file.
                if (gen == 2 && ::write(fds[1], &gen, sizeof gen) != sizeof gen) ::_exit(2);
            }
            ::_exit(0);
        }
        ::close(fds[1]);
        int gen = 0;
        // Blocks until the child reports. The parent has closed its own write end, so a child that
        // dies early gives end of file and a failed check, not an endless wait.
        ASSERT_EQ(::read(fds[0], &gen, sizeof gen), sizeof gen);
        ::close(fds[0]);
        // A delay of 0 to 5 milliseconds moves the kill to different points of a write from round
        // to round.
        std::this_thread::sleep_for(
            std::chrono::microseconds(std::uniform_int_distribution<int>(0, 5000)(rng)));
        ::kill(child, SIGKILL);
        int status = 0;
        ::waitpid(child, &status, 0);
        // The child must have died from a signal; a normal exit would mean the kill interrupted no
        // write.
        ASSERT_TRUE(WIFSIGNALED(status));

        std::string now = read("cache.json");
        // Must hold before the subtraction below, which would wrap around on a shorter file.
        ASSERT_GE(now.size(), 256u * 1024);
        // Recovers the generation from the size: 262149 bytes give 5, and the whole file must then
        // be 'f'.
        size_t gotGen = now.size() - 256 * 1024;
        // Generation 2 was reported before the kill, so anything older means that a finished write
        // was lost.
        EXPECT_GE(gotGen, 2u);
        EXPECT_EQ(now, content(static_cast<int>(gotGen))) << "round " << round;
        // Temporaries of a killed writer may remain beside the file; they never replace it.
        for (const auto& e : fs::directory_iterator(dir_))
            if (e.path().filename() != "cache.json") fs::remove(e.path());
    }
}

TEST_F(FileUtilsTest, CreatesAndRemovesDirectoriesRecursively) {
    FileUtils* fu = FileUtils::getInstance();
    std::string deep = at("pics/a/b/c");
    EXPECT_TRUE(fu->createDirectory(deep));
    EXPECT_TRUE(fu->createDirectory(deep));  // already there
    EXPECT_TRUE(fu->isDirectoryExist(deep));
    put("pics/a/b/c/x.png", "x");
    put("pics/a/y.png", "y");

    EXPECT_TRUE(fu->removeFile(at("pics/a/y.png")));
    EXPECT_FALSE(fs::exists(dir_ / "pics/a/y.png"));
    // Removing what is not there counts as success, because the wanted state is reached;
    // removeDirectory() behaves the same below.
    EXPECT_TRUE(fu->removeFile(at("pics/a/y.png")));  // already gone

    put("plain", "p");
    // A folder cannot be made beneath a plain file.
    EXPECT_FALSE(fu->createDirectory(at("plain/sub")));
    EXPECT_FALSE(fu->removeDirectory(at("plain")));  // a file, not a directory
    EXPECT_TRUE(fs::exists(dir_ / "plain"));

    EXPECT_TRUE(fu->removeDirectory(at("pics")));
    EXPECT_FALSE(fs::exists(dir_ / "pics"));
    EXPECT_TRUE(fu->removeDirectory(at("pics")));
    // The root and the empty path are refused outright.
    EXPECT_FALSE(fu->removeDirectory("/"));
    EXPECT_FALSE(fu->removeDirectory(""));
}

TEST_F(FileUtilsTest, WritablePathEndsInSlashAndExists) {
    // The default is the user's data folder, which the desktop platform takes from XDG_DATA_HOME.
    const char* previous = std::getenv("XDG_DATA_HOME");
    // Copied, because the pointer from getenv may become invalid once setenv changes the variable.
    std::string saved = previous ? previous : "";
    ::setenv("XDG_DATA_HOME", at("xdg").c_str(), 1);
    FileUtils* fu = FileUtils::getInstance();
    std::string byDefault = fu->getWritablePath();
    previous ? ::setenv("XDG_DATA_HOME", saved.c_str(), 1) : ::unsetenv("XDG_DATA_HOME");
    // Searching backwards from position 0 can match only at the start, so this is a prefix test.
    EXPECT_EQ(byDefault.rfind(at("xdg") + "/", 0), 0u) << byDefault;
    EXPECT_EQ(byDefault.back(), '/');
    EXPECT_TRUE(fs::is_directory(byDefault));

    fu->setWritablePath(at("data"));
    EXPECT_EQ(fu->getWritablePath(), at("data") + "/");
    EXPECT_TRUE(fs::is_directory(dir_ / "data"));

    // A relative folder (the runner's --data) is made absolute, so files written there are found again.
    const fs::path cwd = fs::current_path();
    // The working directory belongs to the whole process, so it is restored before the checks.
    // They then also show that "rel" was resolved when it was set, not when it is used.
    fs::current_path(dir_);
    fu->setWritablePath("rel");
    fu->writeStringToFile("x", fu->getWritablePath() + "f.txt");
    fs::current_path(cwd);
    EXPECT_EQ(fu->getWritablePath(), at("rel") + "/");
    EXPECT_TRUE(fu->isFileExist(fu->getWritablePath() + "f.txt"));
}

// Two dots are refused only as a whole path component, so "..png" and "a..b/c" pass. "a/.." is
// refused although it would stay inside the base folder.
TEST(FileUtilsNames, SafeRelativePathRejectsEscapes) {
    struct Case {
        const char* name;
        bool safe;
    } cases[] = {
        {"pic.png", true},    {"gameinfo/12/icon.png", true},
        {"..png", true},      {"a..b/c", true},
        {"", false},          {"/etc/passwd", false},
        {"..", false},        {"../x", false},
        {"a/../../x", false}, {"a/..", false},
        {"./a", false},       {"a//b", false},
        {"a/", false},        {"a\\..\\b", false},
    };
    for (const auto& c : cases) EXPECT_EQ(FileUtils::isSafeRelativePath(c.name), c.safe) << c.name;
    // The view carries its length, so the zero byte is seen. As a plain C string this name would
    // end after "a" and pass.
    EXPECT_FALSE(FileUtils::isSafeRelativePath(std::string_view("a\0/b", 4)));
}
