#include "engine/base/Log.h"

#include <cstdarg>
#include <cstdio>
#include <mutex>
#include <vector>

namespace engine {
namespace {

std::mutex& logMutex() {
    static std::mutex m;
    return m;
}
LogSink& sink() {
    static LogSink s;
    return s;
}
bool g_toStderr = true;

}  // namespace

void logLine(const std::string& line) {
    LogSink current;
    {
        std::lock_guard lock(logMutex());
        if (g_toStderr) std::fprintf(stderr, "%s\n", line.c_str());
        current = sink();
    }
    if (current) current(line);
}

void log(const char* format, ...) {
    va_list args;
    va_start(args, format);
    va_list copy;
    va_copy(copy, args);
    int n = std::vsnprintf(nullptr, 0, format, copy);
    va_end(copy);
    std::string line;
    if (n > 0) {
        std::vector<char> buf(static_cast<size_t>(n) + 1);
        std::vsnprintf(buf.data(), buf.size(), format, args);
        line.assign(buf.data(), static_cast<size_t>(n));
    }
    va_end(args);
    logLine(line);
}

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

}  // namespace engine
