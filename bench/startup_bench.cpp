// Start-up cost: from launch to the first drawn frame of the main menu, headless, on a first start
// (empty store). Two views of it:
//  - ProcessStartToMenu runs the real program (`tilefall --headless`) for the frames up to the menu's
//    first frame and times it to the line the runner writes after that frame, so process start, SDL,
//    assets, fonts and the store are all included; the whole run with its save and exit is reported
//    beside it (whole_run_ms);
//  - LaunchToMenuInProcess repeats the launch inside one process with every cache emptied first, which
//    isolates the game's own work from process and library start.
//  - ProcessStartToMenuServer{Unreachable,Hangs} are the first with every online service pointed at
//    a closed loopback port, or at one that accepts and never answers: requests must not slow the
//    start (aim: within 10 % of ProcessStartToMenu).
// Headless frames do not wait for the clock, so the loading screen's 0.2 s of game time costs only the
// frames' work. Aim: under 150 ms beyond those 0.2 s. The median is printed.
#include <benchmark/benchmark.h>
#include <netinet/in.h>
#include <poll.h>
#include <sys/resource.h>
#include <sys/socket.h>
#include <sys/wait.h>
#include <unistd.h>

#include <atomic>
#include <chrono>
#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <string>
#include <thread>
#include <vector>

#include "AppDelegate.h"
#include "DataManager/DataController.h"
#include "engine/base/Log.h"
#include "engine/label/FontLibrary.h"
#include "engine/render/SdlRenderer.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "screens/GameMenu.h"

namespace fs = std::filesystem;

namespace {

constexpr int kWidth = 640, kHeight = 1136;
// 0.2 s at 60 frames a second, and the frame that draws the menu.
constexpr int kFramesToMenu = 13;

// The build folder this benchmark belongs to.
fs::path buildDir() {
    std::error_code ec;
    return fs::read_symlink("/proc/self/exe", ec).parent_path().parent_path();
}

fs::path runnerPath() { return buildDir() / "app" / "desktop" / "tilefall"; }

fs::path freshDataDir(const char* name) {
    fs::path dir =
        fs::temp_directory_path() / (std::string("tilefall-bench-") + name + "-" + std::to_string(getpid()));
    fs::remove_all(dir);
    fs::create_directories(dir);
    return dir;
}

// A TCP socket on 127.0.0.1 with a port of the system's choosing; -1 when none is available.
int loopbackSocket(int& port) {
    int fd = socket(AF_INET, SOCK_STREAM, 0);
    sockaddr_in addr{};
    addr.sin_family = AF_INET;
    addr.sin_addr.s_addr = htonl(INADDR_LOOPBACK);
    socklen_t len = sizeof addr;
    if (fd < 0 || bind(fd, reinterpret_cast<sockaddr*>(&addr), sizeof addr) != 0 ||
        getsockname(fd, reinterpret_cast<sockaddr*>(&addr), &len) != 0) {
        if (fd >= 0) close(fd);
        return -1;
    }
    port = ntohs(addr.sin_port);
    return fd;
}

// Accepts connections and never answers them, until destroyed.
class HangingServer {
public:
    HangingServer() {
        fd_ = loopbackSocket(port_);
        if (fd_ < 0 || listen(fd_, 64) != 0) return;
        thread_ = std::thread([this] {
            while (!stop_) {
                pollfd p{fd_, POLLIN, 0};
                if (poll(&p, 1, 50) > 0) {
                    int c = accept(fd_, nullptr, nullptr);
                    if (c >= 0) held_.push_back(c);
                }
            }
        });
    }
    ~HangingServer() {
        stop_ = true;
        if (thread_.joinable()) thread_.join();
        for (int c : held_) close(c);
        if (fd_ >= 0) close(fd_);
    }
    int port() const { return port_; }

private:
    int fd_ = -1, port_ = 0;
    std::atomic<bool> stop_{false};
    std::vector<int> held_;
    std::thread thread_;
};

// The line the runner writes right after its last frame, before it saves and exits.
constexpr const char* kAfterLastFrame = "runner: background";

double msSince(std::chrono::steady_clock::time_point t0) {
    return std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count();
}

// Each iteration's time is the start to the line after the menu's first frame; the whole run with
// the save and the exit is the counter whole_run_ms.
void runToMenu(benchmark::State& state, const char* name, const std::string& extraArgs) {
    const fs::path runner = runnerPath();
    if (!fs::exists(runner)) {
        state.SkipWithError("the runner is not built next to the benchmarks");
        return;
    }
    const fs::path data = freshDataDir(name);
    rusage before{};
    getrusage(RUSAGE_CHILDREN, &before);
    const std::string cmd = "SDL_AUDIODRIVER=dummy exec '" + runner.string() + "' --headless --frames " +
                            std::to_string(kFramesToMenu) + " --data '" + data.string() + "' --lang en " +
                            extraArgs + " 2>&1";
    double wholeMs = 0;
    for (auto _ : state) {
        fs::remove_all(data);
        fs::create_directories(data);
        const auto t0 = std::chrono::steady_clock::now();
        FILE* out = popen(cmd.c_str(), "r");
        if (!out) {
            state.SkipWithError("cannot start the runner");
            break;
        }
        double toMenu = -1;
        char line[1024];
        while (std::fgets(line, sizeof line, out)) {
            if (toMenu < 0 && std::strstr(line, kAfterLastFrame)) toMenu = msSince(t0);
        }
        const int status = pclose(out);
        wholeMs += msSince(t0);
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0 || toMenu < 0) {
            state.SkipWithError("the runner failed or did not reach the menu");
            break;
        }
        state.SetIterationTime(toMenu / 1e3);
    }
    state.counters["whole_run_ms"] = benchmark::Counter(wholeMs, benchmark::Counter::kAvgIterations);
    // The runners' own processor time: steadier than wall time on a busy machine.
    rusage after{};
    getrusage(RUSAGE_CHILDREN, &after);
    auto ms = [](const timeval& t) { return t.tv_sec * 1e3 + t.tv_usec / 1e3; };
    double cpu = ms(after.ru_utime) + ms(after.ru_stime) - ms(before.ru_utime) - ms(before.ru_stime);
    state.counters["runner_cpu_ms"] = benchmark::Counter(cpu, benchmark::Counter::kAvgIterations);
    fs::remove_all(data);
}

void ProcessStartToMenu(benchmark::State& state) { runToMenu(state, "process", ""); }
BENCHMARK(ProcessStartToMenu)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void ProcessStartToMenuServerUnreachable(benchmark::State& state) {
    int port = 0;
    int fd = loopbackSocket(port);  // bound, never listening: connections are refused
    runToMenu(state, "unreachable", "--server http://127.0.0.1:" + std::to_string(port));
    if (fd >= 0) close(fd);
}
BENCHMARK(ProcessStartToMenuServerUnreachable)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void ProcessStartToMenuServerHangs(benchmark::State& state) {
    HangingServer server;
    runToMenu(state, "hanging", "--server http://127.0.0.1:" + std::to_string(server.port()));
}
BENCHMARK(ProcessStartToMenuServerHangs)
    ->UseManualTime()
    ->Unit(benchmark::kMillisecond)
    ->Repetitions(7)
    ->ReportAggregatesOnly(true);

void LaunchToMenuInProcess(benchmark::State& state) {
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    engine::setLogToStderr(false);
    const fs::path data = freshDataDir("inprocess");
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths(
        {(buildDir() / "assets").string() + "/", std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    files->setWritablePath(data.string() + "/");
    auto renderer = engine::SdlRenderer::createHeadless(kWidth, kHeight);
    bool sawMenu = true;
    for (auto _ : state) {
        state.PauseTiming();
        engine::Director::reset();
        DataController::destroyInstance();
        engine::UserDefault::reset();
        fs::remove(data / engine::UserDefault::kFileName);
        engine::UserDefault::openAt((data / engine::UserDefault::kFileName).string());
        engine::TextureCache::reset();
        engine::SpriteFrameCache::reset();
        engine::FontLibrary::reset();
        state.ResumeTiming();

        engine::Director* director = engine::Director::getInstance();
        director->setFrameSize({kWidth, kHeight});
        AppDelegate app;
        app.applicationDidFinishLaunching();
        for (int i = 0; i < kFramesToMenu; ++i) {
            director->tick(1.0f / 60);
            renderer->setDesignToFrame(director->getDesignToFrameTransform());
            renderer->beginFrame(engine::Color4B(0, 0, 0, 255));
            director->drawScene(*renderer);
            renderer->endFrame();
        }
        sawMenu = sawMenu && GameMenu::getInstance() != nullptr;
    }
    if (!sawMenu) state.SkipWithError("the menu was not drawn in time");
    engine::Director::reset();
    DataController::destroyInstance();
    engine::UserDefault::reset();
    fs::remove_all(data);
}
BENCHMARK(LaunchToMenuInProcess)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

}  // namespace
