// Start-up cost: from launch to the first drawn frame of the main menu, headless, on a first start
// (empty store). Two views of it:
//  - ProcessStartToMenu runs the real program (`tilefall --headless`) for the frames up to the menu's
//    first frame, so process start, SDL, assets, fonts and the store are all included (and the exit);
//  - LaunchToMenuInProcess repeats the launch inside one process with every cache emptied first, which
//    isolates the game's own work from process and library start.
// Headless frames do not wait for the clock, so the loading screen's 0.2 s of game time costs only the
// frames' work. Aim: under 150 ms beyond those 0.2 s. The median is printed.
#include <benchmark/benchmark.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <string>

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

void ProcessStartToMenu(benchmark::State& state) {
    const fs::path runner = runnerPath();
    if (!fs::exists(runner)) {
        state.SkipWithError("the runner is not built next to the benchmarks");
        return;
    }
    const fs::path data = freshDataDir("process");
    const std::string cmd = "SDL_AUDIODRIVER=dummy '" + runner.string() + "' --headless --frames " +
                            std::to_string(kFramesToMenu) + " --data '" + data.string() +
                            "' --lang en > /dev/null 2>&1";
    for (auto _ : state) {
        state.PauseTiming();
        fs::remove_all(data);
        fs::create_directories(data);
        state.ResumeTiming();
        int status = std::system(cmd.c_str());
        if (!WIFEXITED(status) || WEXITSTATUS(status) != 0) {
            state.SkipWithError("the runner failed");
            break;
        }
    }
    fs::remove_all(data);
}
BENCHMARK(ProcessStartToMenu)->Unit(benchmark::kMillisecond)->Repetitions(7)->ReportAggregatesOnly(true);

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
