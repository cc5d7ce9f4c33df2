/*
 * Opens a zip file read-only, indexes its entries once, and answers lookups from that index. open
 * records the libzip index, size and checksum of files and collects folder names; stat and
 * hasDirectory use just these tables, while read goes back to the libzip handle and checks what it
 * unpacked. Names are indexed without leading or trailing slashes.
 */
#include "engine/archive/ZipArchive.h"

#include <zip.h>

#include <array>

namespace engine {
namespace {

std::string stripSlashes(std::string_view name) {
    while (!name.empty() && name.front() == '/') name.remove_prefix(1);
    while (!name.empty() && name.back() == '/') name.remove_suffix(1);
    return std::string(name);
}

std::string zipError(int code) {
    zip_error_t e;
    zip_error_init_with_code(&e, code);
    // The text belongs to e, so it is copied before zip_error_fini frees it.
    std::string text = zip_error_strerror(&e);
    zip_error_fini(&e);
    return text;
}

}  // namespace

std::unique_ptr<ZipArchive> ZipArchive::open(const std::string& path, std::string& error) {
    int code = 0;
    // No ZIP_CHECKCONS: it rejects archives whose local headers defer sizes to a data descriptor, as
    // streaming packers write them. Damaged entries are caught by the checksum when read.
    zip_t* z = zip_open(path.c_str(), ZIP_RDONLY, &code);
    if (!z) {
        error = zipError(code);
        return nullptr;
    }
    std::unique_ptr<ZipArchive> archive(new ZipArchive());
    archive->path_ = path;
    archive->zip_ = z;
    zip_int64_t count = zip_get_num_entries(z, 0);
    for (zip_int64_t i = 0; i < count; ++i) {
        zip_stat_t st;
        zip_stat_init(&st);
        if (zip_stat_index(z, static_cast<zip_uint64_t>(i), 0, &st) != 0 || !st.name) continue;
        std::string raw = st.name;
        std::string name = stripSlashes(raw);
        if (name.empty()) continue;
        // Taken from the raw name, since the slash that marks a folder is stripped from name.
        bool isDir = raw.back() == '/';
        if (!isDir) {
            Indexed idx;
            idx.index = static_cast<uint64_t>(i);
            idx.entry.size = (st.valid & ZIP_STAT_SIZE) ? st.size : 0;
            idx.entry.crc = (st.valid & ZIP_STAT_CRC) ? st.crc : 0;
            archive->files_.emplace(name, idx);
        }
        // Every parent folder of an entry exists, whether or not the archive lists it.
        size_t end = isDir ? name.size() : name.find_last_of('/');
        // For a/b/c.txt, end goes 3, 1, npos and adds a/b and a; a folder entry a/b/ starts at its
        // full length and adds itself first. The end > 0 test keeps end - 1 from wrapping.
        while (end != std::string::npos && end > 0) {
            archive->directories_.insert(name.substr(0, end));
            end = name.find_last_of('/', end - 1);
        }
    }
    return archive;
}

ZipArchive::~ZipArchive() {
    if (zip_) zip_discard(zip_);
}

std::optional<ZipArchive::Entry> ZipArchive::stat(std::string_view name) const {
    // Matched as given: unlike in hasDirectory, slashes are not stripped here, so /a.txt is not
    // found.
    auto it = files_.find(std::string(name));
    if (it == files_.end()) return std::nullopt;
    return it->second.entry;
}

bool ZipArchive::hasDirectory(std::string_view name) const {
    std::string key = stripSlashes(name);
    // An empty name, or one of slashes alone, means the archive root, which exists even in an
    // empty archive.
    return key.empty() || directories_.count(key) > 0;
}

bool ZipArchive::read(std::string_view name, std::string& out, std::string& error) const {
    out.clear();
    auto it = files_.find(std::string(name));
    if (it == files_.end()) {
        error = "no such entry";
        return false;
    }
    // Reads share one libzip handle, which must not be used by several threads at once.
    std::lock_guard lock(mutex_);
    zip_file_t* f = zip_fopen_index(zip_, it->second.index, 0);
    if (!f) {
        error = zip_strerror(zip_);
        return false;
    }
    out.resize(static_cast<size_t>(it->second.entry.size));
    size_t done = 0;
    bool ok = true;
    while (done < out.size()) {
        // May return fewer bytes than asked for; 0 means the data ended before the recorded size.
        zip_int64_t n = zip_fread(f, out.data() + done, out.size() - done);
        if (n <= 0) {
            ok = false;
            break;
        }
        done += static_cast<size_t>(n);
    }
    // Reading past the end makes libzip compare the checksum of what it inflated.
    char extra = 0;
    if (ok && zip_fread(f, &extra, 1) != 0) ok = false;
    // Fetched before zip_fclose, which frees the file handle that owns the text.
    if (!ok) error = zip_file_strerror(f);
    zip_fclose(f);
    if (!ok) {
        if (error.empty() || error == "No error") error = "entry is shorter than recorded";
        out.clear();
        return false;
    }
    if (crc32(out.data(), out.size()) != it->second.entry.crc) {
        error = "checksum mismatch";
        out.clear();
        return false;
    }
    return true;
}

// The CRC-32 that zip files use, with one table lookup per byte. Inverting on entry and exit lets
// a caller pass an earlier result as crc to go on with the next block; size 0 returns crc
// unchanged.
uint32_t crc32(const void* data, size_t size, uint32_t crc) {
    static const std::array<uint32_t, 256> table = [] {
        std::array<uint32_t, 256> t{};
        for (uint32_t i = 0; i < 256; ++i) {
            uint32_t c = i;
            for (int k = 0; k < 8; ++k) c = (c & 1) ? 0xEDB88320u ^ (c >> 1) : c >> 1;
            t[i] = c;
        }
        return t;
    }();
    const auto* p = static_cast<const unsigned char*>(data);
    crc = ~crc;
    for (size_t i = 0; i < size; ++i) crc = table[(crc ^ p[i]) & 0xFFu] ^ (crc >> 8);
    return ~crc;
}

}  // namespace engine
