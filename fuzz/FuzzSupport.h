#pragma once
// Shared set-up of the fuzz targets: quiet logs (a target may log on every input) and a scratch
// folder of the process for readers that only take files.

#include <unistd.h>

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
        auto d = base / ("tilefall-fuzz-" + std::to_string(getpid()));
        std::filesystem::create_directories(d);
        std::atexit([] {
            std::error_code ec;
            std::filesystem::remove_all(scratchDir(), ec);
        });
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
