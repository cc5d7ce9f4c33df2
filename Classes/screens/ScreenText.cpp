#include "screens/ScreenText.h"

namespace screens {

std::string pictureName(const char* pattern, const std::string& suffix) {
    std::string name = pattern;
    if (size_t at = name.find("%s"); at != std::string::npos) name.replace(at, 2, suffix);
    return name;
}

}  // namespace screens
