/*
 * Runs the desktop loop without a window and checks what reaches an application through it. A
 * parsed input script goes into runHeadlessScript together with the options, and the loop launches
 * the app, plays the script frame by frame and returns an exit code. The app keeps lists of the
 * calls and input it got, which the tests read after the run. The Director, the language and the
 * active options are shared by the whole process, so they are put back between tests.
 */
#include <SDL_image.h>
#include <gtest/gtest.h>

#include <filesystem>
#include <string>
#include <vector>

#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTextInput.h"
#include "engine/platform/Application.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "support/RenderFixtures.h"

namespace engine {
namespace {

// An application with one button at design point (100, 200) on a 640x1136 design area, recording
// what reaches it and when.
class RecordingApp : public Application {
  public:
    // Records the launch before anything can fail, and on failLaunch returns before touching the
    // Director, so no scene is ever started.
    bool applicationDidFinishLaunching() override {
        calls.push_back("launch");
        if (failLaunch) return false;
        Director* d = Director::getInstance();
        d->setDesignResolutionSize(640, 1136, ResolutionPolicy::ShowAll);
        Scene* scene = Scene::create();
        scene->addChild(LayerColor::create(Color4B(30, 90, 160, 255), 640, 1136), -1);
        Button* b = Button::create();
        b->setNormalImage(LayerColor::create(Color4B(255, 255, 255, 255), 80, 80));
        b->setPosition(100, 200);
        // Stores how many frames were complete at the click, which lets a test pin the click to an
        // exact frame.
        b->addClickEventListener([this, d](Ref*) { clickFrames.push_back(d->getTotalFrames()); });
        scene->addChild(b);
        auto* keys = EventListenerKeyboard::create();
        // Listens for the release, so a scripted key command is noticed only if it also lets the
        // key go.
        keys->onKeyReleased = [this](KeyCode k, Event*) { keysReleased.push_back(k); };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(keys, scene);
        auto* text = EventListenerTextInput::create();
        text->onText = [this](const std::string& t) { typed += t; };
        d->getEventDispatcher()->addEventListenerWithSceneGraphPriority(text, scene);
        d->runWithScene(scene);
        return true;
    }
    void applicationDidEnterBackground() override { calls.push_back("background"); }
    void applicationWillEnterForeground() override { calls.push_back("foreground"); }

    bool failLaunch = false;
    std::vector<std::string> calls;
    std::vector<uint64_t> clickFrames;
    std::vector<KeyCode> keysReleased;
    std::string typed;
};

class DesktopLoopTest : public ::testing::Test {
  protected:
    // The Director is reset before as well as after, so its frame count starts from zero whatever
    // ran earlier in the process.
    void SetUp() override {
        Director::reset();
        dir = testsupport::freshTempDir("desktop_loop");
    }
    void TearDown() override {
        Director::reset();
        // The configure test switches the language for the whole process.
        Language::setCurrentCode("en");
    }
    std::filesystem::path dir;
};

TEST_F(DesktopLoopTest, ScriptedInputReachesTheGameAtItsTimeInDesignPoints) {
    RecordingApp app;
    RunnerOptions options;
    options.headless = true;
    options.frameSize = Size(320, 568);  // half the design size: pixels and points differ
    std::string shot = (dir / "shots" / "mid.png").string();
    // At 60 frames a second the taps start on frames 30 and 42, and the last three commands share
    // frame 60. The script has no quit and no frame count is set, yet the run must still return.
    InputScript script = InputScript::parse(
        "at 0.5 tap 100 200\n"
        "at 0.7 tap 300 600\n"
        "at 1 key back\n"
        "at 1 text hé\n"
        "at 1 screenshot " +
        shot + "\n");
    // Bad script lines are skipped, so without this check a typo would show up later as missing
    // input.
    ASSERT_TRUE(script.errors.empty());

    EXPECT_EQ(DesktopLoop::runHeadlessScript(app, options, script), DesktopLoop::kExitOk);
    EXPECT_EQ(app.calls, (std::vector<std::string>{"launch", "background"})) << "the run ends by saving";
    // Down on frame 30 (0.5 s), up on frame 31, when 31 frames have been completed before it.
    EXPECT_EQ(app.clickFrames, std::vector<uint64_t>{31}) << "the tap at (300, 600) missed the button";
    EXPECT_EQ(app.keysReleased, std::vector<KeyCode>{KeyCode::Back});
    EXPECT_EQ(app.typed, "hé");
    SDL_Surface* png = IMG_Load(shot.c_str());
    ASSERT_NE(png, nullptr) << shot;
    // The picture has the size of the frame, not of the design area.
    EXPECT_EQ(png->w, 320);
    EXPECT_EQ(png->h, 568);
    // The loaded surface belongs to the caller.
    SDL_FreeSurface(png);
}

TEST_F(DesktopLoopTest, FailedLaunchStopsBeforeTheFirstFrame) {
    RecordingApp app;
    app.failLaunch = true;
    RunnerOptions options;
    // Five frames are asked for, so a total of zero shows that the failed launch stopped the run.
    // No "background" call comes either.
    options.frames = 5;
    EXPECT_EQ(DesktopLoop::runHeadlessScript(app, options, InputScript{}), DesktopLoop::kExitLaunchFailed);
    EXPECT_EQ(app.calls, std::vector<std::string>{"launch"});
    EXPECT_EQ(Director::getInstance()->getTotalFrames(), 0u);
}

TEST_F(DesktopLoopTest, ConfigureSetsTheLanguageTheHostReportsAndTheActiveOptions) {
    RunnerOptions options;
    options.language = "zh_CN";
    options.stage = 7;
    DesktopLoop::configure(options, "", "");
    EXPECT_EQ(Language::currentCode(), "zh_CN");
    EXPECT_EQ(Language::current(), LanguageType::Chinese);
    EXPECT_EQ(RunnerOptions::active().stage, 7);
    // TearDown doesn't reset the active options, so the test puts the defaults back itself.
    RunnerOptions::setActive(RunnerOptions{});
}

}  // namespace
}  // namespace engine
