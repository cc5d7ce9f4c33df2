/*
 * Plays the game by itself: an update scheduled each frame looks at the board, picks a cell of a
 * largest group and pushes a touch into the input queue, then lifts it on the following update.
 * Stages are counted in two places, by a wrapper around the openFail hook for failures and by
 * watching the stage number for passes. The scheduler and the hook both hold the player's raw
 * address, so stop() has to run before the player is released.
 */
#include "play/Autoplay.h"

#include <random>
#include <utility>
#include <vector>

#include "APLib/Layout.h"
#include "DataManager/StoredKeys.h"
#include "board/ChessCore.h"
#include "board/GridPoint.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/events/InputQueue.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/storage/UserDefault.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"

using namespace engine;

namespace autoplay {
namespace {

// The highest lesson step; a store at it shows no lesson.
constexpr int kLessonsDone = 5;
// Seconds a failed stage's dialog stays before the next game starts.
constexpr float kNewGameAfterFail = 1.0f;

class Player : public Ref {
  public:
    Player(int stages, uint64_t seed) : stages_(stages), rng_(seed) {}

    void start() {
        // Lessons would hold the board until a touch elsewhere.
        UserDefault* store = UserDefault::getInstance();
        // Only ever raises the stored step, so a store already at or past 5 is left alone.
        if (store->getIntegerForKey(keys::kTutorialStage, 0) < kLessonsDone)
            store->setIntegerForKey(keys::kTutorialStage, kLessonsDone);
        PlayHooks& hooks = PlayHooks::get();
        // The earlier hook is kept so the wrapper can still open the real dialog and stop() can
        // put it back.
        openFail_ = hooks.openFail;
        hooks.openFail = [this](Node* board, int z) {
            if (openFail_) openFail_(board, z);
            stageEnded();
            // Only sets a time; update() replaces the scene later, not from inside the hook while
            // the board is still handling the failure.
            newGameAt_ = elapsed_ + kNewGameAfterFail;
        };
        Director::getInstance()->getScheduler()->scheduleUpdate(
            this, [this](float dt) { update(dt); }, false);
    }

    void stop() {
        Director::getInstance()->getScheduler()->unscheduleUpdate(this);
        PlayHooks::get().openFail = openFail_;
    }

    int ended() const { return ended_; }

  private:
    void stageEnded() {
        ++ended_;
        logRunner("autoplay: stage %d of %d ended", ended_, stages_);
        if (ended_ >= stages_) DesktopLoop::requestQuit();
    }

    void update(float dt) {
        elapsed_ += dt;
        InputQueue* queue = Director::getInstance()->getInputQueue();
        // Comes before every other check, so a finger that is down is lifted even when the last
        // stage has just ended or the board is locked. The return gives the release an update of
        // its own.
        if (fingerDown_) {
            queue->pushTouchEnded(0, lastPixel_);
            fingerDown_ = false;
            return;
        }
        // The quit is only a request, so updates may still arrive after it; no new touch or game
        // is started then.
        if (ended_ >= stages_) return;
        // A negative time means no new game is due. It is cleared before the scene changes so the
        // change happens once.
        if (newGameAt_ >= 0 && elapsed_ >= newGameAt_) {
            newGameAt_ = -1;
            Director::getInstance()->replaceScene(ChessBoard::createScene(ChessBoard::kNewGame));
            return;
        }
        ChessBoard* board = ChessBoard::getInstance();
        ChessCore* core = ChessCore::getInstance();
        // Either can be missing while no play scene is up; the next update tries again.
        if (!board || !core) return;
        if (board->getCurrentStage() != stage_) {
            // A passed stage hands over to the next one.
            if (stage_ != 0 && board->getCurrentStage() == stage_ + 1) stageEnded();
            stage_ = board->getCurrentStage();
        }
        // The pending new game is checked too, so the board is not tapped while the failure dialog
        // is showing.
        if (!board->isBoardTouchEnabled() || newGameAt_ >= 0) return;
        GridPoint p;
        const auto& selected = core->getImageList();
        if (!selected.empty() && selected.front()->getbSelect()) {
            // Two-tap mode: the highlighted group is removed by tapping it again.
            p = selected.front()->getPoint();
        } else {
            std::vector<GridPoint> best = largestGroups(*core);
            if (best.empty()) return;
            p = best[std::uniform_int_distribution<size_t>(0, best.size() - 1)(rng_)];
        }
        // Aims at the middle of the cell: column 2 gives 2.5 cell widths from the board's left
        // edge.
        const Vec2 design = {static_cast<float>(ipadAdaptation) + (p.x + 0.5f) * ChessBoard::kCellSize,
                             (p.y + 0.5f) * ChessBoard::kCellSize + ChessBoard::kBoardBottom};
        lastPixel_ = Director::getInstance()->convertDesignToFrame(design);
        queue->pushTouchBegan(0, lastPixel_);
        fingerDown_ = true;
    }

    // One cell of each group of the largest size (at least 2).
    static std::vector<GridPoint> largestGroups(ChessCore& core) {
        bool seen[10][10] = {};
        std::vector<GridPoint> best;
        // Starting at 1 keeps single tiles out; with no group of two or more the result is empty
        // and the caller waits.
        size_t bestSize = 1;
        for (int x = 0; x < 10; ++x) {
            for (int y = 0; y < 10; ++y) {
                const int colour = core.getObject(x, y)->getnColor();
                // A colour of 0 or below is not a tile to match, so it neither starts a group nor
                // joins one.
                if (seen[x][y] || colour <= 0) continue;
                size_t size = 0;
                std::vector<std::pair<int, int>> todo{{x, y}};
                seen[x][y] = true;
                // Flood fill over the four neighbours. Cells are marked when pushed, not when
                // popped, so none enters the list twice and size stays exact.
                while (!todo.empty()) {
                    auto [cx, cy] = todo.back();
                    todo.pop_back();
                    ++size;
                    const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
                    for (int k = 0; k < 4; ++k) {
                        const int nx = cx + dx[k], ny = cy + dy[k];
                        if (nx < 0 || nx > 9 || ny < 0 || ny > 9 || seen[nx][ny]) continue;
                        if (core.getObject(nx, ny)->getnColor() != colour) continue;
                        seen[nx][ny] = true;
                        todo.push_back({nx, ny});
                    }
                }
                // A larger group discards the earlier candidates. Sizes 2, 3, 3 found in that
                // order leave two cells, one for each group of 3.
                if (size > bestSize) {
                    bestSize = size;
                    best.clear();
                }
                if (size == bestSize && size >= 2) best.push_back({x, y});
            }
        }
        return best;
    }

    int stages_;
    std::mt19937_64 rng_;
    int ended_ = 0;
    int stage_ = 0;
    float elapsed_ = 0;
    float newGameAt_ = -1;
    bool fingerDown_ = false;
    Vec2 lastPixel_;
    std::function<void(Node*, int)> openFail_;
};

RefPtr<Player>& player() {
    static RefPtr<Player> p;
    return p;
}

}  // namespace

void install(int stages, uint64_t seed) {
    // Stops any earlier player first; otherwise its wrapper would be saved as the original hook
    // and called after its player was gone.
    uninstall();
    player() = RefPtr<Player>(new Player(stages, seed));
    player()->release();  // the RefPtr holds the only reference
    player()->start();
}

void uninstall() {
    // Takes the player out of the scheduler and the hook while it still exists; dropping the
    // reference first would leave both with a dangling address.
    if (player()) player()->stop();
    player() = nullptr;
}

// The count lives in the player, so it reads 0 again after uninstall().
int stagesEnded() { return player() ? player()->ended() : 0; }

}  // namespace autoplay
