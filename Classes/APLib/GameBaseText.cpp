/*
 * Turns a text key into the string of the current language file, and a picture pattern into the
 * file name that suits the player's language. Text lookups resolve the language file to a full
 * path and read a dictionary kept from the first successful parse; a key that yields no string
 * gives an empty text. Picture lookups derive a suffix from the language, put it into the pattern
 * and test which files exist.
 */
#include <map>
#include <set>

#include "APLib/GameBase.h"
#include "engine/base/Log.h"
#include "engine/platform/Language.h"
#include "platform/toolsAN.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/PropertyList.h"
#include "platform/tools.h"

namespace {
// Entries join file and key, so a key missing in two language files is logged once for each.
std::set<std::string>& loggedMissingKeys() {
    static std::set<std::string> keys;
    return keys;
}

// Each language file is parsed once, on its first lookup: a screen fetches dozens of texts while it
// is built, and the files do not change while the game runs.
const engine::Value& languageDictionary(const std::string& fullPath) {
    static std::map<std::string, engine::Value> parsed;
    // Gives a failed read somewhere to live so a reference can be returned; the next uncached
    // lookup overwrites it, so callers must not keep the result.
    static engine::Value unreadable;
    auto it = parsed.find(fullPath);
    if (it != parsed.end()) return it->second;
    // A file that cannot be read is tried again next time, as before, in case it appears.
    unreadable = engine::PropertyList::readFile(fullPath);
    if (!unreadable.isDictionary()) return unreadable;
    // Later inserts do not move map elements, so references handed out earlier stay valid.
    return parsed.emplace(fullPath, std::move(unreadable)).first->second;
}
}  // namespace

std::string GameBase::getCString(const std::string& key) {
    std::string file = tools::getLanguageXml();
    const engine::Value& dict =
        languageDictionary(engine::FileUtils::getInstance()->fullPathForFilename(file));
    const engine::Value& value = dict[key];
    if (value.isString()) return value.asString();
    if (loggedMissingKeys().insert(file + "\n" + key).second) {
        engine::log("text: key \"%s\" missing in %s", key.c_str(), file.c_str());
    }
    return "";
}

std::string GameBase::getFormatted(const std::string& key, std::initializer_list<engine::FormatArg> args) {
    bool ok = true;
    std::string text = engine::formatChecked(getCString(key), args, &ok);
    return ok ? text : key;
}

void GameBase::resetMissingKeyLog() { loggedMissingKeys().clear(); }

// Unlike wordPictureSuffix, this gives "-cn" for traditional Chinese too.
std::string GameBase::getPicName() {
    switch (engine::Language::current()) {
        case engine::LanguageType::English: return "-en";
        case engine::LanguageType::Chinese: return "-cn";
        default: return "";
    }
}

namespace {
// Case-sensitive search anywhere in the code: "zh-Hant" and "zh-HK" match, "zh-Hans-CN" does not.
bool traditionalChinese() {
    const std::string code = toolsAN::getPhoneLanguage();
    return code.find("Hant") != std::string::npos || code.find("TW") != std::string::npos ||
           code.find("HK") != std::string::npos;
}
}  // namespace

std::string GameBase::withSuffix(const std::string& pattern, const std::string& suffix) {
    std::string name = pattern;
    // Only the first "%s" is replaced; a pattern without one comes back unchanged.
    if (size_t at = name.find("%s"); at != std::string::npos) name.replace(at, 2, suffix);
    return name;
}

bool GameBase::hasWordPictures() {
    switch (engine::Language::current()) {
        case engine::LanguageType::English: return true;
        case engine::LanguageType::Chinese: return !traditionalChinese();
        default: return false;
    }
}

std::string GameBase::wordPictureSuffix() {
    switch (engine::Language::current()) {
        case engine::LanguageType::English: return "-en";
        case engine::LanguageType::Chinese: return traditionalChinese() ? "-tw" : "-cn";
        default: return "";
    }
}

std::string GameBase::languagePicture(const std::string& pattern, bool* carriesWords) {
    engine::FileUtils* files = engine::FileUtils::getInstance();
    const std::string suffix = wordPictureSuffix();
    const std::string own = withSuffix(pattern, suffix);
    const std::string plain = withSuffix(pattern, "");
    bool words = true;
    // The last resort, returned without checking that the file exists.
    std::string name = withSuffix(pattern, "-en");
    // With an empty suffix `own` equals `plain`; without the first test the plain picture would be
    // reported as carrying words.
    if (!suffix.empty() && files->isFileExist(own)) {
        name = own;
    } else if (files->isFileExist(plain)) {
        name = plain;
        words = false;
    }
    if (carriesWords) *carriesWords = words;
    return name;
}

std::string GameBase::titlePicture() { return languagePicture("menu/pnm%s.png"); }

std::string GameBase::stringControll(const std::string& text, size_t width) {
    engine::log("string size is %lu", static_cast<unsigned long>(text.size()));
    // A width of 0 would never advance pos and loop forever, so such text comes back whole with
    // one line break.
    if (text.empty() || width == 0) return text.empty() ? "" : text + "\n";
    std::string out;
    size_t pos = 0;
    // A length that is an exact multiple of width ends with one more, empty, piece.
    while (true) {
        out += text.substr(pos, width);
        out += '\n';
        if (pos + width > text.size()) break;
        pos += width;
        // At width 2, "abcde" gives "ab\ncd\ne\n", while "abcd" stops here with "ab\ncd\n\n".
        if (pos == text.size()) {
            out += '\n';
            break;
        }
    }
    return out;
}
