#pragma once
// The in-game face of MessageBox: a dimmed full-screen layer that swallows every touch, with a panel
// holding the title, the wrapped text and an OK button; OK removes the layer. Nothing else pauses.

#include <string>

#include "engine/scene/Layer.h"

namespace engine {

class Button;

class MessageBoxLayer : public LayerColor {
  public:
    static MessageBoxLayer* create(const std::string& text, const std::string& title);
    bool initWithText(const std::string& text, const std::string& title);

    Button* getOkButton() const { return ok_; }
    void close();

  private:
    Button* ok_ = nullptr;
};

}  // namespace engine
