// Cost of one localized text lookup, as a screen makes dozens of them while it is built.
#include <benchmark/benchmark.h>

#include <string>

#include "APLib/GameBase.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace {

void BM_TextLookup(benchmark::State& state) {
    engine::setLogToStderr(false);
    engine::FileUtils::getInstance()->setSearchPaths({std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    for (auto _ : state) benchmark::DoNotOptimize(GameBase::getCString("newgame"));
}
BENCHMARK(BM_TextLookup)->Unit(benchmark::kMicrosecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
