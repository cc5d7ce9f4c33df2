/*
 * Turns a text of timed lines into input commands sorted by time, which the headless loop replays
 * frame by frame. load() reads a file and hands its contents to parse(), which works line by line:
 * a bad line adds a message to the errors and is skipped, so the other lines still take effect.
 * Taps and drags are expanded here into single touch events, and frameForTime() maps an event's
 * time to the frame that runs it.
 */
#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>

namespace engine {

namespace {

// Equal to the headless loop's step, so events spaced one kStep apart land on consecutive frames.
constexpr double kStep = 1.0 / 60.0;
// Caps that keep a typo from expanding into millions of events or frames past any int.
constexpr double kMaxTime = 3600.0;
// At 60 steps a second, the longest drag expands to 3600 moves.
constexpr double kMaxDrag = 60.0;
constexpr float kMaxCoordinate = 100000.0f;

struct KeyName {
    const char* name;
    KeyCode key;
};
// Names must be lower case here, because the lookup lowers its input before comparing.
constexpr KeyName kKeyNames[] = {
    {"back", KeyCode::Back},   {"backspace", KeyCode::Backspace},
    {"enter", KeyCode::Enter}, {"escape", KeyCode::Escape},
    {"space", KeyCode::Space}, {"menu", KeyCode::Menu},
    {"tab", KeyCode::Tab},     {"delete", KeyCode::Delete},
    {"left", KeyCode::Left},   {"right", KeyCode::Right},
    {"up", KeyCode::Up},       {"down", KeyCode::Down},
    {"home", KeyCode::Home},   {"end", KeyCode::End},
};

// The whole word must be a number: "1.5x", "nan" and "inf" all fail. The limit is inclusive and
// applies to both signs, so a caller that wants no negatives checks that itself. `out` may be
// overwritten even on failure.
bool readFloat(std::istringstream& in, float& out, float limit) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= limit;
}

// Stripping '\r' lets files with Windows line ends parse, since getline leaves it on the line.
std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

KeyCode keyCodeFromName(const std::string& name) {
    std::string lower = name;
    // tolower is undefined for negative values, hence the unsigned char parameter.
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& k : kKeyNames) {
        if (lower == k.name) return k.key;
    }
    return KeyCode::None;
}

// Rounds up, so an event never runs before its time: 0.02 s is 1.2 steps and gives frame 2. The
// 1e-6 absorbs division noise, so 3.0000000001 steps still give frame 3, not 4. The negated tests
// also send NaN to frame 0, and the clamp avoids an undefined conversion to int.
int frameForTime(double time, double step) {
    if (!(time > 0) || !(step > 0)) return 0;
    double frame = std::ceil(time / step - 1e-6);
    return frame >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(frame);
}

InputScript InputScript::parse(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;
        // Only records the message; each caller must still move on to the next line.
        auto fail = [&](const std::string& why) {
            script.errors.push_back("line " + std::to_string(lineNo) + ": " + why + " ('" + line + "')");
        };

        std::istringstream in(line);
        std::string at, verb;
        float time = 0;
        if (!(in >> at) || at != "at") {
            fail("expected 'at <seconds> <command>'");
            continue;
        }
        if (!readFloat(in, time, float(kMaxTime)) || time < 0) {
            fail("expected a time in seconds, from 0 to " + std::to_string(int(kMaxTime)));
            continue;
        }
        if (!(in >> verb)) {
            fail("missing command");
            continue;
        }
        ScriptCommand c;
        c.time = time;
        c.line = lineNo;
        // Copies c so that every event expanded from one line keeps that line's number.
        auto push = [&](ScriptCommand::Kind kind, double t, Vec2 p) {
            ScriptCommand cmd = c;
            cmd.kind = kind;
            cmd.time = t;
            cmd.point = p;
            script.commands.push_back(cmd);
        };

        if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") {
            float x = 0, y = 0;
            if (!readFloat(in, x, kMaxCoordinate) || !readFloat(in, y, kMaxCoordinate)) {
                fail("'" + verb + "' needs two coordinates in -100000..100000");
                continue;
            }
            Vec2 p(x, y);
            // The release comes one step after the press, so each gets its own tick: a tap at 1 s
            // presses in frame 60 and releases in frame 61.
            if (verb == "tap") {
                push(ScriptCommand::Kind::TouchDown, time, p);
                push(ScriptCommand::Kind::TouchUp, time + kStep, p);
            } else if (verb == "down") {
                push(ScriptCommand::Kind::TouchDown, time, p);
            } else if (verb == "move") {
                push(ScriptCommand::Kind::TouchMove, time, p);
            } else {
                push(ScriptCommand::Kind::TouchUp, time, p);
            }
        } else if (verb == "drag") {
            float x0, y0, x1, y1, duration = 0.25f;
            if (!readFloat(in, x0, kMaxCoordinate) || !readFloat(in, y0, kMaxCoordinate) ||
                !readFloat(in, x1, kMaxCoordinate) || !readFloat(in, y1, kMaxCoordinate)) {
                fail("'drag' needs four coordinates in -100000..100000");
                continue;
            }
            // The duration is optional and stays at 0.25 s when the line ends here.
            std::string rest;
            if (in >> rest) {
                char* end = nullptr;
                duration = std::strtof(rest.c_str(), &end);
                if (!end || *end != '\0' || !(duration > 0) || duration > kMaxDrag) {
                    fail("'drag' duration must be a positive number of seconds, at most " +
                         std::to_string(int(kMaxDrag)));
                    continue;
                }
            }
            // The default 0.25 s gives 15 steps: the press, 15 moves, then the release at step 16.
            // The minimum of one keeps the division below valid and gives even the shortest drag a
            // move.
            int steps = std::max(1, int(std::lround(duration / kStep)));
            Vec2 a(x0, y0), b(x1, y1);
            push(ScriptCommand::Kind::TouchDown, time, a);
            for (int k = 1; k <= steps; ++k) {
                // f reaches exactly 1 on the last step, so the final move is at b, where the
                // release follows.
                float f = float(k) / float(steps);
                push(ScriptCommand::Kind::TouchMove, time + k * kStep, a + (b - a) * f);
            }
            push(ScriptCommand::Kind::TouchUp, time + (steps + 1) * kStep, b);
        } else if (verb == "key") {
            std::string name;
            in >> name;
            // A missing name stays empty, matches no table entry and is reported as unknown.
            c.key = keyCodeFromName(name);
            if (c.key == KeyCode::None) {
                fail("unknown key '" + name + "'");
                continue;
            }
            c.kind = ScriptCommand::Kind::Key;
            script.commands.push_back(c);
        } else if (verb == "text") {
            // getline keeps the blanks between words, which >> would split on. Trailing blanks are
            // already gone, trimmed with the line.
            std::string rest;
            std::getline(in, rest);
            // One separating blank belongs to the syntax; further blanks are typed.
            if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
            if (rest.empty()) {
                fail("'text' needs something to type");
                continue;
            }
            c.kind = ScriptCommand::Kind::Text;
            c.text = rest;
            script.commands.push_back(c);
        } else if (verb == "screenshot") {
            // Reading to the end of the line allows file names with spaces.
            std::string path;
            std::getline(in, path);
            path = trim(path);
            if (path.empty()) {
                fail("'screenshot' needs a file name");
                continue;
            }
            c.kind = ScriptCommand::Kind::Screenshot;
            c.text = path;
            script.commands.push_back(c);
        } else if (verb == "quit") {
            c.kind = ScriptCommand::Kind::Quit;
            script.commands.push_back(c);
        } else {
            fail("unknown command '" + verb + "'");
        }
    }
    // A drag's later events can fall after the commands of following lines, and the loop stops at
    // the first command not yet due, so order matters. The stable sort keeps script order for
    // equal times, such as a down and an up at the same moment.
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
    // With an error code the filesystem calls report failure by returning false instead of
    // throwing, so a bad path ends as an entry in the errors.
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        InputScript script;
        script.errors.push_back(std::filesystem::exists(path, ec)
                                    ? "script '" + path + "' is not a regular file"
                                    : "cannot read script file '" + path + "'");
        return script;
    }
    std::ifstream in(path, std::ios::binary);
    if (!in) {
        InputScript script;
        script.errors.push_back("cannot read script file '" + path + "'");
        return script;
    }
    std::ostringstream text;
    text << in.rdbuf();
    return parse(text.str());
}

}  // namespace engine
