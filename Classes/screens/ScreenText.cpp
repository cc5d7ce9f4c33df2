#include "screens/ScreenText.h"

#include "APLib/GameBase.h"

namespace screens {

std::string formatText(const std::string& key, std::initializer_list<engine::FormatArg> args) {
    bool ok = true;
    std::string text = engine::formatChecked(GameBase::getCString(key), args, &ok);
    return ok ? text : key;
}

std::string pictureName(const char* pattern, const std::string& suffix) {
    std::string name = pattern;
    if (size_t at = name.find("%s"); at != std::string::npos) name.replace(at, 2, suffix);
    return name;
}

}  // namespace screens
