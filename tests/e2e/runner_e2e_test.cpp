// Runs the real desktop runner as a tester would and checks what it leaves behind.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <algorithm>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <set>
#include <sstream>
#include <string>
#include <vector>

#include "support/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunResult;

class RunnerE2E : public ::testing::Test {
  protected:
    void SetUp() override { dir = e2e::freshTestFolder(TILEFALL_E2E_WORK_DIR); }

    void writeFile(const std::string& name, const std::string& text) const {
        std::ofstream(dir / name) << text;
    }

    // Runs tilefall in the test's folder; `env` is prepended to the command (e.g. "env -u DISPLAY").
    RunResult run(const std::string& args, const std::string& env = "") const {
        return e2e::runInFolder(dir, env + " '" + TILEFALL_RUNNER + "' " + args);
    }

    fs::path dir;
};

struct Picture {
    int width = 0, height = 0;
    int distinctColours = 0;  // up to a small cap
};

Picture readPicture(const fs::path& path) {
    Picture p;
    SDL_Surface* loaded = IMG_Load(path.string().c_str());
    if (!loaded) return p;
    SDL_Surface* s = SDL_ConvertSurfaceFormat(loaded, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(loaded);
    p.width = s->w;
    p.height = s->h;
    std::vector<Uint32> seen;
    for (int y = 0; y < s->h && seen.size() < 8; y += 7) {
        const auto* row =
            reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(s->pixels) + y * s->pitch);
        for (int x = 0; x < s->w && seen.size() < 8; x += 7) {
            if (std::find(seen.begin(), seen.end(), row[x]) == seen.end()) seen.push_back(row[x]);
        }
    }
    p.distinctColours = int(seen.size());
    SDL_FreeSurface(s);
    return p;
}

const char* const kScript =
    "# taps, a drag, keys and text, with pictures on the way\n"
    "at 0.5 screenshot shots/start.png\n"
    "at 0.6 tap 190 760\n"
    "at 0.8 drag 320 300 320 500 0.3\n"
    "at 1.2 key back\n"
    "at 1.3 key backspace\n"
    "at 1.4 text ABC\n"
    "at 2 screenshot shots/later.png\n";

TEST_F(RunnerE2E, ScriptedHeadlessRunWritesEveryScreenshotAtTheFrameSize) {
    writeFile("walk.txt", kScript);
    RunResult r =
        run("--headless --size 360x640 --seed 7 --data data --script walk.txt --screenshot shots/last.png");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    for (const char* shot : {"shots/start.png", "shots/later.png", "shots/last.png"}) {
        Picture p = readPicture(dir / shot);
        EXPECT_EQ(p.width, 360) << shot << "\n" << r.output;
        EXPECT_EQ(p.height, 640) << shot;
        EXPECT_GT(p.distinctColours, 2) << shot << " is blank";
        EXPECT_NE(r.output.find(std::string("wrote screenshot ") + shot), std::string::npos) << r.output;
    }
    EXPECT_TRUE(fs::is_directory(dir / "data")) << "--data makes the writable folder";
}

TEST_F(RunnerE2E, SameSeedAndScriptGiveTheSamePixels) {
    writeFile("walk.txt", kScript);
    RunResult a = run("--headless --seed 3 --script walk.txt --screenshot a.png");
    RunResult b = run("--headless --seed 3 --script walk.txt --screenshot b.png");
    ASSERT_EQ(a.exitCode, 0) << a.output;
    ASSERT_EQ(b.exitCode, 0) << b.output;
    EXPECT_EQ(readPicture(dir / "a.png").height, 1136) << "headless default frame is 640x1136";
    EXPECT_EQ(e2e::readWholeFile(dir / "a.png"), e2e::readWholeFile(dir / "b.png"));
}

TEST_F(RunnerE2E, BadScriptLinesAreReportedAndTheRestRuns) {
    writeFile("bad.txt", "at soon tap 1 2\nat 0.2 screenshot ok.png\n");
    RunResult r = run("--headless --script bad.txt");
    EXPECT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("line 1"), std::string::npos) << r.output;
    EXPECT_TRUE(fs::exists(dir / "ok.png"));

    RunResult missing = run("--headless --frames 2 --script nowhere.txt");
    EXPECT_EQ(missing.exitCode, 0);
    EXPECT_NE(missing.output.find("cannot read script file"), std::string::npos) << missing.output;
}

TEST_F(RunnerE2E, CommandLineMistakesExitWithAMessage) {
    struct Case {
        const char* args;
        int exitCode;
        const char* says;
    };
    const Case cases[] = {
        {"--help", 0, "--screenshot"},
        {"--headless --size huge", 2, "--size"},
        {"--frobnicate", 2, "unknown option"},
        {"--headless --frames 1 --screenshot blocker/x.png", 3, "cannot write screenshot"},
    };
    writeFile("blocker", "a file where a folder would have to be");
    for (const Case& c : cases) {
        RunResult r = run(c.args);
        EXPECT_EQ(r.exitCode, c.exitCode) << c.args << "\n" << r.output;
        EXPECT_NE(r.output.find(c.says), std::string::npos) << c.args << "\n" << r.output;
    }
}

// scripts/play prints the usage file itself; the runner must say exactly the same.
TEST_F(RunnerE2E, HelpIsTheUsageFileThatScriptsPlayPrints) {
    RunResult r = run("--help");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_EQ(r.output, e2e::readWholeFile(fs::path(TILEFALL_SOURCE_ASSETS) / ".." /
                                           "engine/platform/RunnerUsage.txt"));
}

// The demo plays a whole short game in a data folder of its own, says where its pictures went,
// and keeps the console free of the game's chatter.
TEST_F(RunnerE2E, WindowModeWithoutADisplaySaysSoAndRunsTheHeadlessDemo) {
    RunResult r = run("", "env -u DISPLAY -u WAYLAND_DISPLAY -u SDL_VIDEODRIVER -u XDG_DATA_HOME HOME='" +
                              dir.string() + "'");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("no display"), std::string::npos) << r.output;
    const fs::path demo = fs::weakly_canonical(dir / "tilefall-demo");
    EXPECT_NE(r.output.find("pictures go to " + demo.string() + "/"), std::string::npos) << r.output;
    const std::vector<std::string> shots = {"1-daily-reward", "2-menu", "3-new-game", "4-after-a-move",
                                            "5-stage-failed", "6-result"};
    std::set<std::string> distinct;
    for (const std::string& shot : shots) {
        const fs::path file = demo / (shot + ".png");
        EXPECT_GT(readPicture(file).distinctColours, 2) << file;
        distinct.insert(e2e::readWholeFile(file));
    }
    EXPECT_EQ(distinct.size(), shots.size()) << "two demo pictures are the same";
    // Its store is its own; the player's (under HOME) is never created or overwritten.
    EXPECT_TRUE(fs::exists(demo / "data/UserDefault.sqlite"));
    std::error_code ec;
    for (const auto& entry : fs::recursive_directory_iterator(dir / ".local", ec))
        EXPECT_NE(entry.path().filename(), "UserDefault.sqlite") << entry.path();
    EXPECT_EQ(r.output.find("此函数"), std::string::npos) << "host chatter on the default console:\n" << r.output;
    EXPECT_EQ(r.output.find("onTouchEnded is go"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("Error::GameProps"), std::string::npos) << r.output;
}

TEST_F(RunnerE2E, ShortWindowRunUnderAVirtualDisplay) {
    if (std::system("command -v xvfb-run > /dev/null 2>&1") != 0) GTEST_SKIP() << "xvfb-run is not installed";
    // The X and D-Bus client libraries keep a few allocations until exit; they are not ours to free.
    RunResult r = run("--size 270x480 --frames 20 --screenshot window.png",
                      "xvfb-run -a -s '-screen 0 800x600x24' env ASAN_OPTIONS=detect_leaks=0");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    Picture p = readPicture(dir / "window.png");
    EXPECT_EQ(p.width, 270) << r.output;
    EXPECT_NE(r.output.find("runner: background"), std::string::npos) << "closing saves first\n" << r.output;
    EXPECT_EQ(p.height, 480);
}

}  // namespace

namespace {

// The phone's exit dialog is a quit confirmation on the desktop: staying re-arms the menu's back key.
TEST_F(RunnerE2E, BackOnTheMenuAsksBeforeQuittingAndStayingKeepsTheGame) {
    // The first back closes the daily reward a fresh player finds over the menu; the second asks.
    writeFile("exit.txt",
              "at 1 key back\n"
              "at 1.2 key back\n"
              "at 1.5 screenshot shots/confirm.png\n"
              "at 2 tap 460 533\n"
              "at 2.5 screenshot shots/stayed.png\n");
    RunResult r = run("--verbose --headless --seed 3 --lang en --data data --script exit.txt");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("exitGame此函数存在"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("closeGameEndFrame start"), std::string::npos) << r.output;
    EXPECT_NE(e2e::readWholeFile(dir / "shots/confirm.png"), e2e::readWholeFile(dir / "shots/stayed.png"));
}

// The greedy player ends the run by itself once its stages are over, and the game it leaves can be
// continued.
TEST_F(RunnerE2E, AutoplayPlaysItsStagesAndQuits) {
    RunResult r = run("--headless --offline --size 90x160 --seed 4 --data data --autoplay 2");
    ASSERT_EQ(r.exitCode, 0) << r.output;
    EXPECT_NE(r.output.find("autoplay: stage 2 of 2 ended"), std::string::npos) << r.output;
    EXPECT_EQ(r.output.find("autoplay: stage 3"), std::string::npos) << r.output;
    EXPECT_NE(r.output.find("runner: background"), std::string::npos) << "ends like closing the window";
}

}  // namespace

namespace {

// A headless run told to stop by SIGTERM ends after the frame in progress and saves like a window run.
TEST_F(RunnerE2E, TerminateSignalEndsAHeadlessRunWithTheBackgroundSave) {
    fs::path out = dir / "output.txt";
    pid_t pid = fork();
    ASSERT_GE(pid, 0);
    if (pid == 0) {
        if (!freopen(out.c_str(), "w", stdout) || !freopen(out.c_str(), "a", stderr)) _exit(126);
        if (chdir(dir.c_str()) != 0) _exit(126);
        execl(TILEFALL_RUNNER, TILEFALL_RUNNER, "--headless", "--start", "--seed", "5", "--data", "data",
              "--frames", "100000000", static_cast<char*>(nullptr));
        _exit(127);
    }
    // Wait for the first frames, then ask it to stop; it has at most 60 s to do so.
    auto contains = [&](const char* text) { return e2e::readWholeFile(out).find(text) != std::string::npos; };
    for (int i = 0; i < 300 && !contains("runner:"); ++i) usleep(20000);
    usleep(300000);
    ASSERT_EQ(kill(pid, SIGTERM), 0);
    int status = 0;
    pid_t done = 0;
    for (int i = 0; i < 600 && done == 0; ++i) {
        done = waitpid(pid, &status, WNOHANG);
        if (done == 0) usleep(100000);
    }
    if (done == 0) {
        kill(pid, SIGKILL);
        waitpid(pid, &status, 0);
        FAIL() << "the runner did not stop on SIGTERM\n" << e2e::readWholeFile(out);
    }
    ASSERT_TRUE(WIFEXITED(status)) << "ended by signal " << WTERMSIG(status) << "\n"
                                   << e2e::readWholeFile(out);
    EXPECT_EQ(WEXITSTATUS(status), 0) << e2e::readWholeFile(out);
    std::string log = e2e::readWholeFile(out);
    size_t terminated = log.find("runner: terminated at frame");
    ASSERT_NE(terminated, std::string::npos) << log;
    EXPECT_NE(log.find("runner: background", terminated), std::string::npos) << log;
}

}  // namespace
