#pragma once
// The game's persistent key-value store: every value that outlives a run (coins, best score,
// switches, the saved board) lives here under a text key. It is an SQLite database in WAL mode in
// the writable directory; each set outside a Batch is one committed transaction synced to disk
// before it returns, so a kill of the process at any moment leaves every key at its old or its new
// value, and a write that has returned is never lost.
//
// Reads never fail: an absent key, or a value that cannot be read as the asked type, gives the
// default passed with the read. Values keep the type they were written with; reading as another
// type converts where the meaning is plain:
//   bool   <- integer or real: non-zero is true; text "true"/"1" and "false"/"0".
//   int    <- bool 0/1; real truncated toward zero; text that is wholly a number, converted as that
//             number. A value outside the int range gives the default.
//   double <- bool, integer, real; text that is wholly a number.
//   string <- text as written; numbers as their shortest decimal text (bools read as "0"/"1").
// Anything else (for example the text "abc" read as int) gives the default.
//
// A value of another type that cannot be converted is logged once per key and the default is used.
//
// Related writes go in a Batch: they commit together, with one sync, so a kill keeps all of them or
// none, and a failed commit (a full disk) keeps the earlier values of every key in it.
//
// A store file that is not a readable database, or that is not a regular file of its own (a
// symbolic link, a directory), is moved aside (renamed with a ".corrupt-" suffix, never deleted),
// logged, and replaced by an empty store; a log or index file beside it that is a link is moved
// aside alone. When no file can be opened at all the store keeps values in memory for the run and
// logs that they will not persist.
// Used on the game thread; calls are serialised by a lock.

#include <cstdint>
#include <functional>
#include <memory>
#include <mutex>
#include <set>
#include <string>

struct sqlite3;
struct sqlite3_stmt;

namespace engine {

class UserDefault {
  public:
    // File name of the store inside the writable directory.
    static constexpr const char* kFileName = "UserDefault.sqlite";

    // The process-wide store, opened at FileUtils' writable path + kFileName on first use.
    static UserDefault* getInstance();
    // Closes the current store and opens (or creates) the one at `path`. For tests and tools;
    // pointers to the previous store become invalid.
    static UserDefault* openAt(const std::string& path);
    // Closes the store; the next getInstance opens it again.
    static void reset();

    ~UserDefault();
    UserDefault(const UserDefault&) = delete;
    UserDefault& operator=(const UserDefault&) = delete;

    bool getBoolForKey(const std::string& key, bool defaultValue = false) const;
    int getIntegerForKey(const std::string& key, int defaultValue = 0) const;
    double getDoubleForKey(const std::string& key, double defaultValue = 0.0) const;
    float getFloatForKey(const std::string& key, float defaultValue = 0.0f) const;
    std::string getStringForKey(const std::string& key,
                                const std::string& defaultValue = std::string()) const;

    void setBoolForKey(const std::string& key, bool value);
    void setIntegerForKey(const std::string& key, int value);
    // NaN cannot be stored (the database keeps it as no value); such a write logs and is dropped.
    void setDoubleForKey(const std::string& key, double value);
    void setFloatForKey(const std::string& key, float value);
    void setStringForKey(const std::string& key, const std::string& value);

    bool hasKey(const std::string& key) const;
    void deleteValueForKey(const std::string& key);
    // Every write is already durable; this folds the write-ahead log back into the main file.
    void flush();

    // Writes made while a Batch lives commit together when the outermost one ends; a nested Batch
    // joins the one around it. A store that fell back to memory batches the same way.
    class Batch {
      public:
        explicit Batch(UserDefault* store = UserDefault::getInstance());
        ~Batch();
        Batch(const Batch&) = delete;
        Batch& operator=(const Batch&) = delete;

      private:
        UserDefault* store_;
    };

    // Called (on the thread that wrote, outside the store's lock) each time a write or a batch could
    // not be saved, and when the store had to fall back to memory, so the game can tell the player.
    // Kept across reopening the store.
    using WriteFailureListener = std::function<void()>;
    static void setWriteFailureListener(WriteFailureListener listener);
    // Writes and batches that could not be saved since the store was opened.
    uint64_t getFailedWriteCount() const { return failedWrites_; }

    // Where the store lives ("" when it fell back to memory).
    const std::string& getPath() const { return path_; }
    bool isPersistent() const { return !path_.empty(); }
    // Number of writes committed since the store was opened (every set; deletes that removed a
    // key), so tests can tell "wrote the same value" from "wrote nothing".
    uint64_t getWriteCount() const { return writeCount_; }

  private:
    explicit UserDefault(const std::string& path);
    enum class OpenResult { Ok, Corrupt, Failed };
    OpenResult tryOpen(const std::string& path, std::string& error);
    void close();
    void moveCorruptFileAside(const std::string& reason);
    // Why the file at `path` may not be used as the store ("" when it may).
    static std::string refusalReason(const std::string& path);
    void moveLinkedCompanionsAside();
    void beginBatch();
    void endBatch();
    void writeFailed();
    // Logs, once per key, a stored value that cannot be read as `type`.
    void reportUnreadable(const std::string& key, const std::string& shown, const char* type,
                          const std::string& defaultText) const;

    struct Stored;
    bool load(const std::string& key, Stored& out) const;
    template <typename Bind>
    void write(const std::string& key, Bind bind);
    // True when a write outside a batch failed (the caller tells the listener, unlocked).
    template <typename Bind>
    bool writeLocked(const std::string& key, Bind bind);

    mutable std::mutex mutex_;
    std::string path_;
    sqlite3* db_ = nullptr;
    sqlite3_stmt* select_ = nullptr;
    sqlite3_stmt* upsert_ = nullptr;
    sqlite3_stmt* delete_ = nullptr;
    uint64_t writeCount_ = 0;
    uint64_t failedWrites_ = 0;
    int batchDepth_ = 0;
    bool batchFailed_ = false;
    bool batchOpen_ = false;  // a transaction is open for the batch
    uint64_t batchWrites_ = 0;
    mutable std::set<std::string> reportedKeys_;
};

}  // namespace engine
