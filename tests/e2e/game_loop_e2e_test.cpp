// Plays one whole game through the real runner, headless, as a tester with a script would: the
// loading screen, the menu, a new game whose first stage is lost on purpose, the fail dialog, the
// result screen and the way back to the menu, with a picture of each.

#include <SDL.h>
#include <SDL_image.h>
#include <gtest/gtest.h>
#include <sys/wait.h>

#include <array>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <fstream>
#include <functional>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "engine/storage/UserDefault.h"
#include "support/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using e2e::RunResult;

// The default headless frame is 640 x 1136 pixels: a 640 x 1136 design with no side margin.
constexpr float kWidth = 640, kHeight = 1136;
constexpr double kFirstMove = 9.0;    // the first board is dealt, its lesson done, and takes touches
constexpr double kMoveSpacing = 2.0;  // one removal with its fall and shift fits in this
constexpr int kStageOneTarget = 1000;

// ---- A model of the board rules, to plan moves on the dealt board -----------------------------------
using Board = std::array<int, 100>;  // colour of (x, y) at y * 10 + x; 0 empty

int& at(Board& b, int x, int y) { return b[y * 10 + x]; }
int get(const Board& b, int x, int y) { return (x < 0 || x > 9 || y < 0 || y > 9) ? -1 : b[y * 10 + x]; }

std::vector<std::pair<int, int>> groupAt(const Board& b, int x0, int y0) {
    std::vector<std::pair<int, int>> group;
    int colour = get(b, x0, y0);
    if (colour <= 0) return group;
    std::array<bool, 100> seen{};
    std::vector<std::pair<int, int>> todo{{x0, y0}};
    seen[y0 * 10 + x0] = true;
    while (!todo.empty()) {
        auto [x, y] = todo.back();
        todo.pop_back();
        group.push_back({x, y});
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            int nx = x + dx, ny = y + dy;
            if (get(b, nx, ny) == colour && !seen[ny * 10 + nx]) {
                seen[ny * 10 + nx] = true;
                todo.push_back({nx, ny});
            }
        }
    }
    return group;
}

void collapse(Board& b) {
    for (int x = 0; x < 10; ++x) {
        int to = 0;
        for (int y = 0; y < 10; ++y) {
            if (int c = at(b, x, y)) {
                at(b, x, y) = 0;
                at(b, x, to++) = c;
            }
        }
    }
    int to = 0;
    for (int x = 0; x < 10; ++x) {
        if (at(b, x, 0) == 0) continue;
        for (int y = 0; y < 10; ++y) std::swap(at(b, to, y), at(b, x, y));
        ++to;
    }
}

struct Plan {
    std::vector<std::pair<int, int>> taps;  // grid points, one per removal
    int score = 0;                          // with the end-of-stage bonus
};

// Plays the board to its end, always taking the group `pick` prefers.
Plan play(Board b, const std::function<bool(size_t, size_t)>& prefer) {
    Plan plan;
    while (true) {
        std::optional<std::pair<int, int>> best;
        size_t bestSize = 0;
        for (int y = 0; y < 10; ++y) {
            for (int x = 0; x < 10; ++x) {
                size_t n = groupAt(b, x, y).size();
                if (n >= 2 && (!best || prefer(n, bestSize))) {
                    best = {x, y};
                    bestSize = n;
                }
            }
        }
        if (!best) break;
        for (auto [x, y] : groupAt(b, best->first, best->second)) at(b, x, y) = 0;
        plan.score += 5 * int(bestSize * bestSize);
        plan.taps.push_back(*best);
        collapse(b);
    }
    int left = 0;
    for (int c : b) left += c > 0;
    if (left <= 9) plan.score += 2000 - 20 * left * left;
    return plan;
}

// ---- Running the program ----------------------------------------------------------------------------
class GameLoopE2E : public ::testing::Test {
  protected:
    void SetUp() override {
        dir = e2e::freshTestFolder(TILEFALL_E2E_WORK_DIR, "GameLoop");
        fs::create_directories(dir / "shots");
    }

    // `env` goes before the program (e.g. "TILEFALL_ASSETS=... ").
    RunResult run(const std::string& script, int seed, const std::string& data,
                  const std::string& env = "") const {
        // The daily reward counts as claimed today, so its dialog does not cover the menu's buttons.
        fs::create_directories(data);
        withStore(data, [](engine::UserDefault& store) {
            store.setDoubleForKey("datetime", static_cast<double>(std::time(nullptr)));
        });
        std::ofstream(dir / "script.txt") << script;
        return e2e::runInFolder(dir, env + "'" + TILEFALL_RUNNER +
                                         "' --verbose --headless --lang en --seed " + std::to_string(seed) +
                                         " --data '" + data + "' --script script.txt");
    }

    // Reads keys of the store a run left behind.
    template <class F>
    void withStore(const std::string& data, F f) const {
        engine::UserDefault* store = engine::UserDefault::openAt(data + "/" + engine::UserDefault::kFileName);
        f(*store);
        engine::UserDefault::reset();
    }

    fs::path dir;
};

std::string tapAt(double t, float x, float y) {
    std::ostringstream s;
    s << "at " << t << " tap " << x << " " << y << "\n";
    return s.str();
}

// The screenshots up to and including the first board, and the lesson that comes with it.
std::string opening() {
    return "at 0.1 screenshot shots/1-loading.png\n"
           "at 1.0 screenshot shots/2-menu.png\n" +
           tapAt(1.5, 0.5f * kWidth, 0.45f * kHeight) +  // new game
           "at 6.5 screenshot shots/3-board.png\n" +
           // The first stage's lesson: open the pause dialog as it asks, then close it again.
           tapAt(6.6, 50, 0.87f * kHeight) + tapAt(7.6, 550, 789);
}

// Pixels that differ between two pictures of the same size (a sample of them).
int differingPixels(const fs::path& a, const fs::path& b) {
    SDL_Surface* la = IMG_Load(a.string().c_str());
    SDL_Surface* lb = IMG_Load(b.string().c_str());
    if (!la || !lb) {
        if (la) SDL_FreeSurface(la);
        if (lb) SDL_FreeSurface(lb);
        return -1;
    }
    SDL_Surface* sa = SDL_ConvertSurfaceFormat(la, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_Surface* sb = SDL_ConvertSurfaceFormat(lb, SDL_PIXELFORMAT_RGBA32, 0);
    SDL_FreeSurface(la);
    SDL_FreeSurface(lb);
    int differing = 0;
    if (sa->w == sb->w && sa->h == sb->h) {
        for (int y = 0; y < sa->h; y += 4) {
            auto* ra = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sa->pixels) + y * sa->pitch);
            auto* rb = reinterpret_cast<const Uint32*>(static_cast<const Uint8*>(sb->pixels) + y * sb->pitch);
            for (int x = 0; x < sa->w; x += 4) differing += ra[x] != rb[x];
        }
    } else {
        differing = -1;
    }
    SDL_FreeSurface(sa);
    SDL_FreeSurface(sb);
    return differing;
}

TEST_F(GameLoopE2E, LoseTheFirstStageSeeTheResultAndReturnToTheMenu) {
    // First run: deal the first board and leave, which saves it; plan a losing game on it.
    const std::vector<std::function<bool(size_t, size_t)>> strategies = {
        [](size_t n, size_t best) { return n < best; },  // always the smallest group
        [](size_t n, size_t best) { return n > best; },
    };
    std::optional<Plan> plan;
    int seed = 0;
    for (int s = 1; s <= 8 && !plan; ++s) {
        const std::string data = (dir / ("plan-" + std::to_string(s))).string();
        RunResult r = run(opening() + "at 8.5 quit\n", s, data);
        ASSERT_EQ(r.exitCode, 0) << r.output;
        std::string saved;
        withStore(data, [&](engine::UserDefault& store) { saved = store.getStringForKey("chessdata"); });
        Board board{};
        std::stringstream cells(saved);
        std::string cell;
        for (int i = 0; i < 100 && std::getline(cells, cell, ','); ++i) board[i] = std::stoi(cell);
        ASSERT_EQ(std::count(saved.begin(), saved.end(), ','), 100) << "the dealt board was saved: " << saved;
        for (const auto& prefer : strategies) {
            Plan p = play(board, prefer);
            if (p.score < kStageOneTarget && !p.taps.empty()) {
                plan = p;
                seed = s;
                break;
            }
        }
    }
    ASSERT_TRUE(plan) << "no seed gave a board that can be lost";

    // Second run, same seed: the same board, played to its end in two-tap mode.
    std::string script = opening();
    double t = kFirstMove;
    for (auto [x, y] : plan->taps) {
        float px = (x + 0.5f) * 64, py = (y + 0.5f) * 64 + 100;
        script += tapAt(t, px, py) + tapAt(t + 0.3, px, py);
        t += kMoveSpacing;
    }
    const double failShown = t + 5;
    script += "at " + std::to_string(failShown) + " screenshot shots/4-fail.png\n";
    script += tapAt(failShown + 0.5, 0.9f * kWidth, 0.63f * kHeight);  // leave
    const double resultShown = failShown + 7;
    script += "at " + std::to_string(resultShown) + " screenshot shots/5-result.png\n";
    script += tapAt(resultShown + 0.2, 0.5f * kWidth, 0.15f * kHeight);  // to the menu
    script += "at " + std::to_string(resultShown + 2) + " screenshot shots/6-menu.png\n";
    script += "at " + std::to_string(resultShown + 2.1) + " quit\n";

    const std::string data = (dir / "game").string();
    RunResult r = run(script, seed, data);
    ASSERT_EQ(r.exitCode, 0) << r.output;

    withStore(data, [&](engine::UserDefault& store) {
        EXPECT_EQ(store.getIntegerForKey("totalplaynum", 0), 1);
        EXPECT_FALSE(store.getBoolForKey("isEnable", true)) << "a lost game cannot be continued";
        EXPECT_EQ(store.getIntegerForKey("lastScore", -1), 0);
        EXPECT_EQ(store.getIntegerForKey("highScore", 0), plan->score) << "the game ended as planned";
        EXPECT_EQ(store.getIntegerForKey("newscore", -1), 0) << "the menu it returned to has been built";
    });

    const std::vector<std::string> shots = {"1-loading", "2-menu", "3-board", "4-fail", "5-result", "6-menu"};
    for (size_t i = 1; i < shots.size(); ++i) {
        SCOPED_TRACE(shots[i]);
        fs::path before = dir / "shots" / (shots[i - 1] + ".png"), now = dir / "shots" / (shots[i] + ".png");
        ASSERT_TRUE(fs::exists(now)) << r.output;
        EXPECT_GT(differingPixels(before, now), 500) << "each picture shows a new screen";
    }

    // The same game with every asset read from the packed archive alone, as on a phone: the same
    // pictures to the byte.
    std::string packedScript = script;
    for (size_t p = 0; (p = packedScript.find("shots/", p)) != std::string::npos; p += 7)
        packedScript.replace(p, 6, "packed/");
    fs::create_directories(dir / "packed");
    const std::string packedData = (dir / "game-packed").string();
    RunResult packed = run(packedScript, seed, packedData, "TILEFALL_ASSETS='" TILEFALL_ASSETS_ZIP "' ");
    ASSERT_EQ(packed.exitCode, 0) << packed.output;
    EXPECT_NE(packed.output.find("runner: assets from the archive"), std::string::npos) << packed.output;
    EXPECT_EQ(packed.output.find(TILEFALL_SOURCE_ASSETS), std::string::npos)
        << "no file came from the asset folder: " << packed.output;
    EXPECT_NE(packed.output.find("数据库文件exchange：" + packedData + "/packed/sxdata.db"), std::string::npos)
        << "the database is opened from its copy: " << packed.output;
    for (const std::string& shot : shots) {
        SCOPED_TRACE(shot);
        std::string folderBytes = e2e::readWholeFile(dir / "shots" / (shot + ".png"));
        ASSERT_FALSE(folderBytes.empty());
        EXPECT_TRUE(folderBytes == e2e::readWholeFile(dir / "packed" / (shot + ".png")));
    }
}

}  // namespace
