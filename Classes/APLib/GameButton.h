#pragma once
// The widget button with a bitmap-font caption, used by the confirm dialog.

#include <functional>
#include <string>

namespace engine {
class Button;
class Label;
class Ref;
}  // namespace engine

class GameButton {
public:
    static constexpr int kCaptionTag = 1001;

    // Pictures are sprite-frame names; the caption sits a little above the centre.
    static engine::Button* createImageButton(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, const std::string& caption,
                                             float captionScale, std::function<void(engine::Ref*)> onClick);
    // The caption every captioned widget button carries: a bitmap-font label of `labelSize` (> 1 a point
    // size, otherwise a scale) a little above the button's centre, order 1, tag kCaptionTag.
    static engine::Label* addCaption(engine::Button* button, const std::string& caption, float labelSize);
};
