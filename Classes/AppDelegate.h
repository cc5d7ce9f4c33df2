#pragma once
// The game's application object. The runner (or the host activity) calls applicationDidFinishLaunching
// once the director exists: it sets the design resolution and ipadAdaptation from the frame, creates
// the long-lived objects and runs the loading screen (or, when the runner was told to, the play scene
// at once). Entering the background stops drawing and saves the player record, which also saves a game
// in progress; returning to the foreground only restarts drawing.

#include "engine/base/Types.h"
#include "engine/platform/Application.h"

class AppDelegate : public engine::Application {
  public:
    // The drawing-surface attributes asked for before launch, in bits.
    struct SurfaceAttributes {
        int red, green, blue, alpha, depth, stencil;
    };
    static constexpr SurfaceAttributes kSurfaceAttributes{8, 8, 8, 8, 24, 8};

    // The design size for a frame of w x h pixels and the margin that goes with it.
    struct DesignResolution {
        engine::Size size;
        int margin;
    };
    static DesignResolution designResolutionFor(engine::Size frame);

    bool applicationDidFinishLaunching() override;
    void applicationDidEnterBackground() override;
    void applicationWillEnterForeground() override;
};
