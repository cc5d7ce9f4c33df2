#pragma once
// The overlay of one tutorial step: a 75 % black veil with holes cut in the shape of the highlighted
// controls, a text panel, optional figures and "next" buttons, and a hand pointing at the first
// touchable highlight. It filters touches: a tap inside a tap highlight calls the touch callback and
// is left unclaimed, so it goes on to the real control underneath; a swipe highlight waits for a swipe
// in its direction; every other touch is claimed and swallowed. The touch listener is registered in
// init() and acts while the overlay runs. getInstance() is the overlay initialised last, until it dies.

#include <functional>
#include <string>
#include <vector>

#include "APLib/LiveInstance.h"
#include "engine/base/Ref.h"
#include "engine/scene/Layer.h"
#include "engine/ui/MenuItem.h"

namespace engine {
class Menu;
class RenderTexture;
class Sprite;
class Touch;
}  // namespace engine

// A touchable highlight in screen points, with its touch kind (0 tap, 1-4 swipe up, down, left, right).
struct touchRect {
    engine::Rect rect;
    int kind = 0;
};

class TutorialController : public engine::Layer, public LiveInstance<TutorialController> {
  public:
    static constexpr int kTapKind = 0;
    static constexpr int kSwipeUp = 1;
    static constexpr int kSwipeDown = 2;
    static constexpr int kSwipeLeft = 3;
    static constexpr int kSwipeRight = 4;

    static constexpr int kMaskZ = 0;
    static constexpr int kPanelZ = 1;
    static constexpr int kTextZ = 2;
    static constexpr int kMenuZ = 3;
    static constexpr int kHandTag = 10;
    static constexpr int kEffectTag = 333;

    static TutorialController* create();
    static TutorialController* getInstance();
    bool init() override;
    ~TutorialController() override;

    void setCourseBar(const std::string& text, const std::string& picture, engine::Size size,
                      engine::Vec2 position);
    void setImageShow(const std::string& picture, engine::Vec2 position);
    void setMenuItem(const std::string& picture, engine::Vec2 position, engine::MenuItem::Callback callback,
                     int tag);
    // position: screen fractions (below 1, moved by offset) or a board column / row (1 and above).
    void setHighLightRect(const std::string& picture, engine::Size size, engine::Vec2 position,
                          engine::Vec2 offset, bool touchable, int touchKind);
    // Renders the veil and its holes; call once, after every highlight is added.
    void setPicHighLight();
    void setTouchCallBack(std::function<void()> callback) { touchCallback_ = std::move(callback); }
    // 0 (none) to 4, the direction of the move from start to end.
    static int moveDirection(engine::Vec2 start, engine::Vec2 end);

    // Where a highlight position resolves to on screen.
    static engine::Vec2 resolvePosition(engine::Vec2 position, engine::Vec2 offset);

    const std::vector<touchRect>& getTouchAreas() const { return touchAreas_; }
    engine::RenderTexture* getMask() const { return mask_; }
    engine::Menu* getMenu() const { return menu_; }
    int getTextHeight() const { return textHeight_; }
    int getTextWidth() const { return textWidth_; }

  private:
    bool onTouchBegan(engine::Touch* touch);
    void onTouchMoved(engine::Touch* touch);
    void addPointer(engine::Vec2 centre);

    std::vector<touchRect> touchAreas_;
    std::vector<engine::RefPtr<engine::Sprite>> highlights_;
    engine::RenderTexture* mask_ = nullptr;  // child
    engine::Menu* menu_ = nullptr;           // child
    engine::Vec2 swipeStart_;
    bool swiping_ = false;
    int swipeKind_ = 0;
    bool handShown_ = false;
    int textHeight_ = 0;
    int textWidth_ = 0;
    std::function<void()> touchCallback_;
};
