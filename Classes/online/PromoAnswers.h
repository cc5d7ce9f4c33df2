#pragma once
// Pure readers and writers of the cross-promotion server's answers and of the client's cache file:
// bytes in, records out, no I/O and no logging, so every reader can be fuzzed on its own. Every input
// is untrusted: parsing is iterative (no recursion on deep nesting), members are type-checked, and a
// number out of range is never narrowed silently.

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "online/MoreGameInfo.h"

namespace promo {

// The server's code for success.
inline constexpr const char* kSuccessCode = "000000";

// The "code" of an answer, when the body is a JSON object holding a string "code".
struct AnswerCode {
    bool hasCode = false;
    std::string code;
    bool succeeded() const { return hasCode && code == kSuccessCode; }
};
AnswerCode readAnswerCode(std::string_view body);

// The log line for a code other than success (the "no such code" line for unknown ones).
const char* resultCodeMessage(std::string_view code);

// Result of reading a list: the complete elements in order, and how many were skipped for a
// missing or mistyped member.
template <class T>
struct ListRead {
    AnswerCode code;
    bool usable = false;  // success code and the list member is an array
    std::vector<T> items;
    int skipped = 0;
};

// The game-list answer: "gameInfoList" of objects with eleven string members ("gameInfoId" decimal).
ListRead<tagMOREGAMEINFO> readGameList(std::string_view body);
// The reward answer: "activatedList" of objects; "name" may be absent.
ListRead<tagACTIVATEINFO> readRewards(std::string_view body);

// The cache file: the recommendation list and the stored games.
struct PromoCache {
    bool readable = false;  // a JSON object with a "recommendIdList" array
    std::vector<std::string> recommendIdList;
    std::vector<tagMOREGAMEINFO> games;
    int skipped = 0;
};
PromoCache readCache(std::string_view bytes);
std::string writeCache(const std::vector<std::string>& recommendIdList,
                       const std::map<std::string, tagMOREGAMEINFO>& games);

}  // namespace promo
