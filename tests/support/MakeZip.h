#pragma once
// Writes small zip archives for tests with libzip, the way a packer would.

#include <zip.h>

#include <string>
#include <utility>
#include <vector>

namespace testing_zip {

struct ZipEntry {
    std::string name;
    std::string bytes;
    bool stored = false;  // uncompressed, so a test can find and damage the bytes in the file
};

inline bool makeZip(const std::string& path, const std::vector<ZipEntry>& entries) {
    int error = 0;
    zip_t* z = zip_open(path.c_str(), ZIP_CREATE | ZIP_TRUNCATE, &error);
    if (!z) return false;
    for (const ZipEntry& e : entries) {
        zip_source_t* src = zip_source_buffer(z, e.bytes.data(), e.bytes.size(), 0);
        zip_int64_t index = src ? zip_file_add(z, e.name.c_str(), src, ZIP_FL_ENC_UTF_8) : -1;
        if (index < 0) {
            zip_source_free(src);
            zip_discard(z);
            return false;
        }
        zip_set_file_compression(z, static_cast<zip_uint64_t>(index), e.stored ? ZIP_CM_STORE : ZIP_CM_DEFLATE, 0);
    }
    return zip_close(z) == 0;  // the buffers are read here, so `entries` must live until now
}

}  // namespace testing_zip
