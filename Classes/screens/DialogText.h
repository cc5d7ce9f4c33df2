#pragma once
// Language-file texts that carry one number ("Stage %d", "Coins ×%d"). A translation whose
// conversions do not fit one whole number is refused by the checked formatter (and logged); the
// dialog then shows the key itself rather than garbage.

#include <string>

class DialogText {
  public:
    static std::string withNumber(const std::string& key, int number);
};
