// Kills the real runner at random moments, as a phone that runs out of battery would, and checks
// what each kill leaves: the store opens cleanly, the first-run block is there whole or not at all,
// and the saved board, stage and scores are those of one settled turn the game really reached.
// TILEFALL_KILLS raises the number of kills (default 110); TILEFALL_KILL_SEED picks other moments.
// The kills are timed from whole runs, and every tenth run is left whole to time them again: on a
// loaded machine later runs are slower, and kills timed from the first run alone all came too early.

#include <gtest/gtest.h>
#include <signal.h>
#include <sys/wait.h>
#include <unistd.h>

#include <array>
#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <optional>
#include <random>
#include <set>
#include <sstream>
#include <string>
#include <thread>
#include <tuple>
#include <vector>

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "play/PlayTables.h"
#include "support/RunnerProcess.h"

namespace {

namespace fs = std::filesystem;
using Clock = std::chrono::steady_clock;

// The keys the first start writes, all in one go.
const char* const kFirstRunKeys[] = {
    "exsit",         "isEnable",    "magic",        "replay",      "guan",        "highScore",
    "Score",         "lastScore",   "soundswitch",  "rankpercent", "isTwo",       "totalplaynum",
    "ishighscore",   "numoftimes",  "irateforme37", "isbuy",       "stagecomple", "coinsnum",
    "tutorialstage", "newteacher1", "watchLevel",   "watchScore"};

// ---- A model of the board rules -------------------------------------------------------------------
using Board = std::array<int, 100>;  // colour of (x, y) at y * 10 + x; 0 empty

int colourAt(const Board& b, int x, int y) { return x < 0 || x > 9 || y < 0 || y > 9 ? -1 : b[y * 10 + x]; }

std::vector<int> groupAt(const Board& b, int x0, int y0) {
    std::vector<int> cells;
    const int colour = colourAt(b, x0, y0);
    if (colour <= 0) return cells;
    std::array<bool, 100> seen{};
    std::vector<int> todo{y0 * 10 + x0};
    seen[y0 * 10 + x0] = true;
    while (!todo.empty()) {
        const int i = todo.back();
        todo.pop_back();
        cells.push_back(i);
        const int x = i % 10, y = i / 10;
        for (auto [dx, dy] : {std::pair{1, 0}, {-1, 0}, {0, 1}, {0, -1}}) {
            const int nx = x + dx, ny = y + dy;
            if (colourAt(b, nx, ny) == colour && !seen[ny * 10 + nx]) {
                seen[ny * 10 + nx] = true;
                todo.push_back(ny * 10 + nx);
            }
        }
    }
    return cells;
}

void collapse(Board& b) {
    for (int x = 0; x < 10; ++x) {
        int to = 0;
        for (int y = 0; y < 10; ++y) {
            if (const int c = b[y * 10 + x]) {
                b[y * 10 + x] = 0;
                b[to++ * 10 + x] = c;
            }
        }
    }
    int to = 0;
    for (int x = 0; x < 10; ++x) {
        if (b[x] == 0) continue;
        for (int y = 0; y < 10; ++y) std::swap(b[y * 10 + to], b[y * 10 + x]);
        ++to;
    }
}

bool hasMove(const Board& b) {
    for (int i = 0; i < 100; ++i)
        if (groupAt(b, i % 10, i / 10).size() >= 2) return true;
    return false;
}

int tiles(const Board& b) {
    int n = 0;
    for (int c : b) n += c > 0;
    return n;
}

std::string encode(const Board& b) {
    std::string text;
    for (int c : b) text += std::to_string(c) + ",";
    return text;
}

std::optional<Board> decode(const std::string& text) {
    Board b{};
    std::stringstream in(text);
    std::string piece;
    int i = 0;
    while (std::getline(in, piece, ',')) {
        if (i >= 100 || piece.size() != 1 || piece[0] < '0' || piece[0] > '5') return std::nullopt;
        b[i++] = piece[0] - '0';
    }
    if (i != 100) return std::nullopt;
    return b;
}

// ---- What the store holds ---------------------------------------------------------------------------
struct Saved {
    bool exsit = false;
    int firstRunKeys = 0;
    bool isEnable = false;
    int guan = 0, score = 0, lastScore = 0;
    std::string board;  // "" when absent
    auto tuple() const { return std::tie(guan, score, lastScore, board); }
    bool operator<(const Saved& o) const { return tuple() < o.tuple(); }
    std::string describe() const {
        return "stage " + std::to_string(guan) + ", score " + std::to_string(score) + ", stage start " +
               std::to_string(lastScore) + ", board " + (board.empty() ? "absent" : board);
    }
};

struct StoreCheck {
    std::optional<Saved> saved;
    std::string problem;  // what went wrong opening it
};

StoreCheck readStore(const fs::path& data) {
    StoreCheck check;
    std::vector<std::string> lines;
    engine::LogSink previous = engine::setLogSink([&](const std::string& l) { lines.push_back(l); });
    engine::UserDefault* store =
        engine::UserDefault::openAt((data / engine::UserDefault::kFileName).string());
    Saved s;
    s.exsit = store->getBoolForKey("exsit", false);
    for (const char* key : kFirstRunKeys) s.firstRunKeys += store->hasKey(key);
    s.isEnable = store->getBoolForKey("isEnable", false);
    s.guan = store->getIntegerForKey("guan", 0);
    s.score = store->getIntegerForKey("Score", 0);
    s.lastScore = store->getIntegerForKey("lastScore", 0);
    s.board = store->getStringForKey("chessdata", "");
    engine::UserDefault::reset();
    engine::setLogSink(previous);
    for (const std::string& l : lines) check.problem += l + "\n";
    for (const auto& e : fs::directory_iterator(data)) {
        if (e.path().filename().string().find(".corrupt-") != std::string::npos)
            check.problem += "moved aside: " + e.path().string() + "\n";
    }
    if (check.problem.empty()) check.saved = s;
    return check;
}

void prepareForPlay(const fs::path& data) {
    // One-tap mode and no lessons, so the planned taps are the moves.
    engine::UserDefault* store =
        engine::UserDefault::openAt((data / engine::UserDefault::kFileName).string());
    store->setBoolForKey("isTwo", false);
    store->setIntegerForKey("tutorialstage", 5);
    engine::UserDefault::reset();
}

// ---- Planning and judging a run ---------------------------------------------------------------------
constexpr double kFirstTap = 3.0;  // stage banner, deal and settling
constexpr double kTapSpacing = 1.4;
constexpr int kTaps = 5;

struct Plan {
    std::vector<int> taps;  // cells, in order
    bool newGame = false;   // the saved game is lost: start afresh
};

// Greedy: the largest group each time, leaving out a last move that would fail the stage (which
// could never be saved, so the next run would meet the same board).
Plan planFor(const Saved& s, std::mt19937& rng, int taps = kTaps) {
    Plan plan;
    std::optional<Board> board = decode(s.board);
    if (!board) {
        // An unknown fresh deal: tap anywhere; whatever it removes is a real move.
        for (int i = 0; i < taps; ++i) plan.taps.push_back(std::uniform_int_distribution<int>(0, 99)(rng));
        return plan;
    }
    Board b = *board;
    int score = s.score;
    for (int i = 0; i < taps && hasMove(b); ++i) {
        int best = -1;
        size_t bestSize = 0;
        for (int c = 0; c < 100; ++c) {
            const size_t n = groupAt(b, c % 10, c / 10).size();
            if (n >= 2 && n > bestSize) best = c, bestSize = n;
        }
        Board next = b;
        for (int c : groupAt(b, best % 10, best / 10)) next[c] = 0;
        collapse(next);
        const int gained = 5 * static_cast<int>(bestSize * bestSize);
        if (!hasMove(next)) {
            const int left = tiles(next);
            const int end = score + gained + (left < 10 ? 2000 - 20 * left * left : 0);
            if (end < play::targetScore(s.guan)) {
                if (plan.taps.empty()) plan.newGame = true;
                break;
            }
        }
        plan.taps.push_back(best);
        score += gained;
        b = next;
    }
    if (plan.taps.empty()) plan.newGame = true;
    return plan;
}

// Every state a run of the plan can save: each tap is taken or (if it came while the board was
// busy) ignored. A stage ended by a pass leads to an unknown board of the next stage.
struct Reachable {
    std::set<Saved> exact;
    std::vector<Saved> passedInto;  // stage, and stage start score of a next stage
};

Reachable reachable(const Saved& start, const Plan& plan) {
    Reachable r;
    struct Node {
        Board b;
        Saved s;
    };
    std::vector<Node> frontier;
    if (std::optional<Board> b = decode(start.board)) frontier.push_back({*b, start});
    r.exact.insert(start);
    for (int tap : plan.taps) {
        std::vector<Node> next = frontier;
        for (const Node& n : frontier) {
            const std::vector<int> group = groupAt(n.b, tap % 10, tap / 10);
            if (group.size() < 2) continue;
            Node m = n;
            for (int c : group) m.b[c] = 0;
            collapse(m.b);
            m.s.score += 5 * static_cast<int>(group.size() * group.size());
            if (hasMove(m.b)) {
                m.s.board = encode(m.b);
                r.exact.insert(m.s);
                next.push_back(m);
            } else {
                const int left = tiles(m.b);
                const int end = m.s.score + (left < 10 ? 2000 - 20 * left * left : 0);
                if (end >= play::targetScore(m.s.guan)) {
                    Saved into = m.s;
                    into.guan += 1;
                    into.lastScore = into.score = end;
                    r.passedInto.push_back(into);
                }
            }
        }
        frontier = std::move(next);
    }
    return r;
}

// A saved state whose board the test could not follow (a fresh deal) must still be a settled board
// whose score over the stage start could come from removing its missing tiles.
std::string plausible(const Saved& s) {
    std::optional<Board> b = decode(s.board);
    if (!b) return "the board cannot be read";
    if (!hasMove(*b)) return "a settled board without a move was saved";
    const long long removed = 100 - tiles(*b);
    const long long gained = static_cast<long long>(s.score) - s.lastScore;
    if (gained % 5 != 0 || gained < 10 * removed || gained > 5 * removed * removed)
        return std::to_string(gained) + " points cannot come from removing " + std::to_string(removed) +
               " tiles";
    return "";
}

// ---- Running the program ----------------------------------------------------------------------------
class KillE2E : public ::testing::Test {
  protected:
    // Each test its own folder: ctest runs them side by side.
    void SetUp() override { dir = e2e::freshTestFolder(TILEFALL_E2E_WORK_DIR); }

    // Starts the runner; kills it after `killAfter` (if given) or lets it end. Whether it was killed.
    bool run(const fs::path& data, const std::vector<std::string>& extra,
             std::optional<Clock::duration> killAfter, Clock::duration* took = nullptr) {
        // Offline: no request to whatever may listen on this machine's ports.
        std::vector<std::string> args = {TILEFALL_RUNNER, "--headless", "--offline",
                                         "--size",        "36x64",      "--data",
                                         data.string()};
        args.insert(args.end(), extra.begin(), extra.end());
        const Clock::time_point start = Clock::now();
        pid_t pid = ::fork();
        if (pid == 0) {
            const std::string log = (dir / "runner.log").string();
            if (!std::freopen(log.c_str(), "w", stdout) || ::dup2(::fileno(stdout), 2) < 0) ::_exit(126);
            std::vector<char*> argv;
            for (std::string& a : args) argv.push_back(a.data());
            argv.push_back(nullptr);
            ::execv(argv[0], argv.data());
            ::_exit(127);
        }
        bool killed = false;
        int status = 0;
        if (killAfter) {
            while (::waitpid(pid, &status, WNOHANG) == 0) {
                if (Clock::now() - start >= *killAfter) {
                    ::kill(pid, SIGKILL);
                    ::waitpid(pid, &status, 0);
                    killed = WIFSIGNALED(status) && WTERMSIG(status) == SIGKILL;
                    break;
                }
                std::this_thread::sleep_for(std::chrono::microseconds(200));
            }
        } else {
            ::waitpid(pid, &status, 0);
        }
        if (took) *took = Clock::now() - start;
        if (!killed) {
            EXPECT_TRUE(WIFEXITED(status) && WEXITSTATUS(status) == 0) << "runner failed: " << runnerLog();
        }
        return killed;
    }

    std::string runnerLog() const { return e2e::readWholeFile(dir / "runner.log"); }

    std::string writeScript(const Plan& plan) const {
        std::ostringstream s;
        double t = kFirstTap;
        for (int cell : plan.taps) {
            s << "at " << t << " tap " << ((cell % 10) + 0.5) * 64 << " " << ((cell / 10) + 0.5) * 64 + 100
              << "\n";
            t += kTapSpacing;
        }
        s << "at " << t + 2.5 << " quit\n";  // the last move has settled
        const fs::path path = dir / "script.txt";
        std::ofstream(path) << s.str();
        return path.string();
    }

    fs::path dir;
};

// Every this many runs one is left whole, and the kills are timed again from it.
constexpr int kRetimeEvery = 10;

int envInt(const char* name, int fallback) {
    const char* v = std::getenv(name);
    return v && *v ? std::atoi(v) : fallback;
}

TEST_F(KillE2E, EveryKillLeavesAWholeFirstRunAndOneSettledTurn) {
    const int kills = std::max(envInt("TILEFALL_KILLS", 110), 2);
    const int firstRunKills = kills * 4 / 11;
    std::mt19937 rng(static_cast<unsigned>(envInt("TILEFALL_KILL_SEED", 20261223)));
    int torn = 0, nothing = 0, whole = 0, moves = 0, stagesPassed = 0;

    // The first start, killed at random moments of its first run.
    const fs::path first = dir / "first";
    Clock::duration startTime{};
    for (int k = 0; k < firstRunKills; ++k) {
        SCOPED_TRACE("first-start kill " + std::to_string(k));
        if (k % kRetimeEvery == 0) {
            // A whole first start elsewhere, to time the kills again.
            fs::remove_all(dir / "calibrate");
            run(dir / "calibrate", {"--continue", "--frames", "1"}, std::nullopt, &startTime);
        }
        const auto delay = std::chrono::duration_cast<Clock::duration>(
            startTime * std::uniform_real_distribution<double>(0, 1.2)(rng));
        run(first, {"--continue", "--seed", std::to_string(k)}, delay);
        StoreCheck check = readStore(first);
        ASSERT_TRUE(check.saved) << check.problem;
        const Saved& s = *check.saved;
        if (s.exsit && s.firstRunKeys == static_cast<int>(std::size(kFirstRunKeys))) {
            ++whole;
            fs::remove_all(first);  // another first start
        } else if (!s.exsit && s.firstRunKeys == 0) {
            ++nothing;
        } else {
            ++torn;
            ADD_FAILURE() << "torn first run: exsit " << s.exsit << " with " << s.firstRunKeys
                          << " of its keys";
            fs::remove_all(first);
        }
    }
    EXPECT_GT(whole, 0) << "no kill came after the first run";

    // A game played on, killed at random moments and continued each time.
    const fs::path game = dir / "game";
    run(game, {"--continue", "--frames", "1"}, std::nullopt);
    prepareForPlay(game);
    StoreCheck check = readStore(game);
    ASSERT_TRUE(check.saved) << check.problem;
    Saved state = *check.saved;
    Clock::duration cycleTime{};
    const int playKills = kills - firstRunKills;
    for (int k = 0, killed = 0; killed < playKills; ++k) {
        SCOPED_TRACE("game run " + std::to_string(k) + " from " + state.describe());
        const Plan plan = planFor(state, rng);
        std::vector<std::string> args = {plan.newGame ? "--start" : "--continue", "--seed",
                                         std::to_string(1000 + k), "--script", writeScript(plan)};
        // A run left whole measures how long a whole run takes now; the next ones are killed.
        const bool leftWhole = k % kRetimeEvery == 0;
        std::optional<Clock::duration> delay;
        if (!leftWhole) {
            delay = std::chrono::duration_cast<Clock::duration>(
                cycleTime * std::uniform_real_distribution<double>(0, 1)(rng));
            ++killed;
        }
        run(game, args, delay, leftWhole ? &cycleTime : nullptr);

        check = readStore(game);
        ASSERT_TRUE(check.saved) << check.problem;
        const Saved& now = *check.saved;
        EXPECT_EQ(now.isEnable, !now.board.empty()) << "the continue flag is saved with the board";
        std::string verdict;
        if (plan.newGame) {
            if (now.tuple() != state.tuple()) {
                if (now.guan != 1 || now.lastScore != 0)
                    verdict = "a new game saved " + now.describe();
                else
                    verdict = plausible(now);
            }
        } else if (!decode(state.board)) {
            // A fresh deal at the saved stage and score.
            if (now.tuple() != state.tuple()) {
                if (now.guan != state.guan || now.lastScore != state.lastScore || now.score < state.score)
                    verdict = "the dealt stage saved " + now.describe();
                else
                    verdict = plausible(now);
            }
        } else {
            const Reachable r = reachable(state, plan);
            if (!r.exact.count(now)) {
                bool passed = false;
                for (const Saved& into : r.passedInto) {
                    if (now.guan == into.guan && now.lastScore == into.lastScore && now.score >= into.score) {
                        passed = true;
                        verdict = plausible(now);
                        break;
                    }
                }
                if (!passed)
                    verdict = "no settled turn of this run is " + now.describe();
                else
                    ++stagesPassed;
            }
        }
        if (!verdict.empty()) {
            ++torn;
            ADD_FAILURE() << verdict << "\n" << runnerLog();
        }
        if (std::tie(now.guan, now.score) != std::tie(state.guan, state.score)) ++moves;
        state = now;
    }
    EXPECT_GT(moves, 0) << "no run got as far as a move; the kills proved nothing";

    // Continuing after the last kill shows exactly the last settled turn: the game saves it again
    // unchanged once its board has settled.
    if (!state.board.empty()) {
        std::ofstream(dir / "idle.txt") << "at " << kFirstTap + 0.5 << " quit\n";
        run(game, {"--continue", "--script", (dir / "idle.txt").string()}, std::nullopt);
        check = readStore(game);
        ASSERT_TRUE(check.saved) << check.problem;
        EXPECT_EQ(check.saved->describe(), state.describe());
    }
    std::printf(
        "kills: %d first-start (%d left nothing, %d everything), %d in play (%d moved on, %d into a "
        "next stage); torn or half-written: %d\n",
        firstRunKills, nothing, whole, playKills, moves, stagesPassed, torn);
}

// A disk that fills up during play (a file-size limit on the runner fails its writes the same way)
// ends no worse than a kill: the store opens, holds one settled turn of the run, and the player was
// told that the game could not be saved.
TEST_F(KillE2E, FullDiskKeepsTheLastGoodSaveAndTellsThePlayer) {
    const fs::path game = dir / "full";
    run(game, {"--continue", "--frames", "1"}, std::nullopt);
    prepareForPlay(game);
    std::ofstream(dir / "idle.txt") << "at " << kFirstTap + 0.5 << " quit\n";
    run(game, {"--continue", "--script", (dir / "idle.txt").string()}, std::nullopt);
    StoreCheck check = readStore(game);
    ASSERT_TRUE(check.saved && !check.saved->board.empty()) << check.problem;
    const Saved before = *check.saved;
    std::mt19937 rng(5);
    Plan plan = planFor(before, rng, 14);
    ASSERT_GE(plan.taps.size(), 8u);

    // Room for the store's index (32 KiB) and so for about seven commits in its log, then no more.
    const fs::path log = dir / "full.log";
    const std::string command = "( trap '' XFSZ; ulimit -f 32; exec '" + std::string(TILEFALL_RUNNER) +
                                "' --headless --offline --size 36x64 --data '" + game.string() +
                                "' --continue --script '" + writeScript(plan) + "' ) 2>&1 | cat > '" +
                                log.string() + "'";
    ASSERT_EQ(std::system(("bash -c \"" + command + "\"").c_str()), 0);
    const std::string output = e2e::readWholeFile(log);
    EXPECT_NE(output.find("SaveNotice: the game cannot be saved"), std::string::npos) << output;

    check = readStore(game);
    ASSERT_TRUE(check.saved) << check.problem;
    EXPECT_TRUE(reachable(before, plan).exact.count(*check.saved)) << check.saved->describe();
}

}  // namespace
