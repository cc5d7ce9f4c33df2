/*
 * Turns command-line arguments into a RunnerOptions value plus a list of error messages, and holds
 * the process-wide copy that the game reads. Parsing makes one pass from left to right; a bad
 * argument adds an error and leaves its field as it was, and the pass goes on. Parsing does not
 * publish anything: the caller has to hand the result to setActive before active() shows it. The
 * remaining functions check server addresses and choose frame sizes.
 */
#include "engine/platform/RunnerOptions.h"

#include <algorithm>
#include <cctype>
#include <charconv>
#include <cmath>

namespace engine {

namespace {

// A function-local static is built on first use, so active() gives defaults even before setActive
// has run. Both work on this one object, so a reference kept from active() sees later changes.
RunnerOptions& activeOptions() {
    static RunnerOptions options;
    return options;
}

// Succeeds only if the whole text is one number that fits T: "12px", " 12", "+12" and overflowing
// values fail. With "12px" the 12 is already in out when false is returned, so callers parse into
// a local and copy it only on success.
template <class T>
bool parseNumber(const std::string& text, T& out) {
    if (text.empty()) return false;
    const char* end = text.data() + text.size();
    auto [ptr, ec] = std::from_chars(text.data(), end, out);
    return ec == std::errc() && ptr == end;
}

// Splits at the first x, so "640x1136" gives 640 and 1136, while "1x2x3" fails because "2x3" is
// not a number. Each side must lie in 1..16384, and out is written only when both do.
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

// The checks run from the scheme through the characters to the host, and the first failure decides
// the message. why may be null and is left untouched on success.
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
        // A copy, because an inline value is cut off below while args[i] keeps the full text for
        // the unknown-option message.
        std::string arg = args[i];
        std::string value;
        bool hasInlineValue = false;
        // Accept both "--size 640x1136" and "--size=640x1136".
        if (size_t eq = arg.find('='); arg.rfind("--", 0) == 0 && eq != std::string::npos) {
            value = arg.substr(eq + 1);
            arg = arg.substr(0, eq);
            hasInlineValue = true;
        }
        // Gives the inline value if there is one, otherwise takes the next argument and moves i
        // past it so the loop does not read it as an option. That next argument is taken even if
        // it starts with "--". At the end of the list it records the error itself, so callers just
        // skip their work on false.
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
            // Parsing into an unsigned type makes "-1" fail, so the full 64-bit range is usable
            // without a separate sign check.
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
        } else if (arg == "--verbose") {
            o.verbose = true;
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
    // Generated from RunnerUsage.txt, which scripts/play also prints, so the two never drift.
    return
#include "engine/platform/RunnerUsage.inc"
        ;
}

Size defaultHeadlessFrameSize() { return Size(640, 1136); }

// The smaller of the two ratios decides, rounded down. A usable area of 1920x1000 gives min(213.3,
// 62.5), so k is 62 and the frame 558x992. An empty or negative area falls back to the headless
// size.
Size largestPortraitFrame(Size usable) {
    if (usable.width <= 0 || usable.height <= 0) return defaultHeadlessFrameSize();
    // Whole pixels, exactly 9:16: a multiple of (9, 16).
    int k = int(std::min(usable.width / 9.0f, usable.height / 16.0f));
    // An area smaller than 9x16 would give 0 and an empty frame; 9x16 is the floor even though it
    // does not fit.
    if (k < 1) k = 1;
    return Size(float(9 * k), float(16 * k));
}

}  // namespace engine
