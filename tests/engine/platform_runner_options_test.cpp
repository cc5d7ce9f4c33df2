/*
 * Checks the parsers for the command line and for input scripts, plus the window size and frame
 * number calculations around them. Both parsers collect errors in a list and carry on instead of
 * stopping at the first, so the tests look at the messages and also at what was kept. A bad option
 * leaves its field at the default, and a bad script line adds no commands. Script times are in
 * seconds and turn into frames through frameForTime.
 */
#include <gtest/gtest.h>

#include <limits>
#include <string>
#include <vector>

#include "engine/platform/InputScript.h"
#include "engine/platform/RunnerOptions.h"

namespace engine {
namespace {

// A value may be the next argument or follow an equals sign. Flags such as --start take none, so
// the argument after them is read as a new option.
TEST(RunnerOptions, ReadsEveryOptionInBothSpellings) {
    auto r = parseRunnerOptions(std::vector<std::string>{
        "--headless", "--size", "720x1280", "--frames=90", "--screenshot", "out/a.png", "--script", "s.txt",
        "--seed", "42", "--data", "/tmp/d", "--lang=zh", "--start", "--stage", "7", "--continue", "--autoplay", "12"});
    // The streamed message is evaluated only on failure, so front() isn't called on an empty list.
    ASSERT_TRUE(r.ok()) << r.errors.front();
    const RunnerOptions& o = r.options;
    EXPECT_TRUE(o.headless);
    EXPECT_EQ(o.frameSize, Size(720, 1280));
    EXPECT_EQ(o.frames, 90);
    EXPECT_EQ(o.screenshot, "out/a.png");
    EXPECT_EQ(o.script, "s.txt");
    EXPECT_EQ(o.seed, 42u);
    EXPECT_EQ(o.dataDir, "/tmp/d");
    EXPECT_EQ(o.language, "zh");
    EXPECT_TRUE(o.start);
    EXPECT_EQ(o.stage, 7);
    EXPECT_TRUE(o.continueGame);
    EXPECT_EQ(o.autoplay, 12);
    EXPECT_FALSE(o.help);
}

TEST(RunnerOptions, BadValuesAreReportedAndLeaveTheDefaults) {
    struct Case {
        std::vector<std::string> args;
        // Text the error message must contain, here the name of the option at fault.
        std::string mentions;
    };
    // In "0x100" the x separates width and height, so it is refused for a width of zero and not
    // read as a hexadecimal number. Stage and autoplay start at 1, and an empty data directory is
    // refused in both spellings.
    const Case cases[] = {
        {{"--size", "640"}, "--size"},      {{"--size", "0x100"}, "--size"}, {{"--frames", "-3"}, "--frames"},
        {{"--frames", "ten"}, "--frames"},  {{"--seed", "x"}, "--seed"},     {{"--stage", "0"}, "--stage"},
        {{"--screenshot"}, "--screenshot"}, {{"--bogus"}, "--bogus"},     {{"--data", ""}, "--data"},
        {{"--data="}, "--data"},
        {{"--autoplay", "0"}, "--autoplay"},
    };
    for (const Case& c : cases) {
        auto r = parseRunnerOptions(c.args);
        // Exactly one error per row: a bad value must not be reported a second time as a stray
        // argument.
        ASSERT_EQ(r.errors.size(), 1u) << c.args.front();
        EXPECT_NE(r.errors[0].find(c.mentions), std::string::npos) << r.errors[0];
        // These stay unset instead of holding a number, so callers can tell "not given" from a
        // real value.
        EXPECT_FALSE(r.options.frameSize);
        EXPECT_FALSE(r.options.frames);
        EXPECT_FALSE(r.options.stage);
        EXPECT_EQ(r.options.dataDir, "");
    }
}

// Only the final slash is cut. A path such as /base, a port, a bracketed IPv6 host and an
// upper-case scheme are kept as typed.
TEST(RunnerOptions, ServerAddressesAreCheckedAndKeptWithoutTrailingSlash) {
    auto r = parseRunnerOptions(std::vector<std::string>{
        "--server", "http://127.0.0.1:9000/", "--param-server=https://params.test:6601", "--promo-server",
        "http://[::1]:8801", "--ad-server", "HTTP://127.0.0.1:1/base", "--ad2-server", "http://h", "--offline"});
    ASSERT_TRUE(r.ok()) << r.errors.front();
    EXPECT_EQ(r.options.server, "http://127.0.0.1:9000");
    EXPECT_EQ(r.options.paramServer, "https://params.test:6601");
    EXPECT_EQ(r.options.promoServer, "http://[::1]:8801");
    EXPECT_EQ(r.options.adServer, "HTTP://127.0.0.1:1/base");
    EXPECT_EQ(r.options.ad2Server, "http://h");
    EXPECT_TRUE(r.options.offline);

    // Refused in turn: two other schemes, no scheme, no host, a port without a host, a blank, a
    // user name, a query and an empty text.
    for (const char* bad : {"ftp://127.0.0.1", "file:///etc/passwd", "127.0.0.1:6601", "http://", "http://:80",
                            "http://a b", "http://user@host", "http://h?x=1", ""}) {
        auto rb = parseRunnerOptions(std::vector<std::string>{"--server", bad});
        ASSERT_EQ(rb.errors.size(), 1u) << bad;
        EXPECT_NE(rb.errors[0].find("--server expects an http:// or https:// address"), std::string::npos)
            << rb.errors[0];
        EXPECT_EQ(rb.options.server, "");
    }
}

TEST(RunnerOptions, HelpNamesEveryOption) {
    std::string usage = runnerUsage();
    // "at 2.5 tap" is not an option but a piece of the script example, so the help must explain
    // scripts too.
    for (const char* opt : {"--help", "--size", "--headless", "--frames", "--screenshot", "--script",
                            "--seed", "--data", "--lang", "--start", "--stage", "--continue", "at 2.5 tap", "--server",
                            "--param-server", "--promo-server", "--ad-server", "--ad2-server", "--offline",
                            "--autoplay"}) {
        EXPECT_NE(usage.find(opt), std::string::npos) << opt;
    }
}

// The size is a whole multiple of 9 by 16. A height of 1040 gives 65 units, so 585x1040. A width
// of 400 allows 44 units, so 396x704. An empty area falls back to the headless default, which is a
// fixed size.
TEST(RunnerOptions, DefaultWindowIsTheLargestPortraitNineBySixteenThatFits) {
    EXPECT_EQ(largestPortraitFrame(Size(1920, 1040)), Size(585, 1040));
    EXPECT_EQ(largestPortraitFrame(Size(400, 2000)), Size(396, 704)) << "width-bound";
    EXPECT_EQ(largestPortraitFrame(Size(0, 0)), defaultHeadlessFrameSize());
    EXPECT_EQ(defaultHeadlessFrameSize(), Size(640, 1136));
}

TEST(InputScript, ParsesCommandsSortedByTimeWithTapsLiftedOneFrameLater) {
    InputScript s = InputScript::parse(
        "# menu walk\n"
        "at 4 key back\n"
        "at 2.5 tap 320 500\n"
        "\n"
        "at 4.2 text  A B\n"
        "at 6 screenshot out/menu shot.png\n"
        "at 7 quit\n");
    ASSERT_TRUE(s.errors.empty()) << s.errors.front();
    // Five script commands become six entries, because the tap is split into a touch down and a
    // touch up.
    ASSERT_EQ(s.commands.size(), 6u);
    using K = ScriptCommand::Kind;
    EXPECT_EQ(s.commands[0].kind, K::TouchDown);
    EXPECT_DOUBLE_EQ(s.commands[0].time, 2.5);
    EXPECT_EQ(s.commands[0].point, Vec2(320, 500));
    EXPECT_EQ(s.commands[1].kind, K::TouchUp);
    // Compared as frames, not seconds: the press falls on frame 150 and the release must fall on
    // 151.
    EXPECT_EQ(frameForTime(s.commands[1].time, 1.0 / 60), frameForTime(2.5, 1.0 / 60) + 1);
    EXPECT_EQ(s.commands[2].kind, K::Key);
    EXPECT_EQ(s.commands[2].key, KeyCode::Back);
    EXPECT_EQ(s.commands[3].text, " A B") << "blanks after the first one are typed";
    // The path runs to the end of the line, so it may contain blanks.
    EXPECT_EQ(s.commands[4].text, "out/menu shot.png");
    EXPECT_EQ(s.commands[5].kind, K::Quit);
    // The time of the last command, here the quit.
    EXPECT_DOUBLE_EQ(s.endTime(), 7);
}

TEST(InputScript, DragMovesEveryFrameAndEndsAtItsTarget) {
    InputScript s = InputScript::parse("at 1 drag 100 100 100 400 0.1\n");
    ASSERT_TRUE(s.errors.empty());
    ASSERT_EQ(s.commands.size(), 1u + 6u + 1u);  // down, 6 moves (0.1 s), up
    EXPECT_EQ(s.commands.front().kind, ScriptCommand::Kind::TouchDown);
    // The last move already reaches the target, so the release at the same point adds no jump.
    EXPECT_EQ(s.commands[6].point, Vec2(100, 400));
    EXPECT_EQ(s.commands.back().kind, ScriptCommand::Kind::TouchUp);
    EXPECT_EQ(s.commands.back().point, Vec2(100, 400));
}

TEST(InputScript, BadLinesAreReportedWithTheirNumberAndSkipped) {
    InputScript s = InputScript::parse(
        "tap 1 2\n"
        "at soon tap 1 2\n"
        "at -1 tap 1 2\n"
        "at 1 tap 5\n"
        "at 1 key sideways\n"
        "at 1 wave\n"
        "at 1 text\n"
        "at 1 drag 1 2 3 4 0\n"
        "at 3e8 tap 1 1\n"
        "at 1 drag 1 1 500 500 1000000\n"
        "at 1 tap 1e30 5\n"
        "at 2 tap 10 20\n");
    // Each of the first eleven lines gives one error, and only the last line is valid.
    EXPECT_EQ(s.errors.size(), 11u);
    // Searching backwards from position 0 can match only at the start, so this tests for a prefix.
    EXPECT_EQ(s.errors[0].rfind("line 1:", 0), 0u) << s.errors[0];
    EXPECT_EQ(s.errors[7].rfind("line 8:", 0), 0u) << s.errors[7];
    // The time limit turns away 3e8 seconds before it can become a frame number.
    EXPECT_EQ(s.errors[8].rfind("line 9: expected a time in seconds, from 0 to 3600", 0), 0u) << s.errors[8];
    // The duration limit matters because a drag makes one move per frame: 1000000 seconds would be
    // 60 million commands.
    EXPECT_EQ(s.errors[9].rfind("line 10: 'drag' duration must be a positive number of seconds, at most 60", 0), 0u)
        << s.errors[9];
    ASSERT_EQ(s.commands.size(), 2u);
    // Line numbers count the rejected lines too, so the tap on the last line keeps number 12.
    EXPECT_EQ(s.commands[0].line, 12);

    // The longest drag allowed stays a minute of moves.
    EXPECT_EQ(InputScript::parse("at 3600 drag 1 1 500 500 60\n").commands.size(), 3602u);

    // A file that can't be loaded is reported through the same error list as a bad line, with no
    // commands.
    InputScript missing = InputScript::load("/nonexistent/script.txt");
    EXPECT_EQ(missing.errors.size(), 1u);
    EXPECT_TRUE(missing.commands.empty());
    InputScript folder = InputScript::load(TILEFALL_SOURCE_DIR);
    ASSERT_EQ(folder.errors.size(), 1u);
    EXPECT_NE(folder.errors[0].find("is not a regular file"), std::string::npos) << folder.errors[0];
}

// Times round up to a whole frame: 1.001 s is 60.06 frames, so 61. Exact times such as 2.5 s must
// give 150 and not slip to 151 through rounding of the step. A result too large for an int is held
// at the maximum.
TEST(InputScript, FrameForTimeIsTheFirstFrameNotBeforeTheCommand) {
    const double step = 1.0 / 60;
    EXPECT_EQ(frameForTime(0, step), 0);
    EXPECT_EQ(frameForTime(1, step), 60);
    EXPECT_EQ(frameForTime(1.001, step), 61);
    EXPECT_EQ(frameForTime(2.5, step), 150);
    EXPECT_EQ(frameForTime(1e300, step), std::numeric_limits<int>::max());
}

}  // namespace
}  // namespace engine
