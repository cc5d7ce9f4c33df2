#include "engine/platform/RunnerOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

RunnerOptions& activeOptions() {
    static RunnerOptions options;
    return options;
}

template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

bool parseSize(const std::string& text, Size& out) {
    size_t x = text.find_first_of("xX");
    if (x == std::string::npos) return false;
    int w = 0, h = 0;
    if (!parseNumber(text.substr(0, x), w) || !parseNumber(text.substr(x + 1), h)) return false;
    if (w <= 0 || h <= 0 || w > 16384 || h > 16384) return false;
    out = Size(float(w), float(h));
    return true;
}

}  // namespace

bool isHttpBaseUrl(const std::string& text, std::string* why) {
    auto fail = [&](const char* reason) {
        if (why) *why = reason;
        return false;
    };
    std::string lower;
    for (char c : text) lower += char(std::tolower(static_cast<unsigned char>(c)));
    size_t hostStart = 0;
    if (lower.rfind("http://", 0) == 0) {
        hostStart = 7;
    } else if (lower.rfind("https://", 0) == 0) {
        hostStart = 8;
    } else {
        return fail("its scheme is not http or https");
    }
    for (char c : text) {
        if (std::isspace(static_cast<unsigned char>(c)) || std::iscntrl(static_cast<unsigned char>(c)))
            return fail("the address holds a space or control character");
    }
    size_t hostEnd = text.find_first_of("/?#", hostStart);
    std::string authority = text.substr(hostStart, hostEnd == std::string::npos ? std::string::npos : hostEnd - hostStart);
    if (authority.empty() || authority[0] == ':') return fail("the address has no host");
    if (authority.find('@') != std::string::npos) return fail("the address must not hold a user name");
    if (hostEnd != std::string::npos && text[hostEnd] != '/') return fail("a base address has no query or fragment");
    return true;
}

const RunnerOptions& RunnerOptions::active() { return activeOptions(); }
void RunnerOptions::setActive(const RunnerOptions& options) { activeOptions() = options; }

RunnerOptionsResult parseRunnerOptions(int argc, const char* const* argv) {
    std::vector<std::string> args;
    for (int i = 1; i < argc; ++i) args.emplace_back(argv[i]);
    return parseRunnerOptions(args);
}

RunnerOptionsResult parseRunnerOptions(const std::vector<std::string>& args) {
    RunnerOptionsResult result;
    RunnerOptions& o = result.options;
    auto error = [&](const std::string& message) { result.errors.push_back(message); };

    for (size_t i = 0; i < args.size(); ++i) {
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Accept both "--size 640x1136" and "--size=640x1136".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        auto takeValue = [&](std::string& out) {
            if (hasInlineValue) {
                out = value;
                return true;
            }
            if (i + 1 >= args.size()) {
                error(arg + " needs a value");
                return false;
            }
            out = args[++i];
            return true;
        };

        if (arg == "--help" || arg == "-h") {
            o.help = true;
        } else if (arg == "--headless") {
            o.headless = true;
        } else if (arg == "--start") {
            o.start = true;
        } else if (arg == "--continue") {
            o.continueGame = true;
        } else if (arg == "--size") {
            Size s;
            if (takeValue(value)) {
                if (parseSize(value, s))
                    o.frameSize = s;
                else
                    error("--size expects WxH in pixels, e.g. 640x1136 (got '" + value + "')");
            }
        } else if (arg == "--frames") {
            int n = 0;
            if (takeValue(value)) {
                if (parseNumber(value, n) && n > 0)
                    o.frames = n;
                else
                    error("--frames expects a positive whole number (got '" + value + "')");
            }
        } else if (arg == "--seed") {
            uint64_t n = 0;
            if (takeValue(value)) {
                if (parseNumber(value, n))
                    o.seed = n;
                else
                    error("--seed expects a non-negative whole number (got '" + value + "')");
            }
        } else if (arg == "--stage") {
            int n = 0;
            if (takeValue(value)) {
                if (parseNumber(value, n) && n >= 1)
                    o.stage = n;
                else
                    error("--stage expects a stage number from 1 (got '" + value + "')");
            }
        } else if (arg == "--autoplay") {
            int n = 0;
            if (takeValue(value)) {
                if (parseNumber(value, n) && n >= 1)
                    o.autoplay = n;
                else
                    error("--autoplay expects a number of stages from 1 (got '" + value + "')");
            }
        } else if (arg == "--screenshot") {
            if (takeValue(value)) o.screenshot = value;
        } else if (arg == "--script") {
            if (takeValue(value)) o.script = value;
        } else if (arg == "--data") {
            // An empty value would quietly mean the real user directory.
            if (takeValue(value)) {
                if (!value.empty())
                    o.dataDir = value;
                else
                    error("--data expects a directory, not an empty name");
            }
        } else if (arg == "--lang") {
            if (takeValue(value)) {
                if (value.empty())
                    error("--lang expects a language code such as en or zh");
                else
                    o.language = value;
            }
        } else if (arg == "--offline") {
            o.offline = true;
        } else if (arg == "--ad-demo") {
            o.adDemo = true;
        } else if (arg == "--server" || arg == "--param-server" || arg == "--promo-server" || arg == "--ad-server" ||
                   arg == "--ad2-server") {
            if (takeValue(value)) {
                std::string why;
                if (!isHttpBaseUrl(value, &why)) {
                    error(arg + " expects an http:// or https:// address: " + why + " (got '" + value + "')");
                } else {
                    // The services append their paths, which start with "/".
                    while (value.size() > 1 && value.back() == '/') value.pop_back();
                    if (arg == "--server") o.server = value;
                    if (arg == "--param-server") o.paramServer = value;
                    if (arg == "--promo-server") o.promoServer = value;
                    if (arg == "--ad-server") o.adServer = value;
                    if (arg == "--ad2-server") o.ad2Server = value;
                }
            }
        } else {
            error("unknown option '" + args[i] + "' (see --help)");
        }
    }
    return result;
}

std::string runnerUsage() {
    return R"(Usage: tilefall [options]

Window mode (default) opens a portrait window; headless mode renders into memory.

  --help              show this text
  --size WxH          frame size in pixels (window default: the largest 9:16 window that
                      fits the display; headless default: 640x1136)
  --headless          no window: fixed 1/60 s steps, software rendering
  --frames N          number of frames to run (headless default: 120, or until the script's
                      last command; in a window: close after N frames)
  --screenshot FILE   write the last frame as PNG
  --script FILE       headless: timed input, see below
  --seed N            seed the game's random source
  --data DIR          writable directory, not empty (default: the user's data directory)
  --lang CODE         language the host reports (en, zh, ja, ko, th, ...)
  --start             start a new game at once
  --stage N           start a new game at stage N
  --continue          continue the saved game
  --autoplay STAGES   a greedy player taps the largest group until STAGES stages have
                      ended (a failed stage starts a new game; lessons are skipped), then quits

Online services (the defaults reach only this machine, 127.0.0.1):
  --server URL        base address of every online service (http:// or https://)
  --param-server URL  online-parameter server (build default http://127.0.0.1:6601)
  --promo-server URL  cross-promotion server (build default http://127.0.0.1:8801)
  --ad-server URL     first ad feed (build default http://127.0.0.1:8802)
  --ad2-server URL    second ad feed (build default http://127.0.0.1:8803)
                      a service's own option wins over --server
  --offline           send no network request at all
  --ad-demo           ask the first ad feed for one ad at launch (with --start: the play
                      scene's ad panel shows it; tools/dev/ad_demo_server.py answers)

Script format: one command per line, times in seconds of game time, coordinates in
design points (640 wide, origin bottom-left); '#' starts a comment line. Times run up to
3600 s and a drag lasts at most 60 s; a line beyond that is reported with its number and skipped.
  at 2.5 tap 320 500              finger down, up one frame later
  at 3 drag 320 300 320 800 0.5   press, move for 0.5 s (default 0.25), release
  at 3 down X Y | move X Y | up X Y
  at 4 key back                   back, backspace, enter, escape, space, menu, tab, delete,
                                  left, right, up, down, home, end
  at 4.2 text ABC                 typed text (rest of the line)
  at 6 screenshot out/menu.png    write the frame drawn at that time
  at 9 quit                       stop after that frame
Without a display, window mode says so and runs a headless demo that writes screenshots.
)";
}

Size defaultHeadlessFrameSize() { return Size(640, 1136); }

Size largestPortraitFrame(Size usable) {
    if (usable.width <= 0 || usable.height <= 0) return defaultHeadlessFrameSize();
    // Whole pixels, exactly 9:16: a multiple of (9, 16).
    int k = int(std::min(usable.width / 9.0f, usable.height / 16.0f));
    if (k < 1) k = 1;
    return Size(float(9 * k), float(16 * k));
}

}  // namespace engine
