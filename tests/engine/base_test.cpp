/*
 * Checks the base layer that other engine code builds on: reference counting with the autorelease
 * pool, the seeded random generator, logging and affine transforms. The pool, the random state and
 * the log sink are shared by the whole process, so the tests clear, reseed or restore them rather
 * than rely on a fresh start.
 */
#include <gtest/gtest.h>

#include <vector>

#include "engine/base/AutoreleasePool.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"

using namespace engine;

namespace {

// Counts living instances, so a test can see exactly when an object is destroyed. `createWithInit`
// passes its arguments on to `init`, which makes a failed creation possible on request.
struct Counted : Ref {
    static inline int alive = 0;
    Counted() { ++alive; }
    ~Counted() override { --alive; }
    bool init(bool ok) { return ok; }
};

}  // namespace

TEST(Ref, ReleasePoolFreesUnclaimedObjectsAndKeepsRetainedOnes) {
    // Only the pool owns this object. Clearing the pool destroys it, so the pointer must not be
    // used after that.
    Counted* dropped = createWithInit<Counted>(true);
    RefPtr<Counted> kept = createWithInit<Counted>(true);
    ASSERT_NE(dropped, nullptr);
    EXPECT_EQ(Counted::alive, 2);
    AutoreleasePool::current().clear();
    EXPECT_EQ(Counted::alive, 1);
    // The RefPtr's own reference is the only one left once the pool has given up its share.
    EXPECT_EQ(kept->getReferenceCount(), 1u);
    kept.reset();
    EXPECT_EQ(Counted::alive, 0);
}

TEST(Ref, FailedInitReturnsNothingAndLeaksNothing) {
    EXPECT_EQ(createWithInit<Counted>(false), nullptr);
    EXPECT_EQ(Counted::alive, 0);
    // The failed object must not stay queued in the pool either, or it would be released a second
    // time later.
    EXPECT_EQ(AutoreleasePool::current().size(), 0u);
}

TEST(Random, SameSeedReplaysTheSameSequence) {
    // Reseeds before each run of 50 draws, so every run starts from a known state whatever was
    // drawn before.
    auto draw = [](uint64_t seed) {
        Random::seed(seed);
        std::vector<int> v;
        for (int i = 0; i < 50; ++i) v.push_back(Random::next());
        return v;
    };
    auto a = draw(7), b = draw(7), c = draw(8);
    EXPECT_EQ(a, b);
    EXPECT_NE(a, c);
    for (int x : a) EXPECT_GE(x, 0);
    // A fixed seed makes the 1000 draws below the same on each run, so a failure can be repeated.
    Random::seed(1);
    for (int i = 0; i < 1000; ++i) {
        int v = Random::below(5);
        ASSERT_GE(v, 0);
        ASSERT_LT(v, 5);
    }
}

TEST(Log, SinkSeesFormattedLines) {
    std::vector<std::string> lines;
    auto previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    log("%s %d", "score", 20);
    // Restored before the checks: a failing ASSERT leaves the test at once, and the sink would
    // then keep a reference to the destroyed `lines`.
    setLogSink(previous);
    ASSERT_EQ(lines.size(), 1u);
    EXPECT_EQ(lines[0], "score 20");
}

// The console filters by level (runner lines always pass); the sink sees every line regardless.
TEST(Log, ConsoleShowsItsLevelAndUpWhileTheSinkSeesAll) {
    std::vector<std::string> lines;
    auto previous = setLogSink([&](const std::string& l) { lines.push_back(l); });
    const LogLevel saved = consoleLogLevel();
    setConsoleLogLevel(LogLevel::Warning);
    testing::internal::CaptureStderr();
    logDebug("debug %d", 1);
    log("info %d", 2);
    logWarning("warning %d", 3);
    logError("error %d", 4);
    logRunner("runner %d", 5);
    logLine("plain debug", LogLevel::Debug);
    const std::string console = testing::internal::GetCapturedStderr();
    // Level and sink are both put back before the checks, so a failure cannot change how later
    // tests log.
    setConsoleLogLevel(saved);
    setLogSink(previous);
    EXPECT_EQ(console, "warning 3\nerror 4\nrunner 5\n");
    EXPECT_EQ(lines, (std::vector<std::string>{"debug 1", "info 2", "warning 3", "error 4", "runner 5", "plain debug"}));
}

TEST(AffineTransform, InverseUndoesTheTransform) {
    // The linear part has determinant 0.5 * 0.5 + 0.8 * 0.8 = 0.89. It is not zero, so an inverse
    // exists, and the tolerance below only has to absorb float rounding.
    AffineTransform t{0.5f, 0.8f, -0.8f, 0.5f, 30, -12};
    Vec2 p{13, 7};
    Vec2 back = t.inverse().apply(t.apply(p));
    EXPECT_NEAR(back.x, p.x, 1e-4);
    EXPECT_NEAR(back.y, p.y, 1e-4);
}
