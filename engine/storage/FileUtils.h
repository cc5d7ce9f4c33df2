#pragma once
// File access for the whole game: assets are found through an ordered list of search paths (build
// assets first, then source assets; the app and the tests set them) or inside one packed zip archive
// (as a phone's package carries them), and everything the game keeps lives in one writable directory. Writes are atomic: a reader sees the old file or the new one.
// Used from the game thread; the methods take a lock so a worker thread may also read files.

#include <cstdint>
#include <memory>
#include <mutex>
#include <string>
#include <string_view>
#include <vector>

struct SDL_RWops;

namespace engine {

class ZipArchive;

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

    // Packed assets. While an archive is set, relative names are looked up in it first, then in the
    // search paths; the working directory is no longer tried. False, with a log line, when the file
    // is not a readable zip (the previous archive, if any, is kept).
    bool setAssetArchive(const std::string& zipPath);
    void clearAssetArchive();
    // The archive's path, or "" when assets come from folders only.
    std::string getAssetArchive() const;

    // The full path of an existing file or directory, or "" when no search path holds it.
    // Absolute names are returned as they are when they exist. A packed asset's "full path" is its
    // entry name, which every read below accepts.
    std::string fullPathForFilename(const std::string& filename) const;
    bool isFileExist(const std::string& filename) const;
    bool isDirectoryExist(const std::string& dirPath) const;

    // Whole-file reads through the search paths; a missing or unreadable file gives an empty
    // result and a log line. The bool overloads tell an empty file from a failure.
    std::string getStringFromFile(const std::string& filename) const;
    std::vector<uint8_t> getDataFromFile(const std::string& filename) const;
    bool readFile(const std::string& filename, std::string& out) const;

    // A stream over an asset for the SDL loaders (images, fonts, sounds); a folder file is read as it
    // is needed, a packed one is held in memory until the stream is closed. nullptr with a log line
    // when the asset is missing or unreadable.
    SDL_RWops* openAsset(const std::string& filename) const;

    // A real file path for an asset that a library must open by name (the configuration database).
    // A folder asset's own path; a packed one is copied to "<writable>/packed/<name>" the first time
    // and again whenever the packed entry differs from the copy (size or checksum). "" with a log
    // line when the asset is missing or cannot be copied.
    std::string localPathForFilename(const std::string& filename) const;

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
    struct Resolved {
        std::string path;                      // file path, or the entry name when packed
        std::shared_ptr<const ZipArchive> packed;  // set when the archive holds it
    };
    Resolved resolve(const std::string& filename, bool wantDirectory) const;

    mutable std::mutex mutex_;
    std::vector<std::string> searchPaths_;
    std::shared_ptr<const ZipArchive> archive_;
    mutable std::string writablePath_;  // chosen lazily on first use
};

}  // namespace engine
