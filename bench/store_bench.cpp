// Cost of one durable key-value store write (committed and synced before it returns), as the game
// pays it on every coin change. Aim: under 1 ms. Run with the release preset; the median is printed.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <filesystem>
#include <string>

#include "engine/storage/UserDefault.h"

namespace {

std::filesystem::path benchDir() {
    auto dir =
        std::filesystem::temp_directory_path() / ("tilefall-store-bench-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    return dir;
}

void BM_StoreWriteInteger(benchmark::State& state) {
    auto dir = benchDir();
    engine::UserDefault* store = engine::UserDefault::openAt((dir / engine::UserDefault::kFileName).string());
    int value = 0;
    for (auto _ : state) store->setIntegerForKey("coinsnum", ++value);
    engine::UserDefault::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWriteInteger)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

// The saved board: a 300-character string written at every save.
void BM_StoreWriteBoardString(benchmark::State& state) {
    auto dir = benchDir();
    engine::UserDefault* store = engine::UserDefault::openAt((dir / engine::UserDefault::kFileName).string());
    std::string board;
    for (int i = 0; i < 100; ++i) board += std::to_string(i % 6) + ",";
    int n = 0;
    for (auto _ : state) {
        board[0] = static_cast<char>('0' + (++n % 6));
        store->setStringForKey("chessdata", board);
    }
    engine::UserDefault::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreWriteBoardString)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

void BM_StoreReadBool(benchmark::State& state) {
    auto dir = benchDir();
    engine::UserDefault* store = engine::UserDefault::openAt((dir / engine::UserDefault::kFileName).string());
    store->setBoolForKey("soundswitch", true);
    for (auto _ : state) benchmark::DoNotOptimize(store->getBoolForKey("soundswitch"));
    engine::UserDefault::reset();
    std::filesystem::remove_all(dir);
}
BENCHMARK(BM_StoreReadBool)
    ->Unit(benchmark::kMicrosecond)
    ->UseRealTime()
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
