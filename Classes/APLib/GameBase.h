#pragma once
// Localized text and the captioned pictures and buttons every screen builds through.

#include <initializer_list>
#include <string>

#include "engine/base/CheckedFormat.h"

#include "engine/ui/MenuItem.h"

namespace engine {
class Sprite;
}  // namespace engine

class GameBase {
public:
    // The key's text in the current language file; "" (logged once per key) when the key or file is missing.
    static std::string getCString(const std::string& key);
    // The key's text filled with args. A translation whose conversions do not fit the args is refused by
    // the checked formatter (and logged); the key itself is shown then, never garbage.
    static std::string getFormatted(const std::string& key, std::initializer_list<engine::FormatArg> args);
    // "-en", "-cn" or "" for the picture versions that carry words.
    static std::string getPicName();
    // Whether the player's language has its own versions of the pictures with words: English and
    // simplified Chinese. Traditional Chinese would read simplified characters, so it has none.
    static bool hasWordPictures();
    // A picture name with its language version: the "%s" of `pattern` replaced by `suffix` ("-cn", ...).
    static std::string withSuffix(const std::string& pattern, const std::string& suffix);
    // The suffix of the picture versions drawn for the player's language: "-en", "-cn", "-tw"
    // (traditional Chinese), or "" for languages whose words the game draws over a plain picture.
    static std::string wordPictureSuffix();
    // The picture of `pattern` (its "%s" is the version suffix) for the player's language: its own
    // version where that file exists, else the plain picture, which carries no words and wants them
    // drawn over it (`carriesWords` false), else the English version.
    static std::string languagePicture(const std::string& pattern, bool* carriesWords = nullptr);
    // The game's title picture: the English, simplified or traditional Chinese one with its line of
    // words, else the name alone (the English line would be foreign words there).
    static std::string titlePicture();
    // Inserts a line break after every `width` bytes (bytes, not characters).
    static std::string stringControll(const std::string& text, size_t width);

    // kind 1: picture file, 2: sprite-frame name.
    static engine::Sprite* createSprite(const std::string& picture, int kind, const std::string& caption,
                                        float captionScale, float captionX, float captionY);
    // kind 1 image item, 2 sprite item, 3 text item, 4 the sound toggle; anything else gives none.
    static engine::MenuItem* createButton(const std::string& normal, const std::string& selected,
                                          const std::string& disabled, engine::MenuItem::Callback onClick,
                                          const std::string& caption, float captionScale, int kind);

    // Forgets which missing keys were already logged (tests).
    static void resetMissingKeyLog();
};
