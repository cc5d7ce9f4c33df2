/*
 * Formats one number into a language-file text, falling back to the key when the formatter reports
 * failure.
 */
#include "screens/DialogText.h"

#include "APLib/GameBase.h"
#include "engine/base/CheckedFormat.h"

std::string DialogText::withNumber(const std::string& key, int number) {
    bool ok = true;
    std::string text = engine::formatChecked(GameBase::getCString(key), {number}, &ok);
    return ok ? text : key;
}
