/*
 * Checks what an application launch leaves behind: the design area and margin, the first screen,
 * the stored values and the first dealt board. A launch takes its input from process-wide state
 * (the director's frame, the user store, the active runner options and the clock), so a test sets
 * up what it needs, calls applicationDidFinishLaunching and then reads the singletons. Tests that
 * launch several times reset the director before each launch, and the fixture clears the options
 * and the clock afterwards.
 */
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>
#include <optional>
#include <vector>

#include "APLib/Layout.h"
#include "AppDelegate.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "engine/base/Clock.h"
#include "engine/platform/RunnerOptions.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "game/support/ScreenTest.h"
#include "play/ChessBoard.h"
#include "screens/GameLogo.h"

namespace {

using screens::testing::ScreenTest;

class AppDelegateTest : public ScreenTest {
  protected:
    // Runner options and the fixed clock are process-wide and would carry over into later tests,
    // so both return to their unset state before the base class tears down.
    void TearDown() override {
        engine::RunnerOptions::setActive({});
        engine::Clock::setFixed(std::nullopt);
        ScreenTest::TearDown();
    }
};

// The design area is 640 wide on screens as tall as 2:3 or taller, else 960 tall with a margin that
// centres the 640-point layout; the launch applies it to the director and ipadAdaptation.
TEST_F(AppDelegateTest, DesignResolutionFollowsTheFrame) {
    struct Case {
        engine::Size frame;
        engine::Size design;
        int margin;
    };
    // 1080x1920 is taller than 2:3, so the height is 640 * 1920 / 1080 = 1137.78 and the margin 0.
    // 1536x2048 is wider than that, so the width is 960 * 1536 / 2048 = 720 and the margin (720 -
    // 640) / 2 = 40. 640x960 sits exactly on the boundary, where both rules agree.
    const Case cases[] = {
        {{1080, 1920}, {640, 1137.78f}, 0},
        {{1536, 2048}, {720, 960}, 40},
        {{640, 960}, {640, 960}, 0},
        {{2048, 1536}, {1280, 960}, 320},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(testing::Message() << c.frame.width << "x" << c.frame.height);
        resetDirector({640, 960}, c.frame);
        // No case expects -1, so a launch that failed to write the margin cannot pass on a value
        // left by the case before.
        ipadAdaptation = -1;
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        engine::Director* d = engine::Director::getInstance();
        EXPECT_NEAR(d->getWinSize().width, c.design.width, 0.01);
        EXPECT_NEAR(d->getWinSize().height, c.design.height, 0.01);
        EXPECT_EQ(ipadAdaptation, c.margin);
        EXPECT_NEAR(d->getVisibleSize().width, c.design.width, 0.01) << "show-all keeps the whole area";
        EXPECT_DOUBLE_EQ(d->getAnimationInterval(), 1.0 / 60);
        ASSERT_NE(GameLogo::getInstance(), nullptr) << "the loading screen runs first";
    }
}

TEST_F(AppDelegateTest, AFrameWithoutAreaFallsBackToThePortraitDesign) {
    AppDelegate::DesignResolution r = AppDelegate::designResolutionFor({0, 0});
    EXPECT_EQ(r.size.width, 640);
    EXPECT_EQ(r.size.height, 960);
    EXPECT_EQ(r.margin, 0);
    EXPECT_TRUE(logged("AppDelegate: frame 0x0 has no area; using 640x960"));
}

// Going to the background stops drawing and runs the player record's save step; coming back only
// restarts drawing.
TEST_F(AppDelegateTest, BackgroundSavesTheRecordAndForegroundResumesDrawing) {
    AppDelegate app;
    ASSERT_TRUE(app.applicationDidFinishLaunching());
    advance(0.3);
    auto* store = engine::UserDefault::getInstance();
    DataController::getInstance()->setContiEnable(true);
    DataController::getInstance()->setTouchMode(false);
    EXPECT_FALSE(store->getBoolForKey(keys::kIsEnable, false)) << "the flag lives in memory until saved";

    app.applicationDidEnterBackground();
    EXPECT_FALSE(engine::Director::getInstance()->isAnimating());
    // Both fallbacks here are the opposite of the expected value, so a key that was never written
    // fails the check instead of passing by default.
    EXPECT_TRUE(store->getBoolForKey(keys::kIsEnable, false));
    EXPECT_FALSE(store->getBoolForKey(keys::kIsTwo, true));

    app.applicationWillEnterForeground();
    EXPECT_TRUE(engine::Director::getInstance()->isAnimating());
}

// The runner's --start, --stage and --continue skip the loading screen and the menu; the store still
// gets its first-run values first.
TEST_F(AppDelegateTest, RunnerOptionsStartThePlaySceneDirectly) {
    struct Case {
        const char* name;
        bool start;
        std::optional<int> stage;
        bool continueGame;
        int expectedStage;
    };
    const Case cases[] = {
        {"--start", true, std::nullopt, false, 1},
        {"--stage 3", false, 3, false, 3},
        {"--continue", false, std::nullopt, true, 6},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        resetDirector({640, 960}, {640, 960});
        // Stage 6 is in the store for all three cases, but just --continue may use it: --start
        // must still begin at 1 and --stage 3 at 3.
        engine::UserDefault::getInstance()->setIntegerForKey(keys::kGuan, 6);
        engine::RunnerOptions options;
        options.start = c.start;
        options.stage = c.stage;
        options.continueGame = c.continueGame;
        engine::RunnerOptions::setActive(options);
        AppDelegate app;
        ASSERT_TRUE(app.applicationDidFinishLaunching());
        EXPECT_EQ(GameLogo::getInstance(), nullptr);
        ChessBoard* board = currentScreen<ChessBoard>();
        ASSERT_NE(board, nullptr);
        EXPECT_EQ(board->getCurrentStage(), c.expectedStage);
        EXPECT_TRUE(engine::UserDefault::getInstance()->getBoolForKey(keys::kExsit, false));
    }
}

// Each launch deals its own first board from the clock; a seed given to the runner deals the same
// board on every launch, whatever the time.
TEST_F(AppDelegateTest, LaunchSeedsTheDealFromTheClockUnlessARunnerSeedIsGiven) {
    // Returns the 100 colours of the first board, row by row from y = 0. The clock and the options
    // are set before the launch because the deal is seeded there, and fresh options each time keep
    // an earlier seed from carrying over.
    auto launchAndDeal = [&](int64_t clock, std::optional<uint64_t> seed) {
        resetDirector({640, 960}, {640, 960});
        engine::Clock::setFixed(clock);
        engine::RunnerOptions options;
        options.start = true;
        options.seed = seed;
        engine::RunnerOptions::setActive(options);
        AppDelegate app;
        EXPECT_TRUE(app.applicationDidFinishLaunching());
        advance(4);
        std::vector<int> colours;
        for (int y = 0; y < 10; ++y)
            for (int x = 0; x < 10; ++x) colours.push_back(ChessCore::getInstance()->getObject(x, y)->getnColor());
        return colours;
    };
    std::vector<int> first = launchAndDeal(1'800'000'000, std::nullopt);
    // Without this check, two boards read before the deal, all zeros, would compare equal and the
    // test would prove nothing.
    ASSERT_EQ(std::count(first.begin(), first.end(), 0), 0) << "a full board was dealt";
    EXPECT_EQ(launchAndDeal(1'800'000'000, std::nullopt), first) << "the clock is the only source";
    EXPECT_NE(launchAndDeal(1'800'000'001, std::nullopt), first) << "a second later deals another board";
    std::vector<int> seeded = launchAndDeal(1'800'000'000, 42);
    EXPECT_EQ(launchAndDeal(1'900'000'000, 42), seeded);
}

}  // namespace
