#pragma once
// The widget buttons of these dialogs: pictures from files with a bitmap-font caption a little above
// the centre (tag 1001), as the confirm box and the exchange dialogs draw them.

#include <functional>
#include <string>

namespace engine {
class Button;
class Ref;
}  // namespace engine

class DialogButton {
  public:
    // `captionSize` > 1 is a point size, otherwise a scale of the font's own size.
    static engine::Button* create(const std::string& normal, const std::string& pressed,
                                  const std::string& caption, float captionSize,
                                  std::function<void(engine::Ref*)> onClick);
    // Scales the caption to `scale`, or less where a long translation would run past the button's sides.
    static void scaleCaption(engine::Button* button, float scale);
};
