/*
 * Formats log messages and hands each finished line to stderr and to an optional sink. The
 * printf-style functions expand their arguments through format() and then meet logLine() in
 * write(), which applies the console rules. One mutex guards the sink, the stderr switch and the
 * threshold, so they can be changed while other threads log.
 */
#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

// A function-local static is built on first use, so logging from another file's static initializer
// finds a ready mutex.
std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
bool g_toStderr = true;
LogLevel g_consoleLevel = LogLevel::Debug;

// Not a level of its own: runner lines are Info in the sink but bypass the console threshold.
void write(const std::string& line, LogLevel level, bool alwaysOnConsole) {
    LogSink current;
    {
        std::lock_guard lock(logMutex());
        // With the threshold at Warning, log() stays off the console while logRunner(), also Info,
        // still prints.
        if (g_toStderr && (alwaysOnConsole || level >= g_consoleLevel)) std::fprintf(stderr, "%s\n", line.c_str());
        current = sink();
    }
    // The copied sink runs after the lock is released, so a sink that logs or calls setLogSink()
    // does not deadlock on this non-recursive mutex.
    if (current) current(line);
}

std::string format(const char* fmt, va_list args) {
    // Measuring consumes a va_list, so the first pass runs on a copy and leaves args for the
    // second. An empty result or a formatting error yields an empty line.
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, fmt, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), fmt, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    return line;
}

}  // namespace

void logLine(const std::string& line, LogLevel level) { write(line, level, false); }

#define TILEFALL_LOG_BODY(level, always)  \
    va_list args;                         \
    va_start(args, fmt);                  \
    std::string line = format(fmt, args); \
    va_end(args);                         \
    write(line, level, always)

void log(const char* fmt, ...) { TILEFALL_LOG_BODY(LogLevel::Info, false); }
void logDebug(const char* fmt, ...) { TILEFALL_LOG_BODY(LogLevel::Debug, false); }
void logWarning(const char* fmt, ...) { TILEFALL_LOG_BODY(LogLevel::Warning, false); }
void logError(const char* fmt, ...) { TILEFALL_LOG_BODY(LogLevel::Error, false); }
void logRunner(const char* fmt, ...) { TILEFALL_LOG_BODY(LogLevel::Info, true); }

#undef TILEFALL_LOG_BODY

LogSink setLogSink(LogSink s) {
    std::lock_guard lock(logMutex());
    LogSink previous = std::move(sink());
    sink() = std::move(s);
    return previous;
}

void setLogToStderr(bool enabled) {
    std::lock_guard lock(logMutex());
    g_toStderr = enabled;
}

void setConsoleLogLevel(LogLevel level) {
    std::lock_guard lock(logMutex());
    g_consoleLevel = level;
}

LogLevel consoleLogLevel() {
    std::lock_guard lock(logMutex());
    return g_consoleLevel;
}

}  // namespace engine
