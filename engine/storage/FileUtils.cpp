#include "engine/storage/FileUtils.h"

#include <SDL.h>
#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <atomic>
#include <cerrno>
#include <cstring>
#include <filesystem>
#include <memory>

#include "engine/base/Log.h"

namespace engine {
namespace {

namespace fs = std::filesystem;

std::unique_ptr<FileUtils>& instance() {
    static std::unique_ptr<FileUtils> p;
    return p;
}

std::string withSlash(std::string dir) {
    if (!dir.empty() && dir.back() != '/') dir += '/';
    return dir;
}

bool statKind(const std::string& path, bool wantDirectory) {
    struct stat st {};
    if (::stat(path.c_str(), &st) != 0) return false;
    return wantDirectory ? S_ISDIR(st.st_mode) : S_ISREG(st.st_mode);
}

std::string parentOf(const std::string& path) {
    auto slash = path.find_last_of('/');
    if (slash == std::string::npos) return ".";
    if (slash == 0) return "/";
    return path.substr(0, slash);
}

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
    if (fd < 0) return;
    ::fsync(fd);
    ::close(fd);
}

bool atomicWrite(const char* data, size_t size, const std::string& path) {
    if (path.empty() || path.back() == '/') {
        log("FileUtils: cannot write to \"%s\": not a file name", path.c_str());
        return false;
    }
    std::string dir = parentOf(path);
    std::error_code ec;
    fs::create_directories(dir, ec);
    static std::atomic<unsigned> counter{0};
    std::string tmp = path + ".tmp." + std::to_string(::getpid()) + "." + std::to_string(counter++);
    int fd = ::open(tmp.c_str(), O_WRONLY | O_CREAT | O_EXCL | O_CLOEXEC, 0644);
    if (fd < 0) {
        log("FileUtils: cannot write \"%s\": %s", path.c_str(), std::strerror(errno));
        return false;
    }
    bool ok = writeAll(fd, data, size) && ::fsync(fd) == 0;
    int savedErrno = errno;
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
    if (char* pref = SDL_GetPrefPath("Tilefall", "tilefall")) {
        std::string dir = pref;
        SDL_free(pref);
        return withSlash(dir);
    }
    std::error_code ec;
    return withSlash(fs::current_path(ec).string());
}

}  // namespace

FileUtils* FileUtils::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new FileUtils());
    return p.get();
}

void FileUtils::reset() { instance().reset(); }

void FileUtils::addSearchPath(const std::string& dir, bool front) {
    std::lock_guard lock(mutex_);
    std::string d = withSlash(dir);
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

std::string FileUtils::resolve(const std::string& filename, bool wantDirectory) const {
    if (filename.empty()) return {};
    if (filename.front() == '/') return statKind(filename, wantDirectory) ? filename : std::string();
    std::lock_guard lock(mutex_);
    if (searchPaths_.empty()) return statKind(filename, wantDirectory) ? filename : std::string();
    for (const auto& dir : searchPaths_) {
        std::string candidate = dir + filename;
        if (statKind(candidate, wantDirectory)) return candidate;
    }
    return {};
}

std::string FileUtils::fullPathForFilename(const std::string& filename) const {
    std::string path = resolve(filename, false);
    return path.empty() ? resolve(filename, true) : path;
}

bool FileUtils::isFileExist(const std::string& filename) const { return !resolve(filename, false).empty(); }

bool FileUtils::isDirectoryExist(const std::string& dirPath) const { return !resolve(dirPath, true).empty(); }

bool FileUtils::readFile(const std::string& filename, std::string& out) const {
    out.clear();
    std::string path = resolve(filename, false);
    if (path.empty()) {
        log("FileUtils: file not found: \"%s\"", filename.c_str());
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
            out.clear();
            return false;
        }
        if (n == 0) break;
        out.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return true;
}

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
    if (statKind(path, true)) return true;
    log("FileUtils: cannot create directory \"%s\": %s", path.c_str(),
        ec ? ec.message().c_str() : "not a directory");
    return false;
}

bool FileUtils::removeDirectory(const std::string& path) const {
    // A slip in a caller's path arithmetic must not wipe the file system root.
    std::error_code ec;
    fs::path p = fs::weakly_canonical(fs::path(path), ec);
    if (path.empty() || ec || p == p.root_path()) {
        log("FileUtils: refusing to remove directory \"%s\"", path.c_str());
        return false;
    }
    if (!statKind(path, true)) return !fs::exists(fs::symlink_status(path, ec));
    fs::remove_all(path, ec);
    if (ec) {
        log("FileUtils: cannot remove directory \"%s\": %s", path.c_str(), ec.message().c_str());
        return false;
    }
    return true;
}

bool FileUtils::removeFile(const std::string& path) const {
    if (::unlink(path.c_str()) == 0 || errno == ENOENT) return true;
    log("FileUtils: cannot remove \"%s\": %s", path.c_str(), std::strerror(errno));
    return false;
}

std::string FileUtils::getWritablePath() const {
    std::lock_guard lock(mutex_);
    if (writablePath_.empty()) writablePath_ = defaultWritablePath();
    return writablePath_;
}

void FileUtils::setWritablePath(const std::string& dir) {
    // Kept absolute: a relative one would be looked up through the search paths by the readers.
    std::error_code ec;
    fs::path absolute = dir.empty() ? fs::path(dir) : fs::absolute(fs::path(dir), ec);
    std::string d = withSlash(ec ? dir : absolute.lexically_normal().string());
    createDirectory(d);
    std::lock_guard lock(mutex_);
    writablePath_ = d;
}

bool FileUtils::isSafeRelativePath(std::string_view name) {
    if (name.empty() || name.front() == '/') return false;
    if (name.find('\\') != std::string_view::npos || name.find('\0') != std::string_view::npos) return false;
    size_t start = 0;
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
