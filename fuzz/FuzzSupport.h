#pragma once
// Shared set-up of the fuzz targets: quiet logs (a target may log on every input) and a scratch
// folder of the process for readers that only take files.

#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstddef>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>

#include "engine/base/Log.h"

namespace fuzzsupport {

inline void quiet() {
    engine::setLogToStderr(false);
    engine::setLogSink(nullptr);
}

inline std::string text(const uint8_t* data, size_t size) {
    return std::string(reinterpret_cast<const char*>(data), size);
}

inline const std::filesystem::path& scratchDir() {
    static const std::filesystem::path dir = [] {
        // Memory-backed where there is one: the store syncs on every write, which a disk makes slow.
        std::error_code ec;
        std::filesystem::path base = std::filesystem::is_directory("/dev/shm", ec)
                                         ? std::filesystem::path("/dev/shm")
                                         : std::filesystem::temp_directory_path();
        // libFuzzer ends its runs with _Exit, so no exit handler tidies up: each run removes the
        // folders of runs whose process is gone.
        const std::string prefix = "tilefall-fuzz-";
        for (const auto& e : std::filesystem::directory_iterator(base, ec)) {
            std::string name = e.path().filename().string();
            if (name.rfind(prefix, 0) != 0) continue;
            pid_t pid = pid_t(std::atol(name.c_str() + prefix.size()));
            if (pid > 0 && kill(pid, 0) != 0 && errno == ESRCH) std::filesystem::remove_all(e.path(), ec);
        }
        auto d = base / (prefix + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        return d;
    }();
    return dir;
}

// Writes the input to a file of the scratch folder and returns its path.
inline std::string writeScratch(const std::string& name, const uint8_t* data, size_t size) {
    auto path = scratchDir() / name;
    std::ofstream(path, std::ios::binary | std::ios::trunc)
        .write(reinterpret_cast<const char*>(data), std::streamsize(size));
    return path.string();
}

}  // namespace fuzzsupport
