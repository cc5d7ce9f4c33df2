#pragma once
// The game's application object, as the host sees it. The desktop loop (and on the phone the host
// activity) calls applicationDidFinishLaunching once the director and services exist, then
// applicationDidEnterBackground when the window is minimised or the process is about to quit (so the
// game can save), and applicationWillEnterForeground when it is restored. One instance per process.

namespace engine {

class Application {
  public:
    Application();
    virtual ~Application();
    Application(const Application&) = delete;
    Application& operator=(const Application&) = delete;

    // The live application, or null.
    static Application* getInstance();

    // Builds the first scene; false aborts the start-up.
    virtual bool applicationDidFinishLaunching() = 0;
    virtual void applicationDidEnterBackground() = 0;
    virtual void applicationWillEnterForeground() = 0;
};

}  // namespace engine
