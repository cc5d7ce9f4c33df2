#pragma once
// The widget button with a bitmap-font caption, used by the confirm dialog.

#include <functional>
#include <string>

namespace engine {
class Button;
class Ref;
}  // namespace engine

class GameButton {
public:
    static constexpr int kCaptionTag = 1001;

    // Pictures are sprite-frame names; the caption sits a little above the centre.
    static engine::Button* createImageButton(const std::string& normal, const std::string& selected,
                                             const std::string& disabled, const std::string& caption,
                                             float captionScale, std::function<void(engine::Ref*)> onClick);
};
