#pragma once
// The colour panel of the magic prop. The magic button slides it in from the top; the player picks
// one of the five tile colours and then touches a tile, which the turn driver recolours for a coin.
// A board touch without a pick closes the panel. While open it takes every touch. update() refreshes
// the coin line every frame; onEnter() registers the touch listener. At most one panel exists,
// reachable through getInstance() until it is closed.

#include "APLib/LiveInstance.h"
#include "engine/scene/Layer.h"

namespace engine {
class EventListenerTouchOneByOne;
class Label;
class Sprite;
class SpriteBatchNode;
}  // namespace engine

class BoardPropsBar : public engine::Layer, public LiveInstance<BoardPropsBar> {
  public:
    static constexpr int kSwatchBatchTag = 11;
    static constexpr int kCoinLineTag = 10;
    static constexpr int kCoinImageTag = 15;
    static constexpr int kShopMenuTag = 20;
    static constexpr int kMarkerTag = 111;
    static constexpr int kColours = 5;

    static BoardPropsBar* create();
    static BoardPropsBar* getInstance();
    // Slides a panel in on `parent` unless one is open.
    static void show(engine::Node* parent);
    // Slides the open panel out; logs when there is none.
    static void close();
    bool init() override;
    ~BoardPropsBar() override;
    void onEnter() override;
    void onExit() override;
    void update(float dt) override;

    void _close();
    void _closeHander();
    void _boyChange(int colour);
    void _boyRes();
    void _shopHander();
    void coinBlink(int change);

    int getPickedColour() const { return picked_; }
    engine::Sprite* getSwatch(int colour) const;
    engine::Label* getCoinLine() const { return coinLine_; }

  private:
    bool onTouchBegan(const engine::Vec2& point);
    void refreshCoinLine();

    int picked_ = 0;
    bool closing_ = false;
    int shownCoins_ = -1;
    engine::SpriteBatchNode* swatches_ = nullptr;  // child
    engine::Label* coinLine_ = nullptr;            // child
    float coinLineRoom_ = 0;                       // width the coin line may take
    float coinLineScale_ = 0;                      // a bitmap coin line's full scale
    engine::EventListenerTouchOneByOne* listener_ = nullptr;
};
