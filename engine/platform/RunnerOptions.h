#pragma once
// The desktop runner's command line, parsed into plain values. The game reads the options it
// cares about (language, start mode, stage) through RunnerOptions::active() once the runner has set
// them; tests build the struct directly.

#include <cstdint>
#include <optional>
#include <string>
#include <vector>

#include "engine/base/Types.h"

namespace engine {

struct RunnerOptions {
    bool help = false;
    bool headless = false;
    std::optional<Size> frameSize;  // --size WxH, frame pixels
    std::optional<int> frames;      // --frames N (headless; a window closes after N)
    std::string screenshot;         // --screenshot FILE.png (after the last frame)
    std::string script;             // --script FILE (timed input)
    std::optional<uint64_t> seed;   // --seed N
    std::string dataDir;            // --data DIR (writable directory)
    std::string language;           // --lang CODE (what the host reports)
    bool start = false;             // --start: skip straight into a new game
    std::optional<int> stage;       // --stage N: start at stage N
    bool continueGame = false;      // --continue: continue the saved game
    std::optional<int> autoplay;    // --autoplay STAGES: a greedy player plays that many stages
    // Online services' base addresses (http/https, no trailing slash); empty: the build's setting.
    std::string server;             // --server URL: every service
    std::string paramServer;        // --param-server URL
    std::string promoServer;        // --promo-server URL
    std::string adServer;           // --ad-server URL
    std::string ad2Server;          // --ad2-server URL
    bool offline = false;           // --offline: send no request at all
    bool verbose = false;           // --verbose: every log line on the console
    bool adDemo = false;            // --ad-demo: ask the first ad feed for one ad at launch

    // The options of this process (defaults until the runner sets them).
    static const RunnerOptions& active();
    static void setActive(const RunnerOptions& options);
};

struct RunnerOptionsResult {
    RunnerOptions options;
    std::vector<std::string> errors;  // one line per argument that could not be used
    bool ok() const { return errors.empty(); }
};

// Parses argv (argv[0] is skipped).
RunnerOptionsResult parseRunnerOptions(int argc, const char* const* argv);
RunnerOptionsResult parseRunnerOptions(const std::vector<std::string>& args);

// Whether text is an http:// or https:// base address with a host; `why` says what is wrong.
bool isHttpBaseUrl(const std::string& text, std::string* why = nullptr);

// The text `tilefall --help` prints: every option and the script format.
std::string runnerUsage();

// The portrait 9:16 frame used when --size is not given: headless 640x1136; in a window the largest
// 9:16 size that fits the usable display area.
Size defaultHeadlessFrameSize();
Size largestPortraitFrame(Size usableDisplay);

}  // namespace engine
