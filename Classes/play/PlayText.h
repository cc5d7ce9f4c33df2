#pragma once
// The one place the play scene makes its text labels, so every label of the scene follows the same
// language rules.

#include <string>

namespace engine {
class Label;
}

namespace play {

// A label of the localized kind in `font` at `size` points.
engine::Label* makeLabel(const std::string& font, const std::string& text, float size);

}  // namespace play
