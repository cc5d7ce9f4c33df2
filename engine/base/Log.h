#pragma once
// The engine's printf-style log function. Lines go to stderr and to an optional sink, which
// tests install to capture exactly what the game wrote.

#include <functional>
#include <string>

namespace engine {

using LogSink = std::function<void(const std::string& line)>;

void log(const char* format, ...) __attribute__((format(printf, 1, 2)));
// Writes a line that is already formatted (no printf interpretation).
void logLine(const std::string& line);

// Replaces the sink; pass nullptr to remove it. Returns the previous one.
LogSink setLogSink(LogSink sink);
// Whether lines also go to stderr (on by default; quiet tests may turn it off).
void setLogToStderr(bool enabled);

}  // namespace engine
