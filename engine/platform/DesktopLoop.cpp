#include "engine/platform/DesktopLoop.h"

#include <SDL.h>
#include <signal.h>

#include <algorithm>
#include <atomic>
#include <cmath>
#include <csignal>
#include <cstdlib>
#include <ctime>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/base/DrawGeneration.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/platform/Application.h"
#include "engine/platform/FrameStepper.h"
#include "engine/platform/InputScript.h"
#include "engine/platform/Language.h"
#include "engine/platform/SdlInput.h"
#include "engine/render/SdlRenderer.h"
#include "engine/scene/Director.h"
#include "engine/storage/FileUtils.h"
#include "engine/ui/MessageBox.h"

namespace engine {

namespace {

constexpr double kStep = 1.0 / 60.0;
constexpr int kDefaultHeadlessFrames = 120;
const Color4B kClearColor(0, 0, 0, 255);
const char* const kDemoFolder = "tilefall-demo";
const char* const kDemoScript = "demo/demo-script.txt";
constexpr uint64_t kDemoSeed = 4;  // the board the demo script plays
// An autoplayed stage takes well under this much game time; the cap keeps a stuck run bounded.
constexpr int kAutoplayFramesPerStage = 60 * 120;

std::atomic<bool>& quitFlag() {
    static std::atomic<bool> flag{false};
    return flag;
}

void drawFrame(SdlRenderer& renderer) {
    renderer.setDesignToFrame(Director::getInstance()->getDesignToFrameTransform());
    renderer.beginFrame(kClearColor);
    Director::getInstance()->drawScene(renderer);
    renderer.endFrame();
}

volatile std::sig_atomic_t g_terminateRequested = 0;

extern "C" void requestTerminate(int) { g_terminateRequested = 1; }

// For as long as a headless run lasts, SIGTERM and SIGINT end it after the current frame with the
// same background save that a window run gets through SDL's quit event.
class TerminationSignals {
  public:
    TerminationSignals() {
        g_terminateRequested = 0;
        struct sigaction sa {};
        sa.sa_handler = requestTerminate;
        sigemptyset(&sa.sa_mask);
        sigaction(SIGTERM, &sa, &oldTerm_);
        sigaction(SIGINT, &sa, &oldInt_);
    }
    ~TerminationSignals() {
        sigaction(SIGTERM, &oldTerm_, nullptr);
        sigaction(SIGINT, &oldInt_, nullptr);
    }
    TerminationSignals(const TerminationSignals&) = delete;
    TerminationSignals& operator=(const TerminationSignals&) = delete;
    bool requested() const { return g_terminateRequested != 0; }

  private:
    struct sigaction oldTerm_ {};
    struct sigaction oldInt_ {};
};

bool saveScreenshot(SdlRenderer& renderer, const std::string& path) {
    std::error_code ec;
    std::filesystem::path parent = std::filesystem::path(path).parent_path();
    if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    if (!renderer.savePNG(path)) {
        logRunner("runner: cannot write screenshot '%s'", path.c_str());
        return false;
    }
    logRunner("runner: wrote screenshot %s", path.c_str());
    return true;
}

// The language the desktop reports when --lang is not given: the user's first preferred locale.
std::string systemLanguageCode() {
    std::string code;
    if (SDL_Locale* locales = SDL_GetPreferredLocales()) {
        if (locales[0].language) {
            code = locales[0].language;
            if (locales[0].country) code += std::string("_") + locales[0].country;
        }
        SDL_free(locales);
    }
    return code.empty() ? Language::systemLocaleCode() : code;
}

// The longest sleep in the event wait when nothing is scheduled at all; waking costs nothing visible.
constexpr double kLongestSleep = 1.0;

// Milliseconds to sleep in the event wait before the game has work: until the next tick while
// anything moves, until the tick that fires the next timer otherwise.
int sleepMilliseconds(double untilWork, double interval, double pending) {
    const double toNextTick = std::max(0.0, interval - pending);
    const double seconds = std::min(kLongestSleep, std::max(toNextTick, untilWork - pending));
    return int(std::ceil(seconds * 1000));
}

// One line on how long the window's frames took to draw and show, for benchmarks and bug reports.
void logDrawTimes(std::vector<double> times, int ticks) {
    if (times.empty()) return;
    std::sort(times.begin(), times.end());
    auto at = [&](double q) {
        return 1000 * times[std::min(times.size() - 1, size_t(q * double(times.size())))];
    };
    logRunner("runner: drew %zu frames in %d ticks: median %.2f ms, p95 %.2f ms, worst %.2f ms", times.size(),
        ticks, at(0.5), at(0.95), 1000 * times.back());
}

bool launch(Application& app, Size frame) {
    Director* director = Director::getInstance();
    director->setFrameSize(frame);
    if (!app.applicationDidFinishLaunching()) {
        logRunner("runner: the application did not finish launching");
        return false;
    }
    return true;
}

}  // namespace

void DesktopLoop::configure(const RunnerOptions& options, const std::string& executableDir,
                            const std::string& sourceDir) {
    RunnerOptions::setActive(options);
    if (options.seed) Random::seed(*options.seed);
    Language::setCurrentCode(options.language.empty() ? systemLanguageCode() : options.language);

    FileUtils* files = FileUtils::getInstance();
    if (!options.dataDir.empty()) {
        files->createDirectory(options.dataDir);
        files->setWritablePath(options.dataDir);
    }
    // A packed archive (as on a phone) is the only asset source: no folder is searched beside it, so
    // a run from it shows exactly what the archive holds.
    if (const char* env = std::getenv("TILEFALL_ASSETS"); env && *env && !std::filesystem::is_directory(env)) {
        files->setSearchPaths({});
        if (files->setAssetArchive(env)) {
            logRunner("runner: assets from the archive %s", env);
            return;
        }
        logRunner("runner: falling back to the asset folders");
    }
    files->clearAssetArchive();
    // The build's derived assets come first, then the committed ones.
    std::vector<std::string> paths;
    auto addIfPresent = [&](const std::filesystem::path& dir) {
        std::error_code ec;
        if (std::filesystem::is_directory(dir, ec)) {
            std::string p = std::filesystem::weakly_canonical(dir, ec).string();
            if (std::find(paths.begin(), paths.end(), p) == paths.end()) paths.push_back(p);
        }
    };
    if (!executableDir.empty()) addIfPresent(std::filesystem::path(executableDir) / ".." / ".." / "assets");
    if (const char* env = std::getenv("TILEFALL_ASSETS")) addIfPresent(env);
    if (!sourceDir.empty()) addIfPresent(std::filesystem::path(sourceDir) / "assets");
    if (paths.empty()) logRunner("runner: no asset folder found next to the program or in the source tree");
    files->setSearchPaths(paths);
}

int DesktopLoop::runHeadless(Application& app, const RunnerOptions& options) {
    InputScript script;
    if (!options.script.empty()) {
        script = InputScript::load(options.script);
        for (const std::string& e : script.errors)
            logRunner("runner: script %s: %s", options.script.c_str(), e.c_str());
    }
    return runHeadlessScript(app, options, script);
}

int DesktopLoop::runHeadlessScript(Application& app, const RunnerOptions& options,
                                   const InputScript& script) {
    // No display and no sound card needed.
    setenv("SDL_AUDIODRIVER", "dummy", 0);
    Size frame = options.frameSize.value_or(defaultHeadlessFrameSize());
    auto renderer = SdlRenderer::createHeadless(int(frame.width), int(frame.height));
    if (!renderer) {
        logRunner("runner: cannot create the headless renderer: %s", SDL_GetError());
        return kExitLaunchFailed;
    }

    int frames = kDefaultHeadlessFrames;
    if (options.frames) {
        frames = *options.frames;
    } else if (options.autoplay) {
        frames = std::max(frames, *options.autoplay * kAutoplayFramesPerStage);
    } else if (!script.commands.empty()) {
        frames = frameForTime(script.endTime(), kStep) + 1;
    }

    MessageBox::setShowInGame(false);
    if (!launch(app, frame)) return kExitLaunchFailed;

    Director* director = Director::getInstance();
    InputQueue* queue = director->getInputQueue();
    size_t next = 0;
    bool ok = true;
    TerminationSignals signals;
    for (int i = 0; i < frames; ++i) {
        if (signals.requested()) {
            logRunner("runner: terminated at frame %d", i);
            break;
        }
        std::vector<std::string> shots;
        bool quit = false;
        for (; next < script.commands.size() && frameForTime(script.commands[next].time, kStep) <= i;
             ++next) {
            const ScriptCommand& c = script.commands[next];
            Vec2 pixel = director->convertDesignToFrame(c.point);
            switch (c.kind) {
                case ScriptCommand::Kind::TouchDown:
                    queue->pushTouchBegan(0, pixel);
                    break;
                case ScriptCommand::Kind::TouchMove:
                    queue->pushTouchMoved(0, pixel);
                    break;
                case ScriptCommand::Kind::TouchUp:
                    queue->pushTouchEnded(0, pixel);
                    break;
                case ScriptCommand::Kind::Key:
                    queue->pushKeyPressed(c.key);
                    queue->pushKeyReleased(c.key);
                    break;
                case ScriptCommand::Kind::Text:
                    queue->pushText(c.text);
                    break;
                case ScriptCommand::Kind::Screenshot:
                    shots.push_back(c.text);
                    break;
                case ScriptCommand::Kind::Quit:
                    quit = true;
                    break;
            }
        }
        director->tick(float(kStep));
        drawFrame(*renderer);
        for (const std::string& path : shots) ok = saveScreenshot(*renderer, path) && ok;
        if (quit || quitRequested()) break;
    }
    if (next < script.commands.size() && !signals.requested()) {
        logRunner("runner: %zu script commands lie after the last frame and were not run",
            script.commands.size() - next);
    }
    if (!options.screenshot.empty()) ok = saveScreenshot(*renderer, options.screenshot) && ok;
    // Leaving the run is like leaving the app: the game saves.
    logRunner("runner: background");
    app.applicationDidEnterBackground();
    director->tick(float(kStep));
    return ok ? kExitOk : kExitScreenshotFailed;
}

int DesktopLoop::runHeadlessDemo(Application& app, RunnerOptions options, const std::string& folder) {
    options.headless = true;
    if (!options.script.empty()) return runHeadless(app, options);
    // The game ships the demo as an input script: it knows where its buttons are and, with the
    // demo's seed, which board it deals.
    FileUtils* files = FileUtils::getInstance();
    InputScript script;
    if (files->isFileExist(kDemoScript)) script = InputScript::parse(files->getStringFromFile(kDemoScript));
    for (const std::string& e : script.errors) logRunner("runner: %s: %s", kDemoScript, e.c_str());
    if (script.commands.empty()) script = InputScript::parse("at 1 screenshot demo-1.png\n");
    std::error_code ec;
    const std::string where = std::filesystem::absolute(folder, ec).string();
    for (ScriptCommand& c : script.commands) {
        if (c.kind == ScriptCommand::Kind::Screenshot) c.text = where + "/" + c.text;
    }
    // A fresh first start of its own, so the demo neither sees nor overwrites the player's game.
    if (options.dataDir.empty()) {
        const std::string data = where + "/data";
        std::filesystem::remove_all(data, ec);
        files->createDirectory(data);
        files->setWritablePath(data);
    }
    if (!options.seed) {
        options.seed = kDemoSeed;  // the application seeds the game from the active options
        RunnerOptions::setActive(options);
    }
    if (!options.frames) options.frames = frameForTime(script.endTime(), kStep) + 1;
    logRunner("runner: headless demo of %d frames (the menu, a new game, a move, a lost stage and its result); "
              "pictures go to %s/",
              *options.frames, where.c_str());
    return runHeadlessScript(app, options, script);
}

void DesktopLoop::requestQuit() { quitFlag().store(true); }
bool DesktopLoop::quitRequested() { return quitFlag().load(); }

bool DesktopLoop::hasDisplay() {
#ifdef __ANDROID__
    return true;  // the activity's surface
#endif
    // SDL falls back to its offscreen driver when there is no display; that is no window to show.
    if (std::getenv("SDL_VIDEODRIVER")) return true;
    return std::getenv("DISPLAY") || std::getenv("WAYLAND_DISPLAY");
}

namespace {

// The video subsystem, the window and its renderer, torn down on every path in the same order:
// renderer, then window, then SDL video.
struct WindowSession {
    bool videoStarted = false;
    SDL_Window* window = nullptr;
    std::unique_ptr<SdlRenderer> renderer;

    WindowSession() = default;
    WindowSession(const WindowSession&) = delete;
    WindowSession& operator=(const WindowSession&) = delete;
    ~WindowSession() {
        renderer.reset();
        if (window) SDL_DestroyWindow(window);
        if (videoStarted) SDL_QuitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS);
    }
};

enum class WindowOpened { Yes, NoDisplay, Failed };

// The window's size in pixels: as asked for, or the largest portrait frame the display holds.
Size windowFrameSize(const RunnerOptions& options) {
    if (options.frameSize) return *options.frameSize;
    SDL_Rect usable{0, 0, 0, 0};
    if (SDL_GetDisplayUsableBounds(0, &usable) != 0) SDL_GetDisplayBounds(0, &usable);
    // Leave room for the window's title bar.
    return largestPortraitFrame(Size(float(usable.w), float(usable.h) - 40));
}

// Starts SDL video and opens the window with its renderer. NoDisplay: no window can be shown here
// (the caller plays the headless demo); Failed: a window opened but cannot be drawn into.
WindowOpened openWindow(const RunnerOptions& options, WindowSession& session) {
    if (SDL_InitSubSystem(SDL_INIT_VIDEO | SDL_INIT_EVENTS) != 0) {
        logRunner("runner: no display available (%s); running the headless demo instead", SDL_GetError());
        return WindowOpened::NoDisplay;
    }
    session.videoStarted = true;
    const Size frame = windowFrameSize(options);
    session.window = SDL_CreateWindow("Tilefall", SDL_WINDOWPOS_CENTERED, SDL_WINDOWPOS_CENTERED,
                                      int(frame.width), int(frame.height), SDL_WINDOW_ALLOW_HIGHDPI);
    if (!session.window) {
        logRunner("runner: cannot open a window (%s); running the headless demo instead", SDL_GetError());
        return WindowOpened::NoDisplay;
    }
    session.renderer = SdlRenderer::createForWindow(session.window, true);
    if (!session.renderer) {
        logRunner("runner: cannot create a renderer for the window: %s", SDL_GetError());
        return WindowOpened::Failed;
    }
    return WindowOpened::Yes;
}

// The running window: launches the game into it, then waits for events or the next tick, handles
// them, ticks and draws, until the window is closed, a quit is asked for or a timed run ends.
class WindowLoop {
  public:
    WindowLoop(Application& app, const RunnerOptions& options, SDL_Window* window, SdlRenderer& renderer)
        : app_(app), options_(options), window_(window), renderer_(renderer) {}
    WindowLoop(const WindowLoop&) = delete;
    WindowLoop& operator=(const WindowLoop&) = delete;
    ~WindowLoop() {
        if (director_) director_->setWakeUp(nullptr);
        if (textInput_) SDL_StopTextInput();
    }

    // False when the game did not finish launching.
    bool open();
    void run();

  private:
    // Sleeps until an event, the next tick or the next timer; handles what came. False to stop.
    bool waitAndHandleEvents();
    void handle(const SDL_Event& e);
    void tickAndDraw(double slept);
    // A timed window run (smoke tests) ends the way closing the window does.
    void endTimedRun();
    void enterBackground() {
        logRunner("runner: background");
        app_.applicationDidEnterBackground();
    }

    Application& app_;
    const RunnerOptions& options_;
    SDL_Window* window_;
    SdlRenderer& renderer_;
    Director* director_ = nullptr;
    SdlInput input_;
    FrameStepper stepper_;
    bool textInput_ = false;
    bool running_ = true;
    bool mustRedraw_ = true;
    Uint64 freq_ = 0, last_ = 0;
    int framesDrawn_ = 0;
    uint64_t shownGeneration_ = 0;
    double slept_ = 0;               // seconds the last wait slept on purpose
    std::vector<double> drawTimes_;  // seconds per drawn frame, for the summary at the end
};

bool WindowLoop::open() {
    Size pixels(float(renderer_.getFrameWidth()), float(renderer_.getFrameHeight()));
    int ww = 0, wh = 0;
    SDL_GetWindowSize(window_, &ww, &wh);
    input_.setSizes(Size(float(ww), float(wh)), pixels);
    SDL_StartTextInput();
    textInput_ = true;
    MessageBox::setShowInGame(true);
    if (!launch(app_, pixels)) return false;
    director_ = Director::getInstance();
    // Work posted from other threads (downloads, the host) wakes the event wait.
    const Uint32 wakeEvent = SDL_RegisterEvents(1);
    if (wakeEvent != Uint32(-1)) {
        director_->setWakeUp([wakeEvent] {
            SDL_Event wake{};
            wake.type = wakeEvent;
            SDL_PushEvent(&wake);
        });
    }
    freq_ = SDL_GetPerformanceFrequency();
    last_ = SDL_GetPerformanceCounter();
    return true;
}

void WindowLoop::run() {
    while (running_) {
        // In the background nothing is drawn: wait for the next event instead of spinning. In the
        // foreground sleep until the next tick, or, while nothing moves, until the next timer.
        if (!waitAndHandleEvents()) break;
        if (DesktopLoop::quitRequested()) {
            if (!input_.isInBackground()) {
                log("runner: background");
                app_.applicationDidEnterBackground();
            }
            break;
        }
        if (input_.isInBackground()) continue;
        tickAndDraw(slept_);
    }
    director_->setWakeUp(nullptr);
    logDrawTimes(drawTimes_, framesDrawn_);
    // The game saved in the background call; let posted work run once more.
    director_->tick(0);
}

bool WindowLoop::waitAndHandleEvents() {
    SDL_Event e;
    slept_ = 0;
    bool got = false;
    if (input_.isInBackground()) {
        got = SDL_WaitEventTimeout(&e, 100);
    } else {
        const int ms = sleepMilliseconds(director_->timeUntilNextWork(), director_->getAnimationInterval(),
                                         stepper_.pendingSeconds());
        got = ms > 0 ? SDL_WaitEventTimeout(&e, ms) : SDL_PollEvent(&e);
        slept_ = ms / 1000.0;
    }
    while (got) {
        handle(e);
        got = SDL_PollEvent(&e);
    }
    return running_;
}

void WindowLoop::handle(const SDL_Event& e) {
    const bool wasBackground = input_.isInBackground();
    if (e.type == SDL_WINDOWEVENT &&
        (e.window.event == SDL_WINDOWEVENT_EXPOSED || e.window.event == SDL_WINDOWEVENT_SIZE_CHANGED)) {
        mustRedraw_ = true;
        renderer_.invalidateWindow();
    }
    switch (input_.handle(e, *director_->getInputQueue())) {
        case SdlInput::Lifecycle::EnterBackground:
            enterBackground();
            break;
        case SdlInput::Lifecycle::EnterForeground:
            logRunner("runner: foreground");
            app_.applicationWillEnterForeground();
            last_ = SDL_GetPerformanceCounter();
            stepper_.reset();
            mustRedraw_ = true;
            renderer_.invalidateWindow();
            break;
        case SdlInput::Lifecycle::Quit:
            if (!wasBackground) enterBackground();
            running_ = false;
            break;
        case SdlInput::Lifecycle::None:
            break;
    }
}

void WindowLoop::tickAndDraw(double slept) {
    const Uint64 now = SDL_GetPerformanceCounter();
    const double real = double(now - last_) / double(freq_);
    last_ = now;
    // Whole fixed steps, as in headless runs; a long stall (a dragged window, a breakpoint) runs a
    // few and drops the rest instead of fast-forwarding the game. Time slept on purpose is ticked
    // through in full, so timers fire as if the loop had never slept.
    const int ticks = stepper_.advance(real, slept);
    if (ticks == 0) return;
    // Only a frame in which something changed is drawn; a window the system asked to repaint
    // always is.
    if (mustRedraw_ || DrawGeneration::current() != shownGeneration_) {
        shownGeneration_ = DrawGeneration::current();
        const Uint64 drawStart = SDL_GetPerformanceCounter();
        drawFrame(renderer_);
        drawTimes_.push_back(double(SDL_GetPerformanceCounter() - drawStart) / double(freq_));
        if (drawTimes_.size() == 1) logRunner("runner: first frame shown");
        mustRedraw_ = false;
    }
    framesDrawn_ += ticks;
    if (options_.frames && framesDrawn_ >= *options_.frames) endTimedRun();
}

void WindowLoop::endTimedRun() {
    if (!options_.screenshot.empty()) {
        // A skipped frame leaves the window's back buffer undefined: draw before reading it.
        drawFrame(renderer_);
        saveScreenshot(renderer_, options_.screenshot);
    }
    enterBackground();
    running_ = false;
}

}  // namespace

int DesktopLoop::runWindow(Application& app, const RunnerOptions& options) {
    if (!hasDisplay()) {
        logRunner(
            "runner: no display (neither DISPLAY nor WAYLAND_DISPLAY is set); running the headless demo "
            "instead");
        return runHeadlessDemo(app, options, kDemoFolder);
    }
    {
        WindowSession session;
        switch (openWindow(options, session)) {
            case WindowOpened::Yes: {
                WindowLoop loop(app, options, session.window, *session.renderer);
                if (!loop.open()) return kExitLaunchFailed;
                loop.run();
                return kExitOk;
            }
            case WindowOpened::Failed:
                return kExitLaunchFailed;
            case WindowOpened::NoDisplay:
                break;
        }
    }
    // The video subsystem is down again before the headless run starts.
    return runHeadlessDemo(app, options, kDemoFolder);
}

}  // namespace engine
