/*
 * Finds, reads and writes the program's files, with assets coming either from disk or from one zip
 * archive. Readers go through resolve(), which returns a path together with the archive when the
 * file is packed, and then branch on that. Writers take paths as given, without the search paths,
 * and replace files through a temporary one. The mutex guards the search paths, the archive and
 * the writable path; it is held while resolving but not during the reads and writes themselves.
 */
#include "engine/storage/FileUtils.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>
#include <optional>

#include "engine/archive/ZipArchive.h"
#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

// The pointer is a function-local static, created on first use, so reset() can drop the object and
// the next getInstance() builds a new one.
std::unique_ptr<FileUtils>& instance() {
    static std::unique_ptr<FileUtils> p;
    return p;
}

// "data" becomes "data/", so callers can append a name directly. An empty string stays empty;
// adding a slash would turn it into the root.
std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

// stat() follows symbolic links, so a link counts as what it points to. Devices, sockets and pipes
// are neither kind and give false.
bool statKind(const std::string& path, bool wantDirectory) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return wantDirectory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

// "a/b.txt" gives "a", "b.txt" gives "." and "/b.txt" gives "/", so the result can always be
// opened as a directory name.
std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

// write() may take only part of the data, so the loop moves on by what was accepted. A call
// interrupted by a signal is simply repeated.
bool writeAll(int fd, const char* data, size_t size) {
    while (size > 0) {
        ssize_t n = ::write(fd, data, size);
        if (n < 0) {
            if (errno == EINTR) continue;
            return false;
        }
        data += n;
        size -= static_cast<size_t>(n);
    }
    return true;
}

// The rename is only durable once the directory entry itself reaches the disk.
void syncDirectory(const std::string& dir) {
    int fd = ::open(dir.c_str(), O_RDONLY | O_DIRECTORY | O_CLOEXEC);
    // Best effort: by now the new file is already in place, so a failure here is not reported.
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

// Writes a temporary file beside the target and renames it over the target, so readers see either
// the old content or the complete new one. It sits in the same directory because rename() cannot
// cross file systems.
bool atomicWrite(const char* data, size_t size, const std::string& path) {
    if (path.empty() || path.back() == '/') {
        log("FileUtils: cannot write to \"%s\": not a file name", path.c_str());
        return false;
    }
    std::string dir = parentOf(path);
    std::error_code ec;
    // The error is not checked here; if the directory is still missing, the open below fails and
    // logs the reason.
    fs::create_directories(dir, ec);
    static std::atomic<unsigned> counter{0};
    // The process id and the counter keep names apart between processes and between threads of one
    // process. O_EXCL then refuses a leftover file of the same name instead of writing into it.
    std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    // The data must reach the disk before the rename; otherwise a crash could leave the final name
    // pointing to an incomplete file.
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    // Kept now because close() and unlink() may change errno before the message is logged.
    int savedErrno = errno;
    // close() stands first so that it runs even when the write has failed, and its own failure
    // counts as well.
    ok = (::close(fd) == 0) && ok;
    if (ok && ::rename(tmp.c_str(), path.c_str()) != 0) {
        savedErrno = errno;
        ok = false;
    }
    if (!ok) {
        ::unlink(tmp.c_str());
        log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(savedErrno));
        return false;
    }
    syncDirectory(dir);
    return true;
}

std::string defaultWritablePath() {
    // SDL allocates this string, so it is copied and then released with SDL_free(). The current
    // directory is the fallback.
    if (char* pref = SDL_GetPrefPath("Tilefall", "tilefall")) {
        std::string dir = pref;
        SDL_free(pref);
        return withSlash(dir);
    }
    std::error_code ec;
    return withSlash(fs::current_path(ec).string());
}

// An SDL stream that owns the bytes it reads from, so a loader that keeps its stream open (a font,
// streamed music) keeps the packed asset alive exactly as long as it needs it.
struct OwnedBytes {
    std::string bytes;
    // Stays between 0 and bytes.size(); ownedRead() relies on that when it subtracts.
    Sint64 pos = 0;
};

OwnedBytes* ownedOf(SDL_RWops* rw) { return static_cast<OwnedBytes*>(rw->hidden.unknown.data1); }

Sint64 ownedSize(SDL_RWops* rw) { return static_cast<Sint64>(ownedOf(rw)->bytes.size()); }

// Positions from 0 up to and including the size are accepted: in a 100 byte asset, -10 from the
// end gives 90. Anything outside returns the -1 of SDL_SetError() and leaves the position alone.
Sint64 ownedSeek(SDL_RWops* rw, Sint64 offset, int whence) {
    OwnedBytes* o = ownedOf(rw);
    Sint64 base = whence == RW_SEEK_SET ? 0 : whence == RW_SEEK_CUR ? o->pos : ownedSize(rw);
    Sint64 target = base + offset;
    if (target < 0 || target > ownedSize(rw)) return SDL_SetError("seek outside the asset");
    o->pos = target;
    return target;
}

// Reads whole items only and returns their number. With 10 bytes left and items of 4, it copies 2
// items, moves on by 8 and leaves the last 2 bytes unread. A size of zero returns early, as it
// would divide by zero.
size_t ownedRead(SDL_RWops* rw, void* ptr, size_t size, size_t count) {
    OwnedBytes* o = ownedOf(rw);
    if (size == 0) return 0;
    size_t left = o->bytes.size() - static_cast<size_t>(o->pos);
    size_t n = std::min(count, left / size);
    if (n == 0) return 0;
    std::memcpy(ptr, o->bytes.data() + o->pos, n * size);
    o->pos += static_cast<Sint64>(n * size);
    return n;
}

size_t ownedWrite(SDL_RWops*, const void*, size_t, size_t) {
    SDL_SetError("assets are read-only");
    return 0;
}

// Frees both the bytes and the stream, so the stream pointer must not be used after closing.
int ownedClose(SDL_RWops* rw) {
    delete ownedOf(rw);
    SDL_FreeRW(rw);
    return 0;
}

// Takes over the bytes and hands them to the stream, whose close callback frees them. Returns
// nullptr when SDL cannot allocate the stream.
SDL_RWops* rwopsOwning(std::string bytes) {
    SDL_RWops* rw = SDL_AllocRW();
    if (!rw) return nullptr;
    rw->size = ownedSize;
    rw->seek = ownedSeek;
    rw->read = ownedRead;
    rw->write = ownedWrite;
    rw->close = ownedClose;
    rw->type = SDL_RWOPS_UNKNOWN;
    rw->hidden.unknown.data1 = new OwnedBytes{std::move(bytes), 0};
    return rw;
}

// Tells whether a file on disk has the same size and CRC as an archive entry. The size is compared
// first, so a file of another length is rejected without being read.
bool fileMatches(const std::string& path, const ZipArchive::Entry& entry) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0 || !S_ISREG(st.st_mode)) return false;
    if (static_cast<uint64_t>(st.st_size) != entry.size) return false;
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) return false;
    uint32_t crc = 0;
    char buf[65536];
    bool ok = true;
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0 && errno == EINTR) continue;
        // A read error leaves the loop through the next line, and ok then forces a mismatch
        // whatever the checksum is.
        if (n < 0) ok = false;
        if (n <= 0) break;
        // Passing the previous value back in continues the checksum across chunks, so the file
        // never has to be in memory whole.
        crc = crc32(buf, static_cast<size_t>(n), crc);
    }
    ::close(fd);
    return ok && crc == entry.crc;
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new FileUtils());
    return p.get();
}

// Destroys the object along with its search paths, archive and writable path; pointers from
// getInstance() are invalid afterwards.
void FileUtils::reset() { instance().reset(); }

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    std::lock_guard lock(mutex_);
    std::string d = withSlash(dir);
    // Earlier paths win in resolve(), so front lets a directory override the ones already added.
    if (front) {
        searchPaths_.insert(searchPaths_.begin(), d);
    } else {
        searchPaths_.push_back(d);
    }
}

void FileUtils::setSearchPaths(const std::vector<std::string>& dirs) {
    std::lock_guard lock(mutex_);
    searchPaths_.clear();
    for (const auto& d : dirs) searchPaths_.push_back(withSlash(d));
}

std::vector<std::string> FileUtils::getSearchPaths() const {
    std::lock_guard lock(mutex_);
    return searchPaths_;
}

bool FileUtils::setAssetArchive(const std::string& zipPath) {
    std::string error;
    // Opened before the lock is taken, so other threads can go on resolving meanwhile. If it
    // fails, the archive set before stays in use.
    std::shared_ptr<const ZipArchive> archive = ZipArchive::open(zipPath, error);
    if (!archive) {
        log("FileUtils: cannot open asset archive \"%s\": %s", zipPath.c_str(), error.c_str());
        return false;
    }
    std::lock_guard lock(mutex_);
    archive_ = std::move(archive);
    return true;
}

void FileUtils::clearAssetArchive() {
    std::lock_guard lock(mutex_);
    // Drops only this reference; a reader that has already resolved a packed file holds its own
    // and can finish.
    archive_.reset();
}

std::string FileUtils::getAssetArchive() const {
    std::lock_guard lock(mutex_);
    return archive_ ? archive_->path() : std::string();
}

// Absolute names are checked on disk only. Relative ones are tried in the archive first, then in
// each search path in order. The result has an empty path when nothing matches, and packed is set
// only for archive entries.
FileUtils::Resolved FileUtils::resolve(const std::string& filename, bool wantDirectory) const {
    if (filename.empty()) return {};
    if (filename.front() == '/') return {statKind(filename, wantDirectory) ? filename : std::string(), nullptr};
    std::lock_guard lock(mutex_);
    if (archive_) {
        if (wantDirectory ? archive_->hasDirectory(filename) : archive_->hasFile(filename))
            return {filename, archive_};
    } else if (searchPaths_.empty()) {
        return {statKind(filename, wantDirectory) ? filename : std::string(), nullptr};
    }
    for (const auto& dir : searchPaths_) {
        // With the search path "data/", the name "img/a.png" is tested as "data/img/a.png", and
        // the first hit wins.
        std::string candidate = dir + filename;
        if (statKind(candidate, wantDirectory)) return {candidate, nullptr};
    }
    return {};
}

// A file is preferred to a directory of the same name. For a packed file the result is its name
// inside the archive, which cannot be opened on disk; localPathForFilename() gives a real path.
std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string path = resolve(filename, false).path;
    return path.empty() ? resolve(filename, true).path : path;
}

bool FileUtils::isFileExist(const std::string& filename) const { return !resolve(filename, false).path.empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const { return !resolve(dirPath, true).path.empty(); }

bool FileUtils::readFile(const std::string& filename, std::string& out) const {
    out.clear();
    Resolved found = resolve(filename, false);
    const std::string& path = found.path;
    if (path.empty()) {
        log("FileUtils: file not found: \"%s\"", filename.c_str());
        return false;
    }
    // The lock is already released here; the reference in found keeps the archive alive during the
    // read even if another thread replaces it.
    if (found.packed) {
        std::string error;
        if (found.packed->read(path, out, error)) return true;
        log("FileUtils: cannot read \"%s\" from \"%s\": %s", path.c_str(), found.packed->path().c_str(),
            error.c_str());
        return false;
    }
    int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        log("FileUtils: cannot open \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n < 0) {
            if (errno == EINTR) continue;
            log("FileUtils: cannot read \"%s\": %s", path.c_str(), std::strerror(errno));
            ::close(fd);
            // Discards what was read so far, so a failed read does not pass for a short file.
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

// An empty result can mean an empty file or a failed read; callers that must tell them apart use
// readFile().
std::string FileUtils::getStringFromFile(const std::string& filename) const {
    std::string out;
    readFile(filename, out);
    return out;
}

std::vector<uint8_t> FileUtils::getDataFromFile(const std::string& filename) const {
    std::string s;
    readFile(filename, s);
    return std::vector<uint8_t>(s.begin(), s.end());
}

// The caller owns the stream and must close it. A packed asset is unpacked into memory that the
// stream owns, while a file on disk is opened directly.
SDL_RWops* FileUtils::openAsset(const std::string& filename) const {
    Resolved found = resolve(filename, false);
    if (found.path.empty()) {
        log("FileUtils: file not found: \"%s\"", filename.c_str());
        return nullptr;
    }
    SDL_RWops* rw = nullptr;
    if (found.packed) {
        std::string bytes;
        if (!readFile(filename, bytes)) return nullptr;
        rw = rwopsOwning(std::move(bytes));
    } else {
        rw = SDL_RWFromFile(found.path.c_str(), "rb");
    }
    if (!rw) log("FileUtils: cannot open \"%s\": %s", found.path.c_str(), SDL_GetError());
    return rw;
}

// Gives a path for code that needs a real file. Files on disk are returned as they are; a packed
// one is copied below the writable path, under "packed/" plus its entry name. An empty string
// means failure.
std::string FileUtils::localPathForFilename(const std::string& filename) const {
    Resolved found = resolve(filename, false);
    if (found.path.empty()) {
        log("FileUtils: file not found: \"%s\"", filename.c_str());
        return {};
    }
    if (!found.packed) return found.path;
    // Entry names come from the archive; one must not place its copy outside the copies' folder.
    if (!isSafeRelativePath(found.path)) {
        log("FileUtils: refusing to copy packed \"%s\": not a plain relative name", found.path.c_str());
        return {};
    }
    std::string target = getWritablePath() + "packed/" + found.path;
    std::optional<ZipArchive::Entry> entry = found.packed->stat(found.path);
    // An earlier copy is reused only while its size and CRC match the entry, so a changed archive
    // leads to a fresh copy.
    if (entry && fileMatches(target, *entry)) return target;
    std::string bytes;
    if (!readFile(filename, bytes) || !writeStringToFile(bytes, target)) {
        log("FileUtils: cannot copy packed \"%s\" to \"%s\"", found.path.c_str(), target.c_str());
        return {};
    }
    log("FileUtils: copied packed \"%s\" to \"%s\"", found.path.c_str(), target.c_str());
    return target;
}

// The length comes from the view, so zero bytes inside the content are written too.
bool FileUtils::writeStringToFile(std::string_view content, const std::string& path) const {
    return atomicWrite(content.data(), content.size(), path);
}

bool FileUtils::writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const {
    return atomicWrite(reinterpret_cast<const char*>(data.data()), data.size(), path);
}

bool FileUtils::createDirectory(const std::string& path) const {
    if (path.empty()) return false;
    std::error_code ec;
    fs::create_directories(path, ec);
    // Judged by the outcome and not by the error code, so a directory that already exists counts
    // as success.
    if (statKind(path, true)) return true;
    log("FileUtils: cannot create directory \"%s\": %s", path.c_str(),
        ec ? ec.message().c_str() : "not a directory");
    return false;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    // A slip in a caller's path arithmetic must not wipe the file system root.
    std::error_code ec;
    // Resolves ".." and links before the comparison, so a path such as "/home/.." is recognised as
    // the root and refused.
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    if (path.empty() || ec || p == p.root_path()) {
        log("FileUtils: refusing to remove directory \"%s\"", path.c_str());
        return false;
    }
    // A path where nothing exists counts as removed, while a plain file gives false and is left
    // alone. symlink_status() does not follow links, so a dangling link still counts as existing.
    if (!statKind(path, true)) return !fs::exists(fs::symlink_status(path, ec));
    fs::remove_all(path, ec);
    if (ec) {
        log("FileUtils: cannot remove directory \"%s\": %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    // A file that is already gone counts as removed, so calling this twice is harmless.
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    log("FileUtils: cannot remove \"%s\": %s", path.c_str(), std::strerror(errno));
    return false;
}

// Works out the default on first use and keeps it. A non-empty result ends in a slash, so callers
// append names directly.
std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(mutex_);
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Kept absolute: a relative one would be looked up through the search paths by the readers.
    std::error_code ec;
    // Normalising removes detours: "/a/b/../c" becomes "/a/c". An empty argument stays empty,
    // which makes the next getWritablePath() return to the default.
    fs::path absolute = dir.empty() ? fs::path(dir) : fs::absolute(fs::path(dir), ec);
    std::string d = withSlash(ec ? dir : absolute.lexically_normal().string());
    // The path is stored even if the directory cannot be created; createDirectory() logs that
    // case.
    createDirectory(d);
    std::lock_guard lock(mutex_);
    writablePath_ = d;
}

// Accepts only names that stay below the folder they are appended to: "a/b.png" passes, while
// "/a", "../a", "a/./b" and "a//b" do not.
bool FileUtils::isSafeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    // A backslash separates folders on some systems, and a zero byte would cut the name short in C
    // calls.
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
    // The equal sign matters for a trailing slash: in "a/" the second part starts at 2, the size
    // of the name, and is rejected as empty.
    while (start <= name.size()) {
        size_t end = name.find('/', start);
        if (end == std::string_view::npos) end = name.size();
        std::string_view part = name.substr(start, end - start);
        if (part.empty() || part == "." || part == "..") return false;
        start = end + 1;
    }
    return true;
}

}  // namespace engine
