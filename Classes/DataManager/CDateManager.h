#pragma once
// Reader of the read-only configuration database shipped with the assets. The game uses one table of
// it: the weekly exchange codes.

#include <vector>

struct TDataExchangeInfo {
    int id = 0;          // week number, counted from 1
    char code[128] = {};  // at most 127 bytes plus the terminator
    int amount = 0;      // coins credited on redemption
};

class CDateManager {
public:
    static CDateManager* ShareDataManager();

    // Empties the list and reads the table again; always true (failures are logged, the list stays short).
    bool ReadExchangeFromDB();
    // Copies the first record with this id into out; false (out untouched) when there is none.
    bool GetExchange(int id, TDataExchangeInfo& out) const;

    const std::vector<TDataExchangeInfo>& exchanges() const { return exchanges_; }

private:
    static int onExchangeRow(void* self, int columns, char** values, char** names);

    std::vector<TDataExchangeInfo> exchanges_;
};
