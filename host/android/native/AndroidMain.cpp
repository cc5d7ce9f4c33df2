// The phone's entry. SDL's Java activity loads libtilefall.so and runs SDL_main on its game thread once
// the drawing surface exists; from there the game runs in the same window loop as on the desktop, which
// also turns the activity's pause and resume into the game's background and foreground calls. The
// host channel was installed when the library was loaded (JNI_OnLoad).

#include <SDL.h>

#include <cstdlib>

#include "AppDelegate.h"
#include "engine/platform/DesktopLoop.h"
#include "engine/platform/RunnerOptions.h"
#include "engine/scene/Director.h"

int SDL_main(int, char*[]) {
    // Nothing comes on a command line here: the store lives in SDL's per-app directory and the assets
    // where the activity put them (TILEFALL_ASSETS), as the loop's configuration reads them.
    engine::RunnerOptions options;
    // The back button is the game's: on the main menu it asks the host for its exit dialog, instead of
    // SDL's activity closing at once.
    SDL_SetHint(SDL_HINT_ANDROID_TRAP_BACK_BUTTON, "1");
    engine::DesktopLoop::configure(options, "", "");
    int code = engine::DesktopLoop::kExitLaunchFailed;
    {
        AppDelegate app;
        code = engine::DesktopLoop::runWindow(app, options);
        engine::Director::reset();
    }
    SDL_Quit();
    return code;
}
