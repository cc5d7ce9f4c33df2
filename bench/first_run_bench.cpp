// What the store costs a start: the first-run block on an empty store (a first start) against the
// same step on a store it has already filled (every later start), then the save of a settled turn.
// Aim: the first start within 50 ms of a later one. Run with the release preset.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "DataManager/DataController.h"
#include "DataManager/FirstRun.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"

namespace fs = std::filesystem;
using engine::UserDefault;

namespace {

fs::path benchDir(const char* name) {
    fs::path dir =
        fs::temp_directory_path() / ("tilefall-firstrun-bench-" + std::to_string(::getpid()) + name);
    fs::remove_all(dir);
    fs::create_directories(dir);
    engine::FileUtils::getInstance()->setWritablePath(dir.string() + "/");
    return dir;
}

void openStore(const fs::path& dir) {
    DataController::destroyInstance();
    UserDefault::openAt((dir / UserDefault::kFileName).string());
}

void BM_FirstRunOnEmptyStore(benchmark::State& state) {
    engine::setLogToStderr(false);
    const fs::path dir = benchDir("empty");
    for (auto _ : state) {
        state.PauseTiming();
        UserDefault::reset();
        fs::remove_all(dir);
        fs::create_directories(dir);
        state.ResumeTiming();
        openStore(dir);
        firstrun::initData();
    }
    UserDefault::reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_FirstRunOnEmptyStore)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

void BM_FirstRunOnFilledStore(benchmark::State& state) {
    engine::setLogToStderr(false);
    const fs::path dir = benchDir("filled");
    openStore(dir);
    firstrun::initData();
    for (auto _ : state) {
        state.PauseTiming();
        UserDefault::reset();
        state.ResumeTiming();
        openStore(dir);
        firstrun::initData();
    }
    UserDefault::reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_FirstRunOnFilledStore)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

// The save after every settled turn: the record and the game in one commit.
void BM_SettledTurnSave(benchmark::State& state) {
    engine::setLogToStderr(false);
    const fs::path dir = benchDir("turn");
    openStore(dir);
    firstrun::initData();
    DataController* record = DataController::getInstance();
    std::string board;
    for (int i = 0; i < 100; ++i) board += std::to_string(i % 6) + ",";
    int n = 0;
    record->setGameSaver([&] {
        UserDefault* store = UserDefault::getInstance();
        board[0] = static_cast<char>('0' + (++n % 6));
        store->setStringForKey("chessdata", board);
        store->setIntegerForKey("guan", 3);
        store->setIntegerForKey("Score", n);
        store->setIntegerForKey("lastScore", 4000);
    });
    for (auto _ : state) record->saveData();
    record->setGameSaver(nullptr);
    DataController::destroyInstance();
    UserDefault::reset();
    fs::remove_all(dir);
}
BENCHMARK(BM_SettledTurnSave)
    ->Unit(benchmark::kMillisecond)
    ->UseRealTime()
    ->Repetitions(5)
    ->ReportAggregatesOnly(true);

}  // namespace
