#pragma once
// Timed input for headless runs, read from a text file so a tester can drive the game without a
// window. One command per line, times in seconds of game time from the first frame, coordinates in
// design points (origin bottom-left):
//
//   at 2.5 tap 320 500              finger down, and up one frame later
//   at 3 drag 320 300 320 800 0.5   finger down, moves each frame for 0.5 s (default 0.25), up
//   at 3 down 320 300 / move 320 400 / up 320 400   single touch phases (touch id 0)
//   at 4 key back                   press and release: back, backspace, enter, escape, space, menu,
//                                   tab, delete, left, right, up, down, home, end
//   at 4.2 text ABC                 typed text: the rest of the line, UTF-8
//   at 6 screenshot out/menu.png    writes the frame drawn at that time as PNG
//   at 9 quit                       ends the run after that frame
//
// Times run from 0 to 3600 s, drags last at most 60 s, coordinates stay in -100000..100000.
// Blank lines and lines starting with '#' are ignored. A line that cannot be read is reported with
// its number and skipped; the rest of the script still runs.

#include <string>
#include <vector>

#include "engine/base/Types.h"
#include "engine/events/KeyCode.h"

namespace engine {

struct ScriptCommand {
    enum class Kind { TouchDown, TouchMove, TouchUp, Key, Text, Screenshot, Quit };
    double time = 0;  // seconds
    Kind kind = Kind::Quit;
    Vec2 point;  // design points, touch commands
    KeyCode key = KeyCode::None;
    std::string text;  // typed text or screenshot path
    int line = 0;      // source line, for messages
};

struct InputScript {
    // Sorted by time; commands of equal time keep their file order.
    std::vector<ScriptCommand> commands;
    std::vector<std::string> errors;  // "line N: ..." for every line that was skipped

    static InputScript parse(const std::string& text);
    // A missing or unreadable file gives one error and no commands.
    static InputScript load(const std::string& path);

    double endTime() const { return commands.empty() ? 0 : commands.back().time; }
};

// Frame index (0-based, fixed step) on which a command at `time` is delivered: the first frame whose
// start time is not earlier than the command, so `at 0` lands on the first frame.
int frameForTime(double time, double step);

// "back" -> KeyCode::Back ...; KeyCode::None for an unknown name.
KeyCode keyCodeFromName(const std::string& name);

}  // namespace engine
