#include "engine/platform/InputScript.h"

#include <algorithm>
#include <cctype>
#include <cmath>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <limits>
#include <sstream>
#include <string>
#include <utility>
#include <vector>

namespace engine {

namespace {

constexpr double kStep = 1.0 / 60.0;
// Caps that keep a typo from expanding into millions of events or frames past any int.
constexpr double kMaxTime = 3600.0;
constexpr double kMaxDrag = 60.0;
constexpr float kMaxCoordinate = 100000.0f;

struct KeyName {
    const char* name;
    KeyCode key;
};
constexpr KeyName kKeyNames[] = {
    {"back", KeyCode::Back},   {"backspace", KeyCode::Backspace},
    {"enter", KeyCode::Enter}, {"escape", KeyCode::Escape},
    {"space", KeyCode::Space}, {"menu", KeyCode::Menu},
    {"tab", KeyCode::Tab},     {"delete", KeyCode::Delete},
    {"left", KeyCode::Left},   {"right", KeyCode::Right},
    {"up", KeyCode::Up},       {"down", KeyCode::Down},
    {"home", KeyCode::Home},   {"end", KeyCode::End},
};

bool readFloat(std::istringstream& in, float& out, float limit) {
    std::string word;
    if (!(in >> word)) return false;
    char* end = nullptr;
    out = std::strtof(word.c_str(), &end);
    return end && *end == '\0' && std::isfinite(out) && std::fabs(out) <= limit;
}

std::string trim(const std::string& s) {
    size_t b = s.find_first_not_of(" \t\r");
    if (b == std::string::npos) return {};
    size_t e = s.find_last_not_of(" \t\r");
    return s.substr(b, e - b + 1);
}

}  // namespace

KeyCode keyCodeFromName(const std::string& name) {
    std::string lower = name;
    std::transform(lower.begin(), lower.end(), lower.begin(),
                   [](unsigned char c) { return char(std::tolower(c)); });
    for (const auto& k : kKeyNames) {
        if (lower == k.name) return k.key;
    }
    return KeyCode::None;
}

int frameForTime(double time, double step) {
    if (!(time > 0) || !(step > 0)) return 0;
    double frame = std::ceil(time / step - 1e-6);
    return frame >= double(std::numeric_limits<int>::max()) ? std::numeric_limits<int>::max() : int(frame);
}

namespace {

// The commands of one script line, all at the line's time unless a verb spreads them out.
struct LineCommands {
    ScriptCommand base;
    std::vector<ScriptCommand>& out;

    void push(ScriptCommand::Kind kind, double time, Vec2 point) {
        ScriptCommand cmd = base;
        cmd.kind = kind;
        cmd.time = time;
        cmd.point = point;
        out.push_back(cmd);
    }
    void add(ScriptCommand::Kind kind, std::string text = {}, KeyCode key = KeyCode::None) {
        ScriptCommand cmd = base;
        cmd.kind = kind;
        cmd.text = std::move(text);
        cmd.key = key;
        out.push_back(cmd);
    }
};

// Each verb's reader returns why the line is wrong, or "" once its commands are added; nothing is
// added for a wrong line.
std::string parseTouch(const std::string& verb, std::istringstream& in, LineCommands& line) {
    float x = 0, y = 0;
    if (!readFloat(in, x, kMaxCoordinate) || !readFloat(in, y, kMaxCoordinate))
        return "'" + verb + "' needs two coordinates in -100000..100000";
    const Vec2 p(x, y);
    const double time = line.base.time;
    if (verb == "tap") {
        line.push(ScriptCommand::Kind::TouchDown, time, p);
        line.push(ScriptCommand::Kind::TouchUp, time + kStep, p);
    } else if (verb == "down") {
        line.push(ScriptCommand::Kind::TouchDown, time, p);
    } else if (verb == "move") {
        line.push(ScriptCommand::Kind::TouchMove, time, p);
    } else {
        line.push(ScriptCommand::Kind::TouchUp, time, p);
    }
    return {};
}

std::string parseDrag(std::istringstream& in, LineCommands& line) {
    float x0, y0, x1, y1, duration = 0.25f;
    if (!readFloat(in, x0, kMaxCoordinate) || !readFloat(in, y0, kMaxCoordinate) ||
        !readFloat(in, x1, kMaxCoordinate) || !readFloat(in, y1, kMaxCoordinate))
        return "'drag' needs four coordinates in -100000..100000";
    std::string rest;
    if (in >> rest) {
        char* end = nullptr;
        duration = std::strtof(rest.c_str(), &end);
        if (!end || *end != '\0' || !(duration > 0) || duration > kMaxDrag)
            return "'drag' duration must be a positive number of seconds, at most " +
                   std::to_string(int(kMaxDrag));
    }
    const int steps = std::max(1, int(std::lround(duration / kStep)));
    const double time = line.base.time;
    const Vec2 a(x0, y0), b(x1, y1);
    line.push(ScriptCommand::Kind::TouchDown, time, a);
    for (int k = 1; k <= steps; ++k) {
        const float f = float(k) / float(steps);
        line.push(ScriptCommand::Kind::TouchMove, time + k * kStep, a + (b - a) * f);
    }
    line.push(ScriptCommand::Kind::TouchUp, time + (steps + 1) * kStep, b);
    return {};
}

std::string parseKey(std::istringstream& in, LineCommands& line) {
    std::string name;
    in >> name;
    const KeyCode key = keyCodeFromName(name);
    if (key == KeyCode::None) return "unknown key '" + name + "'";
    line.add(ScriptCommand::Kind::Key, {}, key);
    return {};
}

std::string parseText(std::istringstream& in, LineCommands& line) {
    std::string rest;
    std::getline(in, rest);
    // One separating blank belongs to the syntax; further blanks are typed.
    if (!rest.empty() && rest[0] == ' ') rest.erase(0, 1);
    if (rest.empty()) return "'text' needs something to type";
    line.add(ScriptCommand::Kind::Text, rest);
    return {};
}

std::string parseScreenshot(std::istringstream& in, LineCommands& line) {
    std::string path;
    std::getline(in, path);
    path = trim(path);
    if (path.empty()) return "'screenshot' needs a file name";
    line.add(ScriptCommand::Kind::Screenshot, path);
    return {};
}

std::string parseCommand(const std::string& verb, std::istringstream& in, LineCommands& line) {
    if (verb == "tap" || verb == "down" || verb == "move" || verb == "up") return parseTouch(verb, in, line);
    if (verb == "drag") return parseDrag(in, line);
    if (verb == "key") return parseKey(in, line);
    if (verb == "text") return parseText(in, line);
    if (verb == "screenshot") return parseScreenshot(in, line);
    if (verb == "quit") {
        line.add(ScriptCommand::Kind::Quit);
        return {};
    }
    return "unknown command '" + verb + "'";
}

// Reads "at <seconds> <verb>"; returns why the line does not start that way, or "".
std::string parseLead(std::istringstream& in, float& time, std::string& verb) {
    std::string at;
    if (!(in >> at) || at != "at") return "expected 'at <seconds> <command>'";
    if (!readFloat(in, time, float(kMaxTime)) || time < 0)
        return "expected a time in seconds, from 0 to " + std::to_string(int(kMaxTime));
    if (!(in >> verb)) return "missing command";
    return {};
}

}  // namespace

InputScript InputScript::parse(const std::string& text) {
    InputScript script;
    std::istringstream lines(text);
    std::string raw;
    int lineNo = 0;
    while (std::getline(lines, raw)) {
        ++lineNo;
        const std::string line = trim(raw);
        if (line.empty() || line[0] == '#') continue;

        std::istringstream in(line);
        float time = 0;
        std::string verb;
        std::string error = parseLead(in, time, verb);
        if (error.empty()) {
            LineCommands commands{ScriptCommand{}, script.commands};
            commands.base.time = time;
            commands.base.line = lineNo;
            error = parseCommand(verb, in, commands);
        }
        if (!error.empty())
            script.errors.push_back("line " + std::to_string(lineNo) + ": " + error + " ('" + line + "')");
    }
    std::stable_sort(script.commands.begin(), script.commands.end(),
                     [](const ScriptCommand& a, const ScriptCommand& b) { return a.time < b.time; });
    return script;
}

InputScript InputScript::load(const std::string& path) {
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
