#include "screens/ScreenText.h"

#include "APLib/GameBase.h"

namespace screens {

std::string formatText(const std::string& key, std::initializer_list<engine::FormatArg> args) {
    bool ok = true;
    std::string text = engine::formatChecked(GameBase::getCString(key), args, &ok);
    return ok ? text : key;
}

}  // namespace screens
