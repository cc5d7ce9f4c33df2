#pragma once
// The desktop runner's main loops. configure() applies the options every mode shares (seed,
// writable directory, language, asset search paths); runWindow() opens the portrait window and runs
// at 60 frames a second until the window is closed; runHeadless() renders fixed 1/60 s frames into
// memory, feeds the timed input script and writes screenshots. Each returns the process exit code.

#include <string>

#include "engine/platform/RunnerOptions.h"

namespace engine {

class Application;
struct InputScript;

class DesktopLoop {
  public:
    static constexpr int kExitOk = 0;
    static constexpr int kExitLaunchFailed = 1;
    static constexpr int kExitBadArguments = 2;
    static constexpr int kExitScreenshotFailed = 3;

    // executableDir: the folder of the running program (ends in '/'), whose ../../assets is the build's.
    static void configure(const RunnerOptions& options, const std::string& executableDir,
                          const std::string& sourceDir);
    // Without a display: says so and runs the headless demo instead.
    static int runWindow(Application& app, const RunnerOptions& options);
    static int runHeadless(Application& app, const RunnerOptions& options);
    static int runHeadlessScript(Application& app, const RunnerOptions& options, const InputScript& script);
    // What runWindow falls back to: a headless run that writes a few screenshots into `folder`.
    static int runHeadlessDemo(Application& app, RunnerOptions options, const std::string& folder);
    // Asks the running loop to end after the current frame, as closing the window does (the game
    // saves). Safe from any thread and from a signal handler.
    static void requestQuit();
    static bool quitRequested();
    // Whether a window could be shown (a display server, or a video driver asked for by name).
    static bool hasDisplay();
};

}  // namespace engine
