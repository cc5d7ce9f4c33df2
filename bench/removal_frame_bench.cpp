// Cost of one frame while a whole board of one colour is removed: the 100 delayed removal sequences,
// the bursts and flying scores they start, and the headless render of the play scene, per frame of
// the 4.86 s removal at a fixed 1/60 s step, in the default headless frame of 640x1136. The median
// and the worst frame are printed.
#include <SDL.h>
#include <benchmark/benchmark.h>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <filesystem>
#include <vector>

#include "DataManager/DataController.h"
#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"

using namespace engine;

namespace {

constexpr float kStep = 1.0f / 60;

void BM_FullBoardRemovalFrame(benchmark::State& state) {
    setLogSink([](const std::string&) {});
    const auto dir = std::filesystem::temp_directory_path() / "tilefall-removal-bench";
    std::filesystem::create_directories(dir);
    FileUtils::getInstance()->setSearchPaths(
        {std::string(TILEFALL_BINARY_DIR) + "/assets/", std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    UserDefault::openAt((dir / UserDefault::kFileName).string());
    Random::seed(1);

    Director::reset();
    Director* director = Director::getInstance();
    director->setFrameSize({640, 1136});
    director->setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
    director->setAnimationInterval(kStep);
    auto renderer = SdlRenderer::createHeadless(640, 1136);
    Scene* scene = Scene::create();
    ChessBoard* board = ChessBoard::create();
    scene->addChild(board);
    director->runWithScene(scene);
    board->setCurrentStage(60);
    board->setCurrentStage();
    ChessCore* core = ChessCore::getInstance();

    auto startRemoval = [&] {
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) core->getObject(x, y)->createChess(1, {x, y});
        }
        core->unLock();
        core->touchPoint({0, 0});
    };

    // Wall time per frame, and the thread's CPU time, which a busy machine's preemption does not
    // inflate.
    std::vector<double> ms, cpuMs;
    auto threadCpuMs = [] {
        timespec ts{};
        clock_gettime(CLOCK_THREAD_CPUTIME_ID, &ts);
        return double(ts.tv_sec) * 1e3 + double(ts.tv_nsec) / 1e6;
    };
    startRemoval();
    for (auto _ : state) {
        const double c0 = threadCpuMs();
        const auto t0 = std::chrono::steady_clock::now();
        director->tick(kStep);
        renderer->beginFrame({0, 0, 0, 255});
        director->drawScene(*renderer);
        renderer->endFrame();
        ms.push_back(
            std::chrono::duration<double, std::milli>(std::chrono::steady_clock::now() - t0).count());
        cpuMs.push_back(threadCpuMs() - c0);
        if (core->getTileBatch()->getChildren().empty()) {
            state.PauseTiming();
            // Let the stage end play out, then lay the next full board.
            for (int f = 0; f < 600 && !board->isBoardTouchEnabled(); ++f) director->tick(kStep);
            core->exitGameStep();
            director->tick(kStep);
            startRemoval();
            state.ResumeTiming();
        }
    }
    std::sort(ms.begin(), ms.end());
    std::sort(cpuMs.begin(), cpuMs.end());
    const double median = ms.empty() ? 0 : ms[ms.size() / 2];
    state.counters["median_ms"] = median;
    state.counters["worst_ms"] = ms.empty() ? 0 : ms.back();
    state.counters["worst_cpu_ms"] = cpuMs.empty() ? 0 : cpuMs.back();
    std::printf(
        "full-board removal frame: median %.2f ms, worst %.2f ms over %zu frames; worst in CPU time %.2f "
        "ms\n",
        median, ms.empty() ? 0 : ms.back(), ms.size(), cpuMs.empty() ? 0 : cpuMs.back());
    Director::reset();
    DataController::destroyInstance();
    UserDefault::reset();
    std::filesystem::remove_all(dir);
}

}  // namespace

BENCHMARK(BM_FullBoardRemovalFrame)->Unit(benchmark::kMillisecond)->UseRealTime()->MinTime(2.0);
