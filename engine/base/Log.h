#pragma once
// The engine's printf-style log function. Every line has a level; the console (stderr) shows
// lines at or above its threshold plus the runner's own messages, while the optional sink, which
// tests install to capture exactly what the game wrote, receives every line whatever its level.

#include <functional>
#include <string>

namespace engine {

enum class LogLevel { Debug = 0, Info = 1, Warning = 2, Error = 3 };

using LogSink = std::function<void(const std::string& line)>;

// Info level: the game's ordinary diagnostics.
void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logDebug(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logWarning(const char* format, ...) __attribute__((format(printf, 1, 2)));
void logError(const char* format, ...) __attribute__((format(printf, 1, 2)));
// The desktop runner's messages to the person who started it: always on the console.
void logRunner(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes a line that is already formatted (no printf interpretation).
void logLine(const std::string& line, LogLevel level = LogLevel::Info);

// Replaces the sink; pass nullptr to remove it. Returns the previous one.
LogSink setLogSink(LogSink sink);
// Whether lines also go to stderr (on by default; quiet tests may turn it off).
void setLogToStderr(bool enabled);
// The lowest level the console shows. Debug (everything) by default, so tests and tools see every
// line; the runner raises it to Warning unless --verbose.
void setConsoleLogLevel(LogLevel level);
LogLevel consoleLogLevel();

}  // namespace engine
