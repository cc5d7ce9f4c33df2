// Assets read from a packed zip must be the same bytes as from the folder, fail safely when the
// archive or an entry is damaged, and files that need a real path are copied out only when changed.

#include <SDL.h>
#include <gtest/gtest.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/label/FontLibrary.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/platform/RunnerOptions.h"
#include "engine/render/Texture2D.h"
#include "engine/storage/FileUtils.h"
#include "support/MakeZip.h"

using namespace engine;
using testing_zip::makeZip;
using testing_zip::ZipEntry;
namespace fs = std::filesystem;

namespace {

// Stream-buffer iterators copy the raw bytes, whitespace and NULs included, where `>>` would skip
// some. A file that cannot be opened gives an empty string, not an error.
std::string slurp(const fs::path& path) {
    std::ifstream in(path, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

// Reads from the current position until SDL reports 0 bytes, and leaves closing the stream to the
// caller. Appending with an explicit count keeps NUL bytes that a C-string append would stop at.
std::string drain(SDL_RWops* rw) {
    std::string out;
    char buf[777];  // odd size: reads that end mid-buffer
    size_t n = 0;
    while ((n = SDL_RWread(rw, buf, 1, sizeof buf)) > 0) out.append(buf, n);
    return out;
}

// Gives each test its own directory, a log capture and a private writable path. Process id and
// test name form the directory name, so test processes running side by side do not share files.
class AssetArchiveTest : public ::testing::Test {
  protected:
    void SetUp() override {
        dir_ = fs::temp_directory_path() / ("tilefall-zip-" + std::to_string(::getpid()) + "-" +
                                            ::testing::UnitTest::GetInstance()->current_test_info()->name());
        fs::remove_all(dir_);
        fs::create_directories(dir_ / "folder");
        // The sink captures `this`, so TearDown has to put the previous one back before the
        // fixture is destroyed.
        previousSink_ = setLogSink([this](const std::string& line) { logs_.push_back(line); });
        // Real-path copies land under `dir_/writable/packed`, where the tests can look for them
        // and the final remove_all takes them away.
        FileUtils::getInstance()->setWritablePath((dir_ / "writable").string());
    }
    void TearDown() override {
        // Both resets run while the sink is still installed, so a line logged by them goes into
        // `logs_`, which still exists.
        FontLibrary::reset();
        FileUtils::reset();
        setLogSink(previousSink_);
        fs::remove_all(dir_);
    }
    std::string at(const std::string& rel) const { return (dir_ / rel).string(); }
    // Matches a substring in the lines gathered since `logs_` was last cleared. A test that looks
    // for the same message twice must clear the list in between.
    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    // Counts lines, not occurrences: each comparison adds 0 or 1.
    size_t countLogged(const std::string& part) const {
        size_t n = 0;
        for (const auto& l : logs_) n += l.find(part) != std::string::npos;
        return n;
    }

    fs::path dir_;
    std::vector<std::string> logs_;
    LogSink previousSink_;
};

TEST_F(AssetArchiveTest, FolderAndArchiveGiveTheSameBytes) {
    // Holds each byte value once, NUL, CR and LF included, so a text-mode conversion or a C-string
    // copy on either route would change it.
    std::string allBytes;
    for (int i = 0; i < 256; ++i) allBytes.push_back(static_cast<char>(i));
    std::string big;
    // The residues repeat every 1000 steps with 2890 digits per round, so 50 rounds give 144500
    // bytes. That makes `drain` refill its 777-byte buffer well over a hundred times.
    for (int i = 0; i < 50000; ++i) big += std::to_string(i * 7919 % 1000);
    std::vector<ZipEntry> entries = {
        {"txt.xml", "<plist><dict/></plist>\n"},
        {"local/en-new.xml", big},
        {"play/bytes.bin", allBytes, true},
        {"play/empty.bin", ""},
        {"Default/btn_ad_close.png", slurp(fs::path(TILEFALL_SOURCE_DIR) / "assets/Default/btn_ad_close.png")},
        {"font/Arial.ttf", slurp(fs::path(TILEFALL_BINARY_DIR) / "assets/font/Arial.ttf")},
    };
    // Writes the same bytes as loose files. Parent folders are made first because ofstream does
    // not create them, and the temporary stream closes at the end of its statement, so the data is
    // on disk before it is read.
    for (const ZipEntry& e : entries) {
        fs::create_directories((dir_ / "folder" / e.name).parent_path());
        std::ofstream(dir_ / "folder" / e.name, std::ios::binary) << e.bytes;
    }
    ASSERT_TRUE(makeZip(at("assets.zip"), entries));

    // What one pass over the assets saw. The flags start at the wrong answer, so a check that
    // never ran makes the test fail.
    struct Seen {
        std::vector<std::string> reads, streams;
        bool dirPlay = false, dirMissing = true, fileIsDir = true;
        int pngWidth = 0;
        bool fontOpens = false;
    };
    // Runs identical calls against whichever source is set up at the moment. It uses EXPECT
    // because a failing ASSERT returns without a value, which a lambda returning `Seen` does not
    // allow.
    auto look = [&]() {
        Seen s;
        FileUtils* files = FileUtils::getInstance();
        for (const ZipEntry& e : entries) {
            // A successful read has to replace this text. That matters most for play/empty.bin,
            // where the right result is "" and an untouched string would otherwise go unnoticed.
            std::string out = "stale";
            EXPECT_TRUE(files->readFile(e.name, out)) << e.name;
            s.reads.push_back(out);
            SDL_RWops* rw = files->openAsset(e.name);
            EXPECT_NE(rw, nullptr) << e.name;
            // Skipping leaves `streams` shorter than `reads`, so the vector comparisons at the end
            // fail as well.
            if (!rw) continue;
            EXPECT_EQ(SDL_RWsize(rw), static_cast<Sint64>(e.bytes.size())) << e.name;
            SDL_RWseek(rw, 0, RW_SEEK_END);  // a loader probing the length, then rewinding
            SDL_RWseek(rw, 0, RW_SEEK_SET);
            s.streams.push_back(drain(rw));
            SDL_RWclose(rw);
        }
        s.dirPlay = files->isDirectoryExist("play");
        s.dirMissing = files->isDirectoryExist("nowhere");
        s.fileIsDir = files->isDirectoryExist("txt.xml");
        if (Texture2D* t = Texture2D::createWithFile("Default/btn_ad_close.png")) s.pngWidth = t->getPixelsWide();
        s.fontOpens = FontLibrary::getInstance().getFont("font/Arial.ttf", 24) != nullptr;
        // Drops loaded fonts and whatever the pass left in the pool, so the archive pass has to
        // load for itself instead of being handed what the folder pass loaded.
        FontLibrary::reset();
        AutoreleasePool::current().clear();
        return s;
    };

    FileUtils::getInstance()->setSearchPaths({at("folder")});
    Seen fromFolder = look();
    // With the folder still listed, a read could be answered from there and hide a fault in the
    // archive.
    FileUtils::getInstance()->setSearchPaths({});
    ASSERT_TRUE(FileUtils::getInstance()->setAssetArchive(at("assets.zip")));
    Seen fromArchive = look();

    // Indexing is in range because `look` pushes to `reads` for every entry, even when the read or
    // the stream failed.
    for (size_t i = 0; i < entries.size(); ++i) {
        EXPECT_EQ(fromFolder.reads[i], entries[i].bytes) << entries[i].name;
        EXPECT_EQ(fromArchive.reads[i], entries[i].bytes) << entries[i].name;
    }
    EXPECT_EQ(fromArchive.streams, fromFolder.streams);
    EXPECT_EQ(fromArchive.reads, fromArchive.streams);
    EXPECT_TRUE(fromArchive.dirPlay);
    EXPECT_FALSE(fromArchive.dirMissing);
    EXPECT_FALSE(fromArchive.fileIsDir);
    // Needed beside the equality check: two failed loads would both give width 0 and compare
    // equal.
    EXPECT_GT(fromArchive.pngWidth, 0);
    EXPECT_EQ(fromArchive.pngWidth, fromFolder.pngWidth);
    EXPECT_TRUE(fromFolder.fontOpens);
    EXPECT_TRUE(fromArchive.fontOpens);
}

TEST_F(AssetArchiveTest, DamageIsLoggedAndFailsSafely) {
    FileUtils* files = FileUtils::getInstance();
    const std::string payload = "PAYLOAD-" + std::string(200, 'x');
    ASSERT_TRUE(makeZip(at("good.zip"), {{"a.txt", "alpha"}, {"b.bin", payload, true}}));

    // A missing entry: the same answers and log line as a missing file.
    ASSERT_TRUE(files->setAssetArchive(at("good.zip")));
    std::string out = "stale";
    EXPECT_FALSE(files->readFile("missing.png", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(files->openAsset("missing.png"), nullptr);
    EXPECT_EQ(files->fullPathForFilename("missing.png"), "");
    EXPECT_EQ(Texture2D::createWithFile("missing.png"), nullptr);  // nothing to release: none was made
    EXPECT_TRUE(logged("FileUtils: file not found: \"missing.png\""));

    // Not a zip at all, or cut short: refused at open, and the archive in use stays.
    std::string good = slurp(at("good.zip"));
    std::ofstream(at("garbage.zip"), std::ios::binary) << std::string(4096, '\x5a');
    // A zip keeps its central directory at the end, so the first half has lost it. The 4096 equal
    // bytes of garbage.zip contain no zip signature, and absent.zip is never written.
    std::ofstream(at("cut.zip"), std::ios::binary) << good.substr(0, good.size() / 2);
    for (const char* bad : {"garbage.zip", "cut.zip", "absent.zip"}) {
        // Cleared per round, so the message for one file cannot satisfy the check for the next.
        logs_.clear();
        EXPECT_FALSE(files->setAssetArchive(at(bad))) << bad;
        EXPECT_TRUE(logged("FileUtils: cannot open asset archive")) << bad;
        EXPECT_EQ(files->getAssetArchive(), at("good.zip"));
    }
    EXPECT_EQ(files->getStringFromFile("a.txt"), "alpha");

    // One damaged entry: its read fails with a reason, the others still read.
    std::string damaged = good;
    // The text can be found in the raw file only because b.bin was packed with the flag set, which
    // keeps its bytes uncompressed. The ASSERT below stops the test if that changes.
    size_t at_ = damaged.find("PAYLOAD-");
    ASSERT_NE(at_, std::string::npos);
    // Turns PAYLOAD- into PAYQOAD-. The length stays the same, so offsets and directory remain
    // valid and the archive still opens. Only the entry's checksum no longer fits its data, which
    // shows when the entry is read.
    damaged[at_ + 3] = 'Q';
    std::ofstream(at("damaged.zip"), std::ios::binary) << damaged;
    ASSERT_TRUE(files->setAssetArchive(at("damaged.zip")));
    logs_.clear();
    out = "stale";
    EXPECT_FALSE(files->readFile("b.bin", out));
    EXPECT_TRUE(out.empty());
    EXPECT_EQ(files->openAsset("b.bin"), nullptr);
    EXPECT_TRUE(logged("FileUtils: cannot read \"b.bin\" from")) << (logs_.empty() ? "" : logs_[0]);
    // A failed read must not leave a partial or empty copy on disk that a later call could take
    // for the real file.
    EXPECT_EQ(files->localPathForFilename("b.bin"), "");
    EXPECT_FALSE(fs::exists(at("writable/packed/b.bin")));
    EXPECT_EQ(files->getStringFromFile("a.txt"), "alpha");
}

TEST_F(AssetArchiveTest, RealPathCopyIsRefreshedOnlyWhenThePackedFileChanges) {
    FileUtils* files = FileUtils::getInstance();
    const std::string copy = at("writable/packed/data/sxdata.db");
    // Gives the inode number, or 0 if the file is missing. Replacing a file by a new one normally
    // changes the number, so an equal value is evidence that the copy was left alone; the count of
    // log lines backs this up.
    auto inode = [](const std::string& p) {
        struct stat st {};
        return ::stat(p.c_str(), &st) == 0 ? st.st_ino : 0;
    };

    // A folder asset already has a path: nothing is copied.
    std::ofstream(at("folder/sxdata.db")) << "folder";
    files->setSearchPaths({at("folder")});
    EXPECT_EQ(files->localPathForFilename("sxdata.db"), at("folder/sxdata.db"));
    EXPECT_FALSE(fs::exists(at("writable/packed")));

    files->setSearchPaths({});
    ASSERT_TRUE(makeZip(at("v1.zip"), {{"data/sxdata.db", "one"}}));
    ASSERT_TRUE(files->setAssetArchive(at("v1.zip")));
    EXPECT_EQ(files->localPathForFilename("data/sxdata.db"), copy);
    EXPECT_EQ(slurp(copy), "one");
    auto first = inode(copy);

    // Unchanged: the same copy, not rewritten.
    ASSERT_TRUE(files->setAssetArchive(at("v1.zip")));
    EXPECT_EQ(files->localPathForFilename("data/sxdata.db"), copy);
    EXPECT_EQ(inode(copy), first);
    EXPECT_EQ(countLogged("copied packed"), 1u);

    // Same size, other bytes: the checksum tells them apart.
    ASSERT_TRUE(makeZip(at("v2.zip"), {{"data/sxdata.db", "owe"}}));
    ASSERT_TRUE(files->setAssetArchive(at("v2.zip")));
    EXPECT_EQ(files->localPathForFilename("data/sxdata.db"), copy);
    EXPECT_EQ(slurp(copy), "owe");
    EXPECT_EQ(countLogged("copied packed"), 2u);

    // A copy changed behind the game's back is put right.
    std::ofstream(copy) << "tampered";
    EXPECT_EQ(files->localPathForFilename("data/sxdata.db"), copy);
    EXPECT_EQ(slurp(copy), "owe");

    // An entry name that climbs out of the folder is not copied anywhere.
    ASSERT_TRUE(makeZip(at("evil.zip"), {{"../escape.db", "x"}}));
    ASSERT_TRUE(files->setAssetArchive(at("evil.zip")));
    // Taken from `writable/packed` the name leads to `writable/escape.db`, and taken from
    // `writable` to `escape.db` in the test directory. Both places are checked below.
    EXPECT_EQ(files->localPathForFilename("../escape.db"), "");
    EXPECT_FALSE(fs::exists(at("writable/escape.db")));
    EXPECT_FALSE(fs::exists(at("escape.db")));
}

TEST_F(AssetArchiveTest, TheAssetsVariableChoosesTheArchiveAloneOrFolders) {
    ASSERT_TRUE(makeZip(at("assets.zip"), {{"txt.xml", "packed"}}));
    std::ofstream(at("broken.zip")) << "not a zip";
    // Search paths are compared as strings, so the expected ones need the same form: symlinks
    // resolved, which matters for some temp directories, and a trailing slash.
    const std::string sourceAssets = fs::weakly_canonical(fs::path(TILEFALL_SOURCE_DIR) / "assets").string() + "/";
    const std::string folder = fs::weakly_canonical(at("folder")).string() + "/";
    struct Case {
        std::string env;
        std::string archive;
        std::vector<std::string> paths;
    } cases[] = {
        {at("assets.zip"), at("assets.zip"), {}},                // the archive alone, no folder beside it
        {at("broken.zip"), "", {sourceAssets}},                 // refused: the folders as before
        {at("folder"), "", {folder, sourceAssets}},             // a folder goes before the source assets
    };
    // The order matters. The second case runs while the first one's archive is in use, so its
    // empty result shows that configure drops an earlier archive, unlike a refused
    // setAssetArchive, which keeps it.
    for (const Case& c : cases) {
        SCOPED_TRACE(c.env);
        setenv("TILEFALL_ASSETS", c.env.c_str(), 1);
        DesktopLoop::configure(RunnerOptions{}, "", TILEFALL_SOURCE_DIR);
        EXPECT_EQ(FileUtils::getInstance()->getAssetArchive(), c.archive);
        EXPECT_EQ(FileUtils::getInstance()->getSearchPaths(), c.paths);
    }
    // The variable and the active options belong to the whole process and TearDown does not touch
    // them, so they are put back here for the tests that follow.
    unsetenv("TILEFALL_ASSETS");
    RunnerOptions::setActive(RunnerOptions{});
    EXPECT_TRUE(logged("runner: falling back to the asset folders"));
}

}  // namespace
