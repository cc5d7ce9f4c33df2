/*
 * Turns server answers and the cache file into records, and records back into cache bytes. Each
 * reader parses into a local document, returns a default result when the root is not an object,
 * and copies out what it keeps, so no result points into the document. The list readers take an
 * element whole or skip and count it, so one bad element costs only itself. One field table serves
 * both the answer reader and the cache reader, while the cache writer spells out the same names by
 * hand; the two must stay in step.
 */
#include "online/PromoAnswers.h"

#include <rapidjson/document.h>
#include <rapidjson/stringbuffer.h>
#include <rapidjson/writer.h>

#include <array>

#include "engine/base/ParseNumber.h"

namespace promo {

namespace {

using rapidjson::Value;

// No stop-when-done flag is set, so anything but white space after the root value is a parse error
// and the whole input is refused.
constexpr unsigned kParseFlags = rapidjson::kParseIterativeFlag;

// The length is passed, so the view needs no terminating zero. Empty input fails the parse and a
// valid array fails the second test, so after true callers may use FindMember on doc, which
// requires an object.
bool parseObject(std::string_view bytes, rapidjson::Document& doc) {
    doc.Parse<kParseFlags>(bytes.data(), bytes.size());
    return !doc.HasParseError() && doc.IsObject();
}

// A code sent as a number, such as 0, counts as no code: succeeded() stays false and the list
// readers stop there.
AnswerCode codeOf(const Value& object) {
    AnswerCode code;
    auto it = object.FindMember("code");
    if (it != object.MemberEnd() && it->value.IsString()) {
        code.hasCode = true;
        code.code.assign(it->value.GetString(), it->value.GetStringLength());
    }
    return code;
}

// The string member `name`, or false when it is absent or not a string.
bool stringMember(const Value& object, const char* name, std::string& out) {
    // On failure out keeps its old value; readRewards relies on that for the optional name.
    auto it = object.FindMember(name);
    if (it == object.MemberEnd() || !it->value.IsString()) return false;
    out.assign(it->value.GetString(), it->value.GetStringLength());
    return true;
}

// The string members a game has in an answer and in the cache, besides "gameInfoId".
struct GameField {
    const char* name;
    std::string tagMOREGAMEINFO::*member;
};
// Every row is required in both the answer and the cache. After adding one, games in cache files
// written before it are skipped, and writeCache must write the new name too. gameInfoId stays out
// because the answer sends it as a string and the cache holds an integer.
constexpr std::array<GameField, 10> kGameFields{{
    {"operatingSystem", &tagMOREGAMEINFO::operatingSystem},
    {"language", &tagMOREGAMEINFO::language},
    {"appId", &tagMOREGAMEINFO::appId},
    {"packageName", &tagMOREGAMEINFO::packageName},
    {"schemes", &tagMOREGAMEINFO::schemes},
    {"downloadUrl", &tagMOREGAMEINFO::downloadUrl},
    {"name", &tagMOREGAMEINFO::name},
    {"fullIcon", &tagMOREGAMEINFO::fullIcon},
    {"fullImagePath", &tagMOREGAMEINFO::fullImagePath},
    {"fullIconButton", &tagMOREGAMEINFO::fullIconButton},
}};

// Needs an object, which both callers test first. It stops at the first missing field and leaves
// game partly filled, so after false the record must be dropped.
bool readGameFields(const Value& element, tagMOREGAMEINFO& game) {
    for (const GameField& field : kGameFields) {
        if (!stringMember(element, field.name, game.*field.member)) return false;
    }
    return true;
}

}  // namespace

AnswerCode readAnswerCode(std::string_view body) {
    rapidjson::Document doc;
    if (!parseObject(body, doc)) return {};
    return codeOf(doc);
}

const char* resultCodeMessage(std::string_view code) {
    // The 18 must match the number of rows: with fewer, the remaining entries would pair an empty
    // code with a null message, and an empty code would return null instead of the fallback line.
    static constexpr std::array<std::pair<std::string_view, const char*>, 18> kMessages{{
        {"ME0001", "互推机制:Waring:缺少appid"},
        {"ME0002", "互推机制:Waring:缺少language"},
        {"ME0003", "互推机制:Waring:缺少udid"},
        {"ME0004", "互推机制:Waring:缺少recommendedAppid"},
        {"ME0005", "互推机制:Waring:缺少operatingSystem"},
        {"ME0006", "互推机制:Waring:缺少奖励值参数"},
        {"EE0001", "互推机制:Waring:解析错误"},
        {"EE0002", "互推机制:Waring:appid 未知"},
        {"EE0003", "互推机制:Waring:recommendappid 未知"},
        {"RE0001", "互推机制:Waring:查询没有结果"},
        {"RE0002", "互推机制:Waring:新游戏已安装"},
        {"RE0003", "互推机制:Waring:游戏未激活"},
        {"OL0001", "互推机制:Waring:appid 过长"},
        {"OL0002", "互推机制:Waring:language 过长"},
        {"OL0003", "互推机制:Waring:udid 过长"},
        {"OL0004", "互推机制:Waring:recommendappid 过长"},
        {"OL0005", "互推机制:Waring:operatingSystem 过长"},
        {"E99999", "互推机制:Error:系统错误"},
    }};
    // The success code has no row and would get the fallback line as well, so callers test
    // succeeded() first.
    for (const auto& [known, message] : kMessages) {
        if (code == known) return message;
    }
    return "互推机制:没有对应的code";
}

ListRead<tagMOREGAMEINFO> readGameList(std::string_view body) {
    ListRead<tagMOREGAMEINFO> read;
    rapidjson::Document doc;
    if (!parseObject(body, doc)) return read;
    // Stored before the list is checked, so the caller can still log the server's code when the
    // answer is not usable.
    read.code = codeOf(doc);
    auto list = doc.FindMember("gameInfoList");
    if (!read.code.succeeded() || list == doc.MemberEnd() || !list->value.IsArray()) return read;
    // An empty array, or one whose elements are all skipped, is still usable; it just gives no
    // items.
    read.usable = true;
    int index = 0;
    for (const Value& element : list->value.GetArray()) {
        tagMOREGAMEINFO game;
        // Skipped elements use up an index too: of three elements with a bad second one, the items
        // get 0 and 2, and skipped is 1.
        game.index = index++;
        std::string id;
        if (!element.IsObject() || !stringMember(element, "gameInfoId", id) ||
            !readGameFields(element, game)) {
            ++read.skipped;
            continue;
        }
        game.gameInfoId = engine::atoiSaturated(id);
        read.items.push_back(std::move(game));
    }
    return read;
}

ListRead<tagACTIVATEINFO> readRewards(std::string_view body) {
    ListRead<tagACTIVATEINFO> read;
    rapidjson::Document doc;
    if (!parseObject(body, doc)) return read;
    read.code = codeOf(doc);
    auto list = doc.FindMember("activatedList");
    if (!read.code.succeeded() || list == doc.MemberEnd() || !list->value.IsArray()) return read;
    read.usable = true;
    int index = 0;
    for (const Value& element : list->value.GetArray()) {
        tagACTIVATEINFO reward;
        reward.index = index++;
        std::string id;
        // The id must be a string and isActivated must be present, yet neither value is kept; they
        // only decide whether the element is complete.
        bool complete = element.IsObject() && stringMember(element, "id", id) &&
                        stringMember(element, "udid", reward.udid) &&
                        stringMember(element, "appid", reward.appid) &&
                        stringMember(element, "recommendedAppid", reward.recommendedAppid) &&
                        element.HasMember("isActivated");
        if (complete) {
            // Here the numbers must be JSON integers in range. A reward of 2147483648 or 5.0 fails
            // IsInt, so the element is skipped rather than its amount cut down.
            auto created = element.FindMember("createTime");
            auto amount = element.FindMember("reward");
            complete = created != element.MemberEnd() && amount != element.MemberEnd() &&
                       created->value.IsInt64() && amount->value.IsInt();
            if (complete) {
                reward.createTime = created->value.GetInt64();
                reward.reward = amount->value.GetInt();
            }
        }
        if (!complete) {
            ++read.skipped;
            continue;
        }
        stringMember(element, "name", reward.name);  // absent: empty
        read.items.push_back(std::move(reward));
    }
    return read;
}

PromoCache readCache(std::string_view bytes) {
    PromoCache cache;
    rapidjson::Document doc;
    if (!parseObject(bytes, doc)) return cache;
    auto ids = doc.FindMember("recommendIdList");
    if (ids == doc.MemberEnd() || !ids->value.IsArray()) return cache;
    // Set before the games are read, so a cache with ids but no game array is readable and returns
    // its ids.
    cache.readable = true;
    for (const Value& id : ids->value.GetArray()) {
        // An id that is not a string is dropped without being counted in skipped.
        if (id.IsString()) cache.recommendIdList.emplace_back(id.GetString(), id.GetStringLength());
    }
    auto list = doc.FindMember("gameInfoList");
    if (list == doc.MemberEnd() || !list->value.IsArray()) return cache;
    int index = 0;
    for (const Value& element : list->value.GetArray()) {
        tagMOREGAMEINFO game;
        game.index = index++;
        bool complete = element.IsObject() && readGameFields(element, game);
        if (complete) {
            auto id = element.FindMember("gameInfoId");
            complete = id != element.MemberEnd() && id->value.IsInt();
            if (complete) game.gameInfoId = id->value.GetInt();
        }
        if (!complete) {
            ++cache.skipped;
            continue;
        }
        auto existed = element.FindMember("isExsited");
        // Optional: a missing or non-boolean isExsited reads as false and does not cost the game.
        game.isExsited =
            existed != element.MemberEnd() && existed->value.IsBool() && existed->value.GetBool();
        cache.games.push_back(std::move(game));
    }
    return cache;
}

std::string writeCache(const std::vector<std::string>& recommendIdList,
                       const std::map<std::string, tagMOREGAMEINFO>& games) {
    rapidjson::StringBuffer buffer;
    rapidjson::Writer<rapidjson::StringBuffer> out(buffer);
    auto string = [&out](const std::string& s) {
        out.String(s.data(), static_cast<rapidjson::SizeType>(s.size()));
    };
    out.StartObject();
    out.Key("recommendIdList");
    out.StartArray();
    for (const std::string& id : recommendIdList) string(id);
    out.EndArray();
    out.Key("gameInfoList");
    out.StartArray();
    // Games go out in key order and their index is not saved, so readCache numbers them anew from
    // 0. The key itself is not written either; only game.appId is, so the two must agree.
    for (const auto& [appId, game] : games) {
        out.StartObject();
        out.Key("gameInfoId");
        // Must stay an integer: readCache skips a game whose gameInfoId is a string.
        out.Int(game.gameInfoId);
        out.Key("appId");
        string(game.appId);
        out.Key("operatingSystem");
        string(game.operatingSystem);
        out.Key("language");
        string(game.language);
        out.Key("packageName");
        string(game.packageName);
        out.Key("schemes");
        string(game.schemes);
        out.Key("downloadUrl");
        string(game.downloadUrl);
        out.Key("name");
        string(game.name);
        out.Key("fullIcon");
        string(game.fullIcon);
        out.Key("fullIconButton");
        string(game.fullIconButton);
        out.Key("fullImagePath");
        string(game.fullImagePath);
        out.Key("isExsited");
        out.Bool(game.isExsited);
        out.EndObject();
    }
    out.EndArray();
    out.EndObject();
    return {buffer.GetString(), buffer.GetSize()};
}

}  // namespace promo
