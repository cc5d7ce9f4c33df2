/*
 * Reads the exchange table from a SQLite file into memory and answers lookups by id from that
 * copy. ReadExchangeFromDB empties the list and runs one query, during which SQLite calls
 * onExchangeRow for each result row to append a record. GetExchange finds nothing until such a
 * read has filled the list.
 */
#include "DataManager/CDateManager.h"

#include <sqlite3.h>

#include <cstdlib>
#include <cstring>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

CDateManager* CDateManager::ShareDataManager() {
    static CDateManager instance;
    return &instance;
}

int CDateManager::onExchangeRow(void* self, int columns, char** values, char**) {
    auto* manager = static_cast<CDateManager*>(self);
    // Returning 0 lets sqlite3_exec go on; a non-zero value would abort the query and lose the
    // remaining rows.
    if (columns < 3) return 0;
    const char* code = values[1] ? values[1] : "";
    size_t length = std::strlen(code);
    TDataExchangeInfo row;
    if (length >= sizeof row.code) {
        // A longer code cannot be held whole; redeeming a cut one would credit the wrong text.
        engine::log("CDateManager: exchange code of %zu bytes skipped", length);
        return 0;
    }
    row.id = values[0] ? std::atoi(values[0]) : 0;
    // Copies the terminator as well: the longest accepted code, 127 bytes, fills the array
    // exactly.
    std::memcpy(row.code, code, length + 1);
    row.amount = values[2] ? std::atoi(values[2]) : 0;
    manager->exchanges_.push_back(row);
    return 0;
}

bool CDateManager::ReadExchangeFromDB() {
    exchanges_.clear();
    std::string path = engine::FileUtils::getInstance()->localPathForFilename("sxdata.db");
    engine::log("数据库文件exchange：%s", path.c_str());

    sqlite3* db = nullptr;
    // Read-only: the shipped file is never to be changed by the game.
    if (path.empty() || sqlite3_open_v2(path.c_str(), &db, SQLITE_OPEN_READONLY, nullptr) != SQLITE_OK) {
        engine::log("CDateManager::ReadExchangeInfo() Error!");
        // SQLite usually hands back a handle even when opening fails, and it still has to be
        // closed. With an empty path db is still null.
        if (db) sqlite3_close(db);
        return true;
    }
    char* error = nullptr;
    if (sqlite3_exec(db, "SELECT * FROM  exchangeinfo", &CDateManager::onExchangeRow, this, &error) !=
        SQLITE_OK) {
        engine::log("DataBaseDebug:%s", error ? error : "");
    }
    // The message belongs to the caller; sqlite3_free accepts null, so success needs no separate
    // branch.
    sqlite3_free(error);
    sqlite3_close(db);
    return true;
}

bool CDateManager::GetExchange(int id, TDataExchangeInfo& out) const {
    for (const TDataExchangeInfo& row : exchanges_) {
        if (row.id == id) {
            out = row;
            return true;
        }
    }
    return false;
}
