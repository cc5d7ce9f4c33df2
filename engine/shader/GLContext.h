#pragma once
// The offscreen GLES 2 context that shader programs compile and draw in. Our frames are drawn by SDL's
// renderer, which runs no custom shaders, so a sprite with a program state is rendered here into a
// texture first (see ShaderProgramState). The context is made on first use only: a game that shows no
// effect never opens an EGL display. Headless it runs on Mesa's surfaceless platform; where no display
// can be had at all, that is logged once and every shaded sprite draws unshaded.
//
// Game thread only. Nothing here is thread-safe, like the rest of the scene graph.

#include <cstdint>
#include <optional>
#include <string>

#include "engine/platform/SdlGlPause.h"

namespace engine {

class GLContext {
  public:
    static GLContext& getInstance();

    // Makes the context current for its lifetime (creating it on first use) and releases it after,
    // so SDL's own GL context, if any, is current again. Scopes nest.
    class Scope {
      public:
        Scope();
        ~Scope();
        Scope(const Scope&) = delete;
        Scope& operator=(const Scope&) = delete;
        bool ok() const { return ok_; }

      private:
        bool ok_ = false;
        std::optional<SdlGlPause> sdlPause_;
    };

    // Whether a context exists or can be made now.
    bool isAvailable();
    // Grows by one every time a context is made; GL objects of an older generation are gone.
    uint64_t getGeneration() const { return generation_; }
    // "renderer (GL version)" of the live context, empty before one exists.
    const std::string& describe() const { return description_; }

    // Destroys the context, with every program and texture in it, makes a new one and sends
    // kEventRendererRecreated through the director's dispatcher. False when no new one can be made.
    bool recreate();

  private:
    GLContext() = default;
    bool ensure();
    bool create();
    void destroy();
    bool makeCurrent();
    void release();

    void* display_ = nullptr;
    void* config_ = nullptr;
    void* context_ = nullptr;
    void* surface_ = nullptr;  // a 1x1 pbuffer, only where surfaceless contexts are not offered
    bool displayInitialised_ = false;
    bool unavailable_ = false;  // logged once; tried again only by recreate()
    int depth_ = 0;
    uint64_t generation_ = 0;
    std::string description_;
    std::string failure_;  // the EGL step that failed last, for the log
};

}  // namespace engine
