// One frame of the play scene while a full board of one colour is removed: the director's update
// (100 delayed tile sequences, bursts, flying scores) and a headless software render of the scene.
#include <benchmark/benchmark.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <memory>
#include <string>

#include "DataManager/DataController.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "play/ChessBoard.h"

namespace {

namespace fs = std::filesystem;
using namespace engine;

constexpr float kStep = 1.0f / 60;
// The removal of 100 tiles runs for about five seconds; frames are measured over its first four.
constexpr int kMeasuredFrames = 240;

class FullBoardRemoval {
public:
    FullBoardRemoval() {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        setLogToStderr(false);
        dir_ = fs::temp_directory_path() / ("tilefall-play-bench-" + std::to_string(::getpid()));
        fs::create_directories(dir_);
        // The derived assets (fonts) live in the build folder, next to this program's bench/ folder.
        const fs::path built = fs::canonical("/proc/self/exe").parent_path().parent_path() / "assets";
        FileUtils::getInstance()->setSearchPaths({built.string() + "/", std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
        UserDefault::openAt((dir_ / "store.sqlite").string());
        renderer_ = SdlRenderer::createHeadless(640, 960);
    }
    ~FullBoardRemoval() {
        Director::reset();
        DataController::destroyInstance();
        UserDefault::reset();
        fs::remove_all(dir_);
    }

    // A continued game whose board is all red, dealt and unlocked, then one tap on it.
    void start() {
        Director::reset();
        DataController::destroyInstance();
        Director* d = Director::getInstance();
        d->setFrameSize({640, 960});
        d->setDesignResolutionSize(640, 960, ResolutionPolicy::ShowAll);
        Random::seed(1);
        std::string board;
        for (int i = 0; i < 100; ++i) board += "1,";
        auto* store = UserDefault::getInstance();
        store->setStringForKey("chessdata", board);
        store->setIntegerForKey("guan", 1);
        DataController::getInstance()->setTouchMode(false);
        d->runWithScene(ChessBoard::createScene(ChessBoard::kContinue));
        for (int i = 0; i < 600 && !ChessBoard::getInstance()->isBoardTouchEnabled(); ++i) d->tick(kStep);
        d->getInputQueue()->pushTouchBegan(0, d->convertDesignToFrame({320, 400}));
        d->tick(kStep);
        d->getInputQueue()->pushTouchEnded(0, d->convertDesignToFrame({320, 400}));
        frames_ = 0;
    }

    void frame() {
        Director* d = Director::getInstance();
        d->tick(kStep);
        renderer_->setDesignToFrame(d->getDesignToFrameTransform());
        renderer_->beginFrame(Color4B(0, 0, 0, 255));
        d->drawScene(*renderer_);
        renderer_->endFrame();
        ++frames_;
    }
    bool spent() const { return frames_ >= kMeasuredFrames; }

private:
    fs::path dir_;
    std::unique_ptr<SdlRenderer> renderer_;
    int frames_ = 0;
};

void BM_FullBoardRemovalFrame(benchmark::State& state) {
    FullBoardRemoval removal;
    removal.start();
    for (auto _ : state) {
        if (removal.spent()) {
            state.PauseTiming();
            removal.start();
            state.ResumeTiming();
        }
        removal.frame();
    }
}
BENCHMARK(BM_FullBoardRemovalFrame)->Unit(benchmark::kMillisecond)->Repetitions(5)->ReportAggregatesOnly(true);

}  // namespace
