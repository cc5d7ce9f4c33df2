#pragma once
// A virtual X server for tests that need a real window system, and a capture of what it shows.

#include <sys/types.h>

#include <cstdint>
#include <string>
#include <vector>

struct SDL_Window;

namespace testsupport {

// Xvfb on a display of its own for as long as the object lives; display() is empty when none
// could be started (no Xvfb on this machine).
class VirtualDisplay {
  public:
    VirtualDisplay();
    ~VirtualDisplay();
    VirtualDisplay(const VirtualDisplay&) = delete;
    VirtualDisplay& operator=(const VirtualDisplay&) = delete;
    const std::string& display() const { return display_; }

  private:
    pid_t pid_ = -1;
    std::string display_;
};

// The pixels the X server holds for an SDL window (0xRRGGBB, top row first); empty when the window
// is no X window or cannot be read.
std::vector<uint32_t> captureXWindow(SDL_Window* window);

}  // namespace testsupport
