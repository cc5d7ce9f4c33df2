// tilefall: the desktop runner. Opens a portrait window (or renders headless), hands the command
// line to the application and runs the frame loop. `tilefall --help` lists the options and the format
// of the --script files.

#include <SDL.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "ApplicationFactory.h"
#include "engine/base/Log.h"
#include "engine/net/HttpClient.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/platform/RunnerOptions.h"
#include "engine/scene/Director.h"

int main(int argc, char** argv) {
    // libcurl, opened on the HTTP worker, brings along a TLS library for protocols the game never
    // speaks, which would set itself up (and its trust modules) on load. HTTPS does not depend on it:
    // libcurl initialises its own TLS explicitly. Set before any thread starts.
    setenv("GNUTLS_NO_IMPLICIT_INIT", "1", 0);
    engine::RunnerOptionsResult parsed = engine::parseRunnerOptions(argc, argv);
    if (parsed.options.help) {
        std::fputs(engine::runnerUsage().c_str(), stdout);
        return engine::DesktopLoop::kExitOk;
    }
    if (!parsed.ok()) {
        for (const std::string& e : parsed.errors) std::fprintf(stderr, "tilefall: %s\n", e.c_str());
        std::fprintf(stderr, "tilefall: see --help\n");
        return engine::DesktopLoop::kExitBadArguments;
    }
    const engine::RunnerOptions& options = parsed.options;
    // The player sees warnings and the runner's messages; the game's chatter only on request.
    engine::setConsoleLogLevel(options.verbose ? engine::LogLevel::Debug : engine::LogLevel::Warning);

    std::string executableDir;
    if (char* base = SDL_GetBasePath()) {
        executableDir = base;
        SDL_free(base);
    }
    engine::DesktopLoop::configure(options, executableDir, TILEFALL_SOURCE_DIR);

    int code = engine::DesktopLoop::kExitLaunchFailed;
    {
        std::unique_ptr<engine::Application> app = createApplication();
        code = options.headless ? engine::DesktopLoop::runHeadless(*app, options)
                                : engine::DesktopLoop::runWindow(*app, options);
        // Aborts what is still in flight, even against a server that never answers.
        engine::HttpClient::reset();
        engine::Director::reset();
    }
    SDL_Quit();
    return code;
}
