#include "engine/platform/SdlGlPause.h"

#include <SDL.h>

namespace engine {

SdlGlPause::SdlGlPause() {
    // Without video there is no SDL context to lend; asking would only leave an error behind.
    if (SDL_WasInit(SDL_INIT_VIDEO) == 0) return;
    context_ = SDL_GL_GetCurrentContext();
    if (!context_) return;
    window_ = SDL_GL_GetCurrentWindow();
    SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), nullptr);
}

SdlGlPause::~SdlGlPause() {
    if (context_) SDL_GL_MakeCurrent(static_cast<SDL_Window*>(window_), context_);
}

}  // namespace engine
