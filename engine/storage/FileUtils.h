#pragma once
// File access for the whole game: assets are found through an ordered list of search paths (build
// assets first, then source assets; the app and the tests set them), and everything the game keeps
// lives in one writable directory. Writes are atomic: a reader sees the old file or the new one.
// Used from the game thread; the methods take a lock so a worker thread may also read files.

#include <cstdint>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

namespace engine {

class FileUtils {
  public:
    static FileUtils* getInstance();
    // Drops the instance (search paths, writable path); the next getInstance starts afresh.
    static void reset();

    // Search paths are directories; a trailing '/' is added when missing. Relative names are
    // tried against each in order, and against the working directory when the list is empty.
    void addSearchPath(const std::string& dir, bool front = false);
    void setSearchPaths(const std::vector<std::string>& dirs);
    std::vector<std::string> getSearchPaths() const;

    // The full path of an existing file or directory, or "" when no search path holds it.
    // Absolute names are returned as they are when they exist.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;

    // Whole-file reads through the search paths; a missing or unreadable file gives an empty
    // result and a log line. The bool overloads tell an empty file from a failure.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    bool readFile(const std::string& filename, std::string& out) const;

    // Replaces the file at `path` atomically: the bytes go to a temporary file in the same
    // directory, are flushed to disk, and the temporary is renamed over the target. After a crash
    // the file holds either its old or its new content. Missing parent directories are created.
    bool writeStringToFile(std::string_view content, const std::string& path) const;
    bool writeDataToFile(const std::vector<uint8_t>& data, const std::string& path) const;

    // Creates every missing directory on the way; true when the directory exists afterwards.
    bool createDirectory(const std::string& path) const;
    // Removes a directory and everything below it; true when it is gone afterwards.
    bool removeDirectory(const std::string& path) const;
    // True when the file is gone afterwards (also when it never existed).
    bool removeFile(const std::string& path) const;

    // The directory for the store and downloaded files, always ending in '/'. Defaults to the
    // user's data directory; the app's --data option and the tests set it.
    std::string getWritablePath() const;
    void setWritablePath(const std::string& dir);

    // True for a plain relative name such as "pics/a.png": not empty, not absolute, no "." or ".."
    // component, no empty component, no backslash or NUL. Callers that build paths from outside
    // data (server answers, downloads) check names with this so they cannot leave their folder.
    static bool isSafeRelativePath(std::string_view name);

  private:
    FileUtils() = default;
    std::string resolve(const std::string& filename, bool wantDirectory) const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    mutable std::string writablePath_;  // chosen lazily on first use
};

}  // namespace engine
