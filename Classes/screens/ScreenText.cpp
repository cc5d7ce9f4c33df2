/*
 * Makes a word picture either from a file that already carries its words or from a plain plate
 * with a label laid over it as a child, so callers place both as one sprite.
 */
#include "screens/ScreenText.h"

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/FileUtils.h"

namespace screens {

engine::Sprite* wordPicture(const char* pattern, const std::string& key, float textSize, float x, float y,
                            float width, float height) {
    bool carriesWords = true;
    const std::string picture = GameBase::languagePicture(pattern, &carriesWords);
    if (carriesWords) return engine::Sprite::create(picture);
    engine::Sprite* plate = engine::Sprite::create(picture);
    if (!plate) return nullptr;
    if (engine::Label* words =
            APLabel::create(1, "font/Marker Felt", GameBase::getCString(key), textSize, true)) {
        const engine::Size size = plate->getContentSize();
        words->setAlignment(engine::TextHAlignment::Center);
        fitLabel(words, size.width * width, size.height * height, textSize * 0.5f);
        // On a 400 x 100 plate, the sheet title's fractions 0.5 and 0.6 put the words at (200,
        // 60).
        words->setPosition(size.width * x, size.height * y);
        plate->addChild(words, 1);
    }
    // A label that could not be made still leaves the plate usable, without words.
    return plate;
}

}  // namespace screens
