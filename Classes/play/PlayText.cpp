#include "play/PlayText.h"

#include "engine/label/Label.h"

namespace play {

engine::Label* makeLabel(const std::string& font, const std::string& text, float size) {
    // The font names resolve through the label's own table ("font/Marker Felt", "" for the system font).
    return engine::Label::createWithSystemFont(text, font.empty() ? "Arial" : font, size);
}

}  // namespace play
