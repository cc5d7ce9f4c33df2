#pragma once
// Pictures with words for the languages that have no version of their own.

#include <string>

namespace engine {
class Sprite;
}

namespace screens {

// The language's own version of `pattern` where it exists (GameBase::languagePicture); otherwise the
// neutral picture (no suffix) with the text of `key` drawn over it at (`x`, `y`) of its size,
// shrunk to `width` and `height` of it. Falls back to the "-en" picture when there is no neutral
// one. Null when no picture loads.
engine::Sprite* wordPicture(const char* pattern, const std::string& key, float textSize, float x = 0.5f,
                            float y = 0.5f, float width = 0.8f, float height = 0.6f);

}  // namespace screens
