// Cost of the move check that runs after every turn, on a full board.
#include <benchmark/benchmark.h>

#include <string>
#include <vector>

#include "board/ChessNode.h"
#include "board/CoreData.h"
#include "board/CoreDataHost.h"
#include "engine/base/AutoreleasePool.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"

namespace {

class BenchBoard : public CoreDataHost {
public:
    BenchBoard() {
        for (int i = 0; i < board::kCellCount; ++i) {
            cells_.emplace_back(ChessNode::create());
            cells_.back()->setPoint(i % board::kBoardColumns, i / board::kBoardColumns);
        }
        outside_ = ChessNode::create();
        outside_->setPoint(board::kOutsideCoordinate, board::kOutsideCoordinate);
        outside_->setnColor(board::kOutsideColor);
        // No director drains the release pool here; the RefPtrs are the only owners.
        engine::AutoreleasePool::current().clear();
    }
    void fill(bool oneColor) {
        engine::Random::seed(2024);
        for (auto& cell : cells_) cell->setnColor(oneColor ? 1 : CoreData::randomColor());
    }

    ChessNode* getObject(int x, int y) override {
        if (x < 0 || x >= board::kBoardColumns || y < 0 || y >= board::kBoardRows) return outside_.get();
        return cells_[static_cast<size_t>(board::cellIndex(x, y))].get();
    }
    void pushImageVector(ChessNode* cell) override { images_.push_back(cell); }
    void setCleanTipArray(const std::vector<ChessNode*>& cells) override { cleanTip_ = cells; }
    void showSelectMarker(ChessNode*) override {}
    void playEffect(const std::string&) override {}
    int getCurrentStage() override { return 1; }
    void createTutorialController(int) override {}

private:
    std::vector<engine::RefPtr<ChessNode>> cells_;
    engine::RefPtr<ChessNode> outside_;
    std::vector<ChessNode*> images_, cleanTip_;
};

// arg 0: a freshly dealt random board; arg 1: one colour everywhere, the worst case (every examined
// cell floods all 100 cells four times).
void BM_OverCheckFullBoard(benchmark::State& state) {
    BenchBoard host;
    host.fill(state.range(0) == 1);
    CoreData rules(host);
    for (auto _ : state) benchmark::DoNotOptimize(rules.overCheck());
}
BENCHMARK(BM_OverCheckFullBoard)
    ->Arg(0)
    ->Arg(1)
    ->Unit(benchmark::kMicrosecond)
    ->Repetitions(9)
    ->ReportAggregatesOnly(true);

}  // namespace
