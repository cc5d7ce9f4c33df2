#include "XDisplay.h"

#include <SDL.h>
#include <SDL_syswm.h>
#include <dlfcn.h>
#include <sys/wait.h>
#include <unistd.h>

#include <cerrno>
#include <csignal>

namespace testsupport {

namespace {
// Xvfb on display `number`, or -1 when it did not come up (the number was taken, or no Xvfb).
pid_t startXvfb(int number, std::string& display) {
    int fds[2];
    if (pipe(fds) != 0) return -1;
    const pid_t pid = fork();
    if (pid == 0) {
        // Only its display pipe: an inherited pipe of the test framework would never see its end.
        for (int fd = 3; fd < 1024; ++fd)
            if (fd != fds[1]) close(fd);
        const std::string name = ":" + std::to_string(number);
        const std::string fd = std::to_string(fds[1]);
        execlp("Xvfb", "Xvfb", name.c_str(), "-displayfd", fd.c_str(), "-screen", "0", "320x240x24",
               "-nolisten", "tcp", "-noreset", static_cast<char*>(nullptr));
        _exit(127);
    }
    close(fds[1]);
    // Xvfb writes its display number once it listens, then a newline in a write of its own; the pipe
    // must stay open until that newline, or the server dies of the failed write. Nothing arrives
    // when it could not start.
    std::string line;
    char c = 0;
    while (pid > 0 && line.size() < 16) {
        const ssize_t n = read(fds[0], &c, 1);
        if (n < 0 && errno == EINTR) continue;
        if (n <= 0 || c == '\n') break;
        line += c;
    }
    close(fds[0]);
    if (c != '\n' || line.empty()) {
        if (pid > 0) {
            kill(pid, SIGTERM);
            waitpid(pid, nullptr, 0);
        }
        return -1;
    }
    display = ":" + line;
    return pid;
}
}  // namespace

VirtualDisplay::VirtualDisplay() {
    // A number of its own rather than the first free one, so servers that tests start side by side
    // do not race for one; a number already taken is left for the next.
    for (int attempt = 0; attempt < 8 && pid_ <= 0; ++attempt) {
        const int number = 100 + int((unsigned(getpid()) * 7u + unsigned(attempt) * 131u) % 3000u);
        pid_ = startXvfb(number, display_);
    }
}

VirtualDisplay::~VirtualDisplay() {
    if (pid_ <= 0) return;
    kill(pid_, SIGTERM);
    waitpid(pid_, nullptr, 0);
}

std::vector<uint32_t> captureXWindow(SDL_Window* window) {
    std::vector<uint32_t> pixels;
#if defined(SDL_VIDEO_DRIVER_X11)
    SDL_SysWMinfo wm;
    SDL_VERSION(&wm.version);
    if (!SDL_GetWindowWMInfo(window, &wm) || wm.subsystem != SDL_SYSWM_X11) return pixels;
    // libX11 is SDL's, already loaded; the test program does not link it.
    void* x11 = dlopen("libX11.so.6", RTLD_NOW | RTLD_LOCAL);
    if (!x11) return pixels;
    using GetImage = XImage* (*)(Display*, Drawable, int, int, unsigned, unsigned, unsigned long, int);
    using DestroyImage = int (*)(XImage*);
    auto getImage = reinterpret_cast<GetImage>(dlsym(x11, "XGetImage"));
    auto destroyImage = reinterpret_cast<DestroyImage>(dlsym(x11, "XDestroyImage"));
    int w = 0, h = 0;
    SDL_GetWindowSize(window, &w, &h);
    XImage* shot = getImage && destroyImage ? getImage(wm.info.x11.display, wm.info.x11.window, 0, 0,
                                                       unsigned(w), unsigned(h), ~0ul, ZPixmap)
                                            : nullptr;
    if (shot && shot->bits_per_pixel == 32) {
        pixels.resize(size_t(w) * size_t(h));
        for (int y = 0; y < h; ++y) {
            const auto* row = reinterpret_cast<const uint32_t*>(shot->data + y * shot->bytes_per_line);
            for (int x = 0; x < w; ++x) pixels[size_t(y) * size_t(w) + x] = row[x] & 0xffffffu;
        }
    }
    if (shot) destroyImage(shot);
    dlclose(x11);
#else
    (void)window;
#endif
    return pixels;
}

}  // namespace testsupport
