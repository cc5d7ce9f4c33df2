#pragma once
// Lends the game thread to another GL context for a moment. A window's SDL renderer may keep its own
// GL context current on this thread; a second context (the shader module's offscreen one) can only be
// made current once SDL's is released. The destructor makes SDL's context current again.

namespace engine {

class SdlGlPause {
  public:
    SdlGlPause();
    ~SdlGlPause();
    SdlGlPause(const SdlGlPause&) = delete;
    SdlGlPause& operator=(const SdlGlPause&) = delete;

  private:
    void* window_ = nullptr;
    void* context_ = nullptr;
};

}  // namespace engine
