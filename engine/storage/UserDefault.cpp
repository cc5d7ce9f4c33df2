/*
 * Keeps settings as key and value rows in one SQLite table, behind a single shared instance.
 * Opening checks the file, moves a damaged one aside and starts an empty one, and falls back to a
 * store in memory when the path cannot be used. Getters load a row and convert it to the type
 * asked for; setters pass a binder to write, which runs the shared insert statement. Prepared
 * statements, counters and batch state are guarded by one mutex, and in setters and batches the
 * failure listener is called after it is released.
 */
#include "engine/storage/UserDefault.h"

#include <fcntl.h>
#include <sqlite3.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <charconv>
#include <cmath>
#include <ctime>
#include <filesystem>
#include <limits>
#include <optional>

#include "engine/base/Log.h"
#include "engine/base/ParseNumber.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

// Holds the single instance. A null pointer means that none is open, and the next getInstance then
// opens one.
std::unique_ptr<UserDefault>& instance() {
    static std::unique_ptr<UserDefault> p;
    return p;
}

// Kept apart from the instance, so a listener survives reset and can be set before the store is
// opened, when the constructor may already have a failure to report.
UserDefault::WriteFailureListener& failureListener() {
    static UserDefault::WriteFailureListener listener;
    return listener;
}

void notifyWriteFailure() {
    // A copy: the listener may replace itself.
    if (UserDefault::WriteFailureListener listener = failureListener()) listener();
}

// Extended result codes carry the primary code in their low byte: SQLITE_CORRUPT_INDEX is 779, and
// 779 & 0xff is 11, SQLITE_CORRUPT.
bool isCorruptCode(int rc) {
    int primary = rc & 0xff;
    return primary == SQLITE_CORRUPT || primary == SQLITE_NOTADB;
}

// Tries the whole text as a 64-bit integer first. "1.5" stops at the point and an integer of
// thirty digits overflows, so both go on to parseDouble.
std::optional<double> parseNumber(const std::string& text) {
    const char* first = text.data();
    const char* last = first + text.size();
    if (text.empty()) return std::nullopt;
    int64_t i = 0;
    auto [p, ec] = std::from_chars(first, last, i);
    if (ec == std::errc() && p == last) return static_cast<double>(i);
    return parseDouble(text);
}

// Cuts toward zero, so 2.9 gives 2 and -2.9 gives -2. The range is tested before the cast, because
// casting a double that does not fit is undefined.
std::optional<int> toInt(double d) {
    if (!std::isfinite(d)) return std::nullopt;
    double t = std::trunc(d);
    if (t < std::numeric_limits<int>::min() || t > std::numeric_limits<int>::max()) return std::nullopt;
    return static_cast<int>(t);
}

// A stored value as the log shows it: text quoted and cut short.
std::string shownValue(int type, const std::string& text) {
    if (type == SQLITE_TEXT) {
        constexpr size_t kShown = 24;
        return "\"" + text.substr(0, kShown) + (text.size() > kShown ? "...\"" : "\"");
    }
    return type == SQLITE_BLOB ? "binary data" : "no value";
}

// Local time to the second. Two calls within one second give the same text, so a name built from
// it is not unique by itself.
std::string timestamp() {
    std::time_t now = std::time(nullptr);
    std::tm tm{};
    localtime_r(&now, &tm);
    char buf[32];
    std::strftime(buf, sizeof buf, "%Y%m%d-%H%M%S", &tm);
    return buf;
}

}  // namespace

// One row's value as load read it. type tells which of the other fields is filled; for a blob or a
// null none is.
struct UserDefault::Stored {
    int type = SQLITE_NULL;
    int64_t i = 0;
    double d = 0;
    std::string s;
};

UserDefault* UserDefault::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new UserDefault(FileUtils::getInstance()->getWritablePath() + kFileName));
    return p.get();
}

// The old store is closed before the new one opens, so the same path can be reopened without two
// connections at once. Pointers obtained earlier are no longer valid after this call.
UserDefault* UserDefault::openAt(const std::string& path) {
    auto& p = instance();
    p.reset();
    p.reset(new UserDefault(path));
    return p.get();
}

void UserDefault::reset() { instance().reset(); }

UserDefault::UserDefault(const std::string& path) {
    // Set before the checks, since both helpers that move files aside build their names from
    // path_.
    path_ = path;
    // Only a regular file of the store's own is opened: a link could lead to any database.
    if (std::string refused = refusalReason(path); !refused.empty()) moveCorruptFileAside(refused);
    // SQLite opens the "-wal" and "-shm" files by itself, by name, so they are checked before it
    // gets the chance.
    moveLinkedCompanionsAside();
    std::string error;
    OpenResult result = tryOpen(path, error);
    // Tried again once only. If the damaged file could not be moved, the second attempt meets it
    // again and the code below turns to memory.
    if (result == OpenResult::Corrupt) {
        close();
        moveCorruptFileAside(error);
        result = tryOpen(path, error);
    }
    if (result != OpenResult::Ok) {
        // Closing first matters: tryOpen overwrites db_ and the statement pointers, and whatever a
        // half finished attempt left in them would leak.
        close();
        log("UserDefault: cannot open store \"%s\" (%s); values are kept in memory for this run only",
            path.c_str(), error.c_str());
        std::string memoryError;
        if (tryOpen(":memory:", memoryError) != OpenResult::Ok) {
            log("UserDefault: cannot open an in-memory store (%s); reads give defaults", memoryError.c_str());
            close();
        }
        // An empty path_ marks a store that has no file; flush returns early on it.
        path_.clear();
        // Nothing of this run will be kept: as much a failed save as a full disk.
        ++failedWrites_;
        notifyWriteFailure();
        return;
    }
    path_ = path;
}

UserDefault::~UserDefault() { close(); }

// Statements go first, because sqlite3_close refuses to close a connection that still has some.
// Finalizing null does nothing, so a store that was only partly opened can be closed too. The null
// pointers left behind make later reads give defaults and later writes do nothing.
void UserDefault::close() {
    sqlite3_finalize(select_);
    sqlite3_finalize(upsert_);
    sqlite3_finalize(delete_);
    select_ = upsert_ = delete_ = nullptr;
    if (db_) sqlite3_close(db_);
    db_ = nullptr;
}

// Opens the database, probes it, lays out the table, checks the pages and prepares the statements,
// in that order. On failure it fills error and leaves db_ and any prepared statements for the
// caller to close. Corrupt tells the constructor that a fresh file may help; Failed sends it
// straight to memory.
UserDefault::OpenResult UserDefault::tryOpen(const std::string& path, std::string& error) {
    if (path != ":memory:") {
        std::error_code ec;
        std::filesystem::path parent = std::filesystem::path(path).parent_path();
        // The error code is ignored because a directory that could not be made shows up as a
        // failed open just below.
        if (!parent.empty()) std::filesystem::create_directories(parent, ec);
    }
    // A link swapped in after the check above still is not followed.
    int rc = sqlite3_open_v2(
        path.c_str(), &db_,
        SQLITE_OPEN_READWRITE | SQLITE_OPEN_CREATE | SQLITE_OPEN_NOMUTEX | SQLITE_OPEN_NOFOLLOW, nullptr);
    if (rc != SQLITE_OK) {
        // SQLite normally hands back a connection even when opening fails, and the message is read
        // from it; the connection is null only when memory ran out.
        error = db_ ? sqlite3_errmsg(db_) : sqlite3_errstr(rc);
        return OpenResult::Failed;
    }
    // Waits up to two seconds for another connection's lock before a statement gives up as busy.
    sqlite3_busy_timeout(db_, 2000);
    sqlite3_extended_result_codes(db_, 1);

    // A database whose schema was ever changed but has no kv table lost it; its values are gone and
    // the store starts empty, which must not go unsaid. (A start killed before the table was made
    // leaves schema version 0.)
    bool brandNew = false;
    {
        sqlite3_stmt* probe = nullptr;
        // Opening does not read the file yet; this query is the first to do so, so a file that is
        // no database is found here.
        rc = sqlite3_prepare_v2(db_,
                                "SELECT (SELECT schema_version FROM pragma_schema_version()), "
                                "(SELECT count(*) FROM sqlite_master WHERE type = 'table' AND name = 'kv'), "
                                "(SELECT page_count FROM pragma_page_count())",
                                -1, &probe, nullptr);
        if (rc == SQLITE_OK) rc = sqlite3_step(probe);
        if (rc == SQLITE_ROW) {
            // Zero pages means that nothing has been written to the file yet.
            brandNew = sqlite3_column_int64(probe, 2) == 0;
            if (sqlite3_column_int64(probe, 0) > 0 && sqlite3_column_int(probe, 1) == 0)
                log("UserDefault: store \"%s\" has no kv table; it starts again with no stored values",
                    path.c_str());
            rc = SQLITE_OK;
        } else {
            // Read before the finalize below, since later calls on the connection can replace its
            // message.
            error = sqlite3_errmsg(db_);
        }
        sqlite3_finalize(probe);
        if (rc != SQLITE_OK) return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }

    auto exec = [&](const char* sql) {
        char* msg = nullptr;
        int r = sqlite3_exec(db_, sql, nullptr, nullptr, &msg);
        if (r != SQLITE_OK) error = msg ? msg : sqlite3_errstr(r);
        sqlite3_free(msg);
        return r;
    };
    // WAL keeps the main file untouched until a checkpoint, so a killed writer leaves at most an
    // uncommitted tail that the next open discards. FULL syncs the log on every commit: a coin
    // balance written just before the phone loses power must still be there.
    // A file made just now holds nothing that a crash could lose (a damaged one is moved aside at
    // the next start), so it is laid out without the syncs that would slow the very first start.
    const char* setup[] = {
        brandNew ? "PRAGMA synchronous=OFF" : "PRAGMA synchronous=FULL",
        "PRAGMA journal_mode=WAL",
        "CREATE TABLE IF NOT EXISTS kv (key TEXT PRIMARY KEY NOT NULL, value)",
        "PRAGMA synchronous=FULL",
    };
    // The order counts: the sync level is chosen before the journal and the table are made, and
    // the last entry returns a new file to full syncing before any value can be stored.
    for (const char* sql : setup) {
        rc = exec(sql);
        if (rc != SQLITE_OK) return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }
    // A damaged page elsewhere in the file would otherwise surface later as lost keys.
    sqlite3_stmt* check = nullptr;
    rc = sqlite3_prepare_v2(db_, "PRAGMA quick_check", -1, &check, nullptr);
    if (rc == SQLITE_OK) {
        rc = sqlite3_step(check);
        const unsigned char* text = rc == SQLITE_ROW ? sqlite3_column_text(check, 0) : nullptr;
        // Copied into a string because the column text dies with the finalize on the next line. A
        // sound database gives the single row "ok".
        std::string verdict = text ? reinterpret_cast<const char*>(text) : sqlite3_errmsg(db_);
        sqlite3_finalize(check);
        if (verdict != "ok") {
            // The first problem is enough for the log; the report opens with a banner line.
            size_t start = verdict.rfind("***", 0) == 0 ? verdict.find('\n') + 1 : 0;
            // For "*** in database main ***\nPage 3: never used" start falls after the line break,
            // and the log gets "Page 3: never used". Without a further line break, substr simply
            // runs to the end.
            error = verdict.substr(start, verdict.find('\n', start) - start);
            return OpenResult::Corrupt;
        }
    } else {
        error = sqlite3_errmsg(db_);
        return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
    }

    // Pairs each statement member with its SQL, so that one loop prepares them all and a new
    // statement needs only a new entry.
    const struct {
        sqlite3_stmt** stmt;
        const char* sql;
    } statements[] = {
        {&select_, "SELECT value FROM kv WHERE key = ?1"},
        {&upsert_,
         "INSERT INTO kv (key, value) VALUES (?1, ?2) ON CONFLICT (key) DO UPDATE SET value = "
         "excluded.value"},
        {&delete_, "DELETE FROM kv WHERE key = ?1"},
    };
    for (const auto& s : statements) {
        // The persistent flag tells SQLite that the statement will be kept and reused for a long
        // time.
        rc = sqlite3_prepare_v3(db_, s.sql, -1, SQLITE_PREPARE_PERSISTENT, s.stmt, nullptr);
        if (rc != SQLITE_OK) {
            error = sqlite3_errmsg(db_);
            return isCorruptCode(rc) ? OpenResult::Corrupt : OpenResult::Failed;
        }
    }
    return OpenResult::Ok;
}

void UserDefault::moveCorruptFileAside(const std::string& reason) {
    namespace fs = std::filesystem;
    std::string base = path_ + ".corrupt-" + timestamp();
    std::string target = base;
    std::error_code ec;
    // Looks for a free name, as rename would replace an existing file: base first, then base-1,
    // base-2 and so on. An error from exists counts as free and ends the loop.
    for (int n = 1; fs::exists(target, ec); ++n) target = base + "-" + std::to_string(n);
    // Renaming a symbolic link moves the link itself; the file it points to stays untouched.
    fs::rename(path_, target, ec);
    if (ec) {
        log("UserDefault: store \"%s\" is corrupt (%s) and cannot be moved aside: %s", path_.c_str(),
            reason.c_str(), ec.message().c_str());
        return;
    }
    // The log and index belong to the damaged file; they travel with it so nothing is lost.
    for (const char* suffix : {"-wal", "-shm"}) {
        std::error_code e2;
        // The suffix goes after the new name, because SQLite finds a log by adding "-wal" to the
        // database's name. The moved set can thus still be opened together.
        if (fs::exists(path_ + suffix, e2)) fs::rename(path_ + suffix, target + suffix, e2);
    }
    log("UserDefault: store \"%s\" is corrupt (%s); moved it to \"%s\" and started an empty store",
        path_.c_str(), reason.c_str(), target.c_str());
}

// An empty result means that the path may be used, which includes a path where nothing exists yet.
std::string UserDefault::refusalReason(const std::string& path) {
    if (path == ":memory:") return "";
    // O_NOFOLLOW makes a link in the last component fail with ELOOP, and O_NONBLOCK keeps a named
    // pipe without a writer from hanging the start.
    int fd = ::open(path.c_str(), O_RDONLY | O_NOFOLLOW | O_NONBLOCK | O_CLOEXEC);
    // Other errors are let through: a missing file is to be created, and tryOpen reports the rest
    // with SQLite's own message.
    if (fd < 0) return errno == ELOOP ? "it is a symbolic link" : "";
    struct stat st {};
    // Asks about the opened descriptor and not the name, so the answer is about the very thing
    // that was opened. A directory can be opened for reading and is refused here.
    const bool regular = ::fstat(fd, &st) == 0 && S_ISREG(st.st_mode);
    ::close(fd);
    return regular ? "" : "it is not a regular file";
}

// Looks at the two companion files one by one; an absent or regular one stays where it is. If the
// main file was moved aside just before, its companions normally went with it and there is nothing
// left to do.
void UserDefault::moveLinkedCompanionsAside() {
    namespace fs = std::filesystem;
    for (const char* suffix : {"-wal", "-shm"}) {
        const std::string companion = path_ + suffix;
        const std::string reason = refusalReason(companion);
        if (reason.empty()) continue;
        const std::string target = companion + ".corrupt-" + timestamp();
        std::error_code ec;
        fs::rename(companion, target, ec);
        if (ec)
            log("UserDefault: \"%s\" cannot be used (%s) and cannot be moved aside: %s", companion.c_str(),
                reason.c_str(), ec.message().c_str());
        else
            log("UserDefault: \"%s\" cannot be used (%s); moved it to \"%s\"", companion.c_str(),
                reason.c_str(), target.c_str());
    }
}

void UserDefault::reportUnreadable(const std::string& key, const std::string& shown, const char* type,
                                   const std::string& defaultText) const {
    // insert reports false for a key already in the set, so a value read every frame is logged
    // once and not every time.
    if (!reportedKeys_.insert(key).second) return;
    log("UserDefault: \"%s\" holds %s, which is no %s; using %s until it is written again", key.c_str(),
        shown.c_str(), type, defaultText.c_str());
}

// The caller must hold mutex_, since the select statement is shared. A missing key and a failed
// read both return false, which the getters turn into their default; only the failed read is
// logged.
bool UserDefault::load(const std::string& key, Stored& out) const {
    if (!select_) return false;
    // SQLITE_STATIC makes no copy, so key must stay alive until the bindings are cleared below.
    sqlite3_bind_text(select_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(select_);
    bool found = false;
    if (rc == SQLITE_ROW) {
        found = true;
        out.type = sqlite3_column_type(select_, 0);
        switch (out.type) {
            case SQLITE_INTEGER:
                out.i = sqlite3_column_int64(select_, 0);
                break;
            case SQLITE_FLOAT:
                out.d = sqlite3_column_double(select_, 0);
                break;
            case SQLITE_TEXT: {
                const unsigned char* text = sqlite3_column_text(select_, 0);
                // The byte count is used instead of the closing NUL, so text with NUL characters
                // inside comes back whole.
                out.s.assign(reinterpret_cast<const char*>(text),
                             static_cast<size_t>(sqlite3_column_bytes(select_, 0)));
                break;
            }
            default:
                break;
        }
    } else if (rc != SQLITE_DONE) {
        log("UserDefault: cannot read \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
    }
    // The reset ends the read. A select left open would hold on to its view of the database and
    // keep checkpoints from finishing, and its column text is valid only until here, which is why
    // it was copied.
    sqlite3_reset(select_);
    sqlite3_clear_bindings(select_);
    return found;
}

// The inner block frees the mutex before the listener runs, so the listener may itself use the
// store without blocking on the lock.
template <typename Bind>
void UserDefault::write(const std::string& key, Bind bind) {
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        failed = writeLocked(key, bind);
    }
    if (failed) notifyWriteFailure();
}

// Runs with mutex_ held and returns true only when the caller must notify. A failure inside a
// batch just marks the batch; endBatch then counts and reports it once for the whole group.
template <typename Bind>
bool UserDefault::writeLocked(const std::string& key, Bind bind) {
    bool failed = false;
    // Without a statement there is no store at all. The constructor has already counted and
    // reported that, so it is not reported again for each write.
    if (!upsert_) return false;
    sqlite3_bind_text(upsert_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    // The key is parameter 1; the binder supplies parameter 2, which is how one statement serves
    // every value type.
    bind(upsert_);
    int rc = sqlite3_step(upsert_);
    if (rc == SQLITE_DONE) {
        ++writeCount_;
        // Counted separately so that endBatch can take these writes back out of writeCount_ if the
        // batch is undone.
        if (batchOpen_) ++batchWrites_;
    } else {
        log("UserDefault: cannot write \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
        if (batchOpen_) {
            batchFailed_ = true;
        } else {
            writeFailed();
            failed = true;
        }
    }
    sqlite3_reset(upsert_);
    sqlite3_clear_bindings(upsert_);
    return failed;
}

void UserDefault::writeFailed() { ++failedWrites_; }

// Replaces the listener for later failures; an empty one turns the notice off.
void UserDefault::setWriteFailureListener(WriteFailureListener listener) {
    failureListener() = std::move(listener);
}

// Holds a batch open for as long as the object lives. A null store is allowed and makes both ends
// do nothing.
UserDefault::Batch::Batch(UserDefault* store) : store_(store) {
    if (store_) store_->beginBatch();
}

UserDefault::Batch::~Batch() {
    if (store_) store_->endBatch();
}

void UserDefault::beginBatch() {
    std::lock_guard lock(mutex_);
    // Only the outermost batch starts a transaction: depth 0 becomes 1 and goes on, 1 becomes 2
    // and returns. The depth rises even without a database, so that each endBatch finds its match.
    if (batchDepth_++ > 0 || !db_) return;
    batchFailed_ = false;
    batchWrites_ = 0;
    char* msg = nullptr;
    // IMMEDIATE takes the write lock now, so the commit cannot meet another writer half way.
    if (sqlite3_exec(db_, "BEGIN IMMEDIATE", nullptr, nullptr, &msg) == SQLITE_OK) {
        batchOpen_ = true;
    } else {
        // Each write then commits on its own: not together, but nothing is lost.
        log("UserDefault: cannot start a batch of writes: %s", msg ? msg : sqlite3_errmsg(db_));
    }
    sqlite3_free(msg);
}

void UserDefault::endBatch() {
    bool failed = false;
    {
        std::lock_guard lock(mutex_);
        // Tested from left to right: a depth of 0 is not lowered further, an inner batch goes from
        // 2 to 1 and returns, and the outermost reaches 0. It still returns if no transaction was
        // started, since those writes were committed one by one.
        if (batchDepth_ == 0 || --batchDepth_ > 0 || !batchOpen_) return;
        batchOpen_ = false;
        char* msg = nullptr;
        // After a failed write the commit is not even tried, because a batch is saved whole or not
        // at all.
        if (!batchFailed_ && sqlite3_exec(db_, "COMMIT", nullptr, nullptr, &msg) != SQLITE_OK) {
            log("UserDefault: cannot save a batch of %llu writes: %s",
                static_cast<unsigned long long>(batchWrites_), msg ? msg : sqlite3_errmsg(db_));
            batchFailed_ = true;
        }
        sqlite3_free(msg);
        if (batchFailed_) {
            // SQLite may have rolled back already (a full disk does that); then there is nothing to undo.
            if (!sqlite3_get_autocommit(db_)) sqlite3_exec(db_, "ROLLBACK", nullptr, nullptr, nullptr);
            log("UserDefault: the batch was not saved; every key in it keeps its earlier value");
            // With 10 writes counted before the batch and 3 inside it, the count stood at 13 and
            // returns to 10.
            writeCount_ -= batchWrites_;
            writeFailed();
            failed = true;
        }
        batchWrites_ = 0;
    }
    if (failed) notifyWriteFailure();
}

// Any number other than zero is true. Text must be exactly "true", "1", "false" or "0"; other
// text, a blob or a null gives the default and a log line.
bool UserDefault::getBoolForKey(const std::string& key, bool defaultValue) const {
    std::lock_guard lock(mutex_);
    Stored v;
    if (!load(key, v)) return defaultValue;
    switch (v.type) {
        case SQLITE_INTEGER:
            return v.i != 0;
        case SQLITE_FLOAT:
            return v.d != 0.0;
        case SQLITE_TEXT:
            if (v.s == "true" || v.s == "1") return true;
            if (v.s == "false" || v.s == "0") return false;
            break;
        default:
            break;
    }
    reportUnreadable(key, shownValue(v.type, v.s), "bool", defaultValue ? "true" : "false");
    return defaultValue;
}

int UserDefault::getIntegerForKey(const std::string& key, int defaultValue) const {
    std::lock_guard lock(mutex_);
    Stored v;
    if (!load(key, v)) return defaultValue;
    std::optional<int> result;
    switch (v.type) {
        case SQLITE_INTEGER:
            // The row holds 64 bits, so it is compared with the limits of int before narrowing;
            // 3000000000 is refused and not wrapped around.
            if (v.i >= std::numeric_limits<int>::min() && v.i <= std::numeric_limits<int>::max())
                result = static_cast<int>(v.i);
            break;
        case SQLITE_FLOAT:
            result = toInt(v.d);
            break;
        case SQLITE_TEXT:
            // Text goes through double, so "2.9" reads as 2, the same as a stored 2.9 would.
            if (auto n = parseNumber(v.s)) result = toInt(*n);
            break;
        default:
            break;
    }
    if (!result) {
        reportUnreadable(key, v.type == SQLITE_TEXT ? shownValue(v.type, v.s) : "a number out of range",
                         "int", std::to_string(defaultValue));
    }
    return result.value_or(defaultValue);
}

double UserDefault::getDoubleForKey(const std::string& key, double defaultValue) const {
    std::lock_guard lock(mutex_);
    Stored v;
    if (!load(key, v)) return defaultValue;
    switch (v.type) {
        case SQLITE_INTEGER:
            // Integers beyond 2^53 may be rounded, as a double cannot hold each of them exactly.
            return static_cast<double>(v.i);
        case SQLITE_FLOAT:
            return v.d;
        case SQLITE_TEXT:
            if (auto n = parseNumber(v.s)) return *n;
            break;
        default:
            break;
    }
    reportUnreadable(key, shownValue(v.type, v.s), "number", std::to_string(defaultValue));
    return defaultValue;
}

float UserDefault::getFloatForKey(const std::string& key, float defaultValue) const {
    // A float widens to double and back without change, so the default survives the round trip.
    return static_cast<float>(getDoubleForKey(key, static_cast<double>(defaultValue)));
}

std::string UserDefault::getStringForKey(const std::string& key, const std::string& defaultValue) const {
    std::lock_guard lock(mutex_);
    Stored v;
    if (!load(key, v)) return defaultValue;
    char buf[64];
    switch (v.type) {
        case SQLITE_TEXT:
            return v.s;
        case SQLITE_INTEGER:
            return std::to_string(v.i);
        case SQLITE_FLOAT: {
            // to_chars gives the shortest text that reads back as the same double: 0.1 becomes
            // "0.1" and 2.0 becomes "2".
            auto [end, ec] = std::to_chars(buf, buf + sizeof buf, v.d);
            return ec == std::errc() ? std::string(buf, end) : defaultValue;
        }
        default:
            // A blob or a null gives the default without a log line, unlike in the number getters.
            return defaultValue;
    }
}

void UserDefault::setBoolForKey(const std::string& key, bool value) {
    // Stored as the integer 1 or 0, so the same key also reads as a number.
    write(key, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value ? 1 : 0); });
}

void UserDefault::setIntegerForKey(const std::string& key, int value) {
    write(key, [&](sqlite3_stmt* s) { sqlite3_bind_int(s, 2, value); });
}

void UserDefault::setDoubleForKey(const std::string& key, double value) {
    // SQLite stores a bound NaN as null, which would replace a good value with one that no number
    // getter can read. The earlier value stays instead.
    if (std::isnan(value)) {
        log("UserDefault: not storing NaN under \"%s\"", key.c_str());
        return;
    }
    write(key, [&](sqlite3_stmt* s) { sqlite3_bind_double(s, 2, value); });
}

void UserDefault::setFloatForKey(const std::string& key, float value) {
    setDoubleForKey(key, static_cast<double>(value));
}

void UserDefault::setStringForKey(const std::string& key, const std::string& value) {
    write(key, [&](sqlite3_stmt* s) {
        // No copy is made; value outlives the binding because write clears it before returning.
        sqlite3_bind_text(s, 2, value.data(), static_cast<int>(value.size()), SQLITE_STATIC);
    });
}

// Asks only whether a row exists, so it is true even for a value that the typed getters cannot
// convert.
bool UserDefault::hasKey(const std::string& key) const {
    std::lock_guard lock(mutex_);
    Stored v;
    return load(key, v);
}

void UserDefault::deleteValueForKey(const std::string& key) {
    std::lock_guard lock(mutex_);
    if (!delete_) return;
    sqlite3_bind_text(delete_, 1, key.data(), static_cast<int>(key.size()), SQLITE_STATIC);
    int rc = sqlite3_step(delete_);
    if (rc == SQLITE_DONE) {
        // Deleting an absent key also ends in SQLITE_DONE, so the change count decides whether
        // this was a write.
        if (sqlite3_changes(db_) > 0) {
            ++writeCount_;
            if (batchOpen_) ++batchWrites_;
        }
    } else {
        log("UserDefault: cannot delete \"%s\": %s", key.c_str(), sqlite3_errmsg(db_));
    }
    sqlite3_reset(delete_);
    sqlite3_clear_bindings(delete_);
}

void UserDefault::flush() {
    std::lock_guard lock(mutex_);
    if (!db_ || path_.empty()) return;
    // A passive checkpoint copies as much of the log into the main file as it can without waiting
    // for other connections. Commits were already synced to the log, so saved values do not depend
    // on this call.
    int rc = sqlite3_wal_checkpoint_v2(db_, nullptr, SQLITE_CHECKPOINT_PASSIVE, nullptr, nullptr);
    if (rc != SQLITE_OK) log("UserDefault: checkpoint failed: %s", sqlite3_errmsg(db_));
}

}  // namespace engine
