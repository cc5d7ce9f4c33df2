#pragma once
// Read-only access to the files packed in a zip archive, the way a phone's package carries the game's
// assets. Entries are looked up by their relative name ("play/a.png"); folders exist implicitly as the
// prefixes of entry names. Failures come back as false with a reason in `error`, so callers decide
// how to report them. One archive may be read from several threads: reads are serialised.

#include <cstdint>
#include <memory>
#include <mutex>
#include <optional>
#include <string>
#include <string_view>
#include <unordered_map>
#include <unordered_set>

typedef struct zip zip_t;

namespace engine {

class ZipArchive {
  public:
    struct Entry {
        uint64_t size = 0;
        uint32_t crc = 0;  // CRC-32 of the uncompressed bytes, as the archive records it
    };

    // nullptr with the reason in `error` when the file is missing or is not a readable zip.
    static std::unique_ptr<ZipArchive> open(const std::string& path, std::string& error);
    ~ZipArchive();
    ZipArchive(const ZipArchive&) = delete;
    ZipArchive& operator=(const ZipArchive&) = delete;

    const std::string& path() const { return path_; }
    std::optional<Entry> stat(std::string_view name) const;
    bool hasFile(std::string_view name) const { return stat(name).has_value(); }
    bool hasDirectory(std::string_view name) const;
    // The whole uncompressed entry; false (and `out` empty) when it is missing, damaged or its
    // checksum does not match.
    bool read(std::string_view name, std::string& out, std::string& error) const;

  private:
    ZipArchive() = default;

    std::string path_;
    zip_t* zip_ = nullptr;
    mutable std::mutex mutex_;
    struct Indexed {
        uint64_t index = 0;
        Entry entry;
    };
    std::unordered_map<std::string, Indexed> files_;
    std::unordered_set<std::string> directories_;  // without the trailing '/'
};

// CRC-32 (the zip polynomial) of a buffer, continuing from `crc` for data read in pieces.
uint32_t crc32(const void* data, size_t size, uint32_t crc = 0);

}  // namespace engine
