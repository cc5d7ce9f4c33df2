#pragma once
// The cross-promotion popup: a dimmed full-screen dialog whose picture drops in from above. A tap on
// the picture reports the choice to the client and opens the game's download address; a tap elsewhere
// closes the popup 0.1 s later. Either way the owner moves on to its next game.

#include <string>

#include "screens/ModalDialog.h"

namespace engine {
class Node;
class Sprite;
class SpriteFrame;
}  // namespace engine

class RecommendGame;

class RecommendLayer : public ModalDialog {
  public:
    static constexpr uint8_t kBackdropAlpha = 150;
    static constexpr int kHolderTag = 1;
    static constexpr int kPictureTag = 1;
    static constexpr float kSlideTime = 0.3f;
    static constexpr float kCloseDelay = 0.1f;

    static RecommendLayer* create();
    // Puts the picture at the window centre and keeps what the buttons need.
    void createIcon(engine::SpriteFrame* picture, const std::string& downloadUrl, RecommendGame* owner,
                    const std::string& recommendedId);

    void playButtonCall();
    void closeButtonCall();

    engine::Node* getPictureHolder() const { return holder_; }

  protected:
    void onDialogTouchBegan(engine::Touch* touch) override;

  private:
    bool init() override;

    std::string downloadUrl_;
    RecommendGame* owner_ = nullptr;  // our parent, so it outlives us
    std::string recommendedId_;
    engine::Node* holder_ = nullptr;
    engine::Sprite* picture_ = nullptr;
    bool closing_ = false;
};
