#pragma once
// A nine-slice sprite (dialog panels, text-field backgrounds): the picture is cut by its cap insets
// into corners, edges and a centre; the corners keep their size, the edges stretch along one axis and
// the centre along both, so the picture fills any content size without distorting its border.

#include <string>

#include "engine/base/DrawGeneration.h"
#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprite/SpriteFrame.h"

namespace engine {

class Scale9Sprite : public Node {
  public:
    // capInsets, in pixels of the picture (top-left origin), is the stretchable centre rectangle; an
    // empty one takes the middle third each way. nullptr when the picture is missing.
    static Scale9Sprite* create(const std::string& file, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets = Rect());
    static Scale9Sprite* createWithSpriteFrameName(const std::string& name, const Rect& capInsets = Rect());
    bool initWithSpriteFrame(SpriteFrame* frame, const Rect& capInsets);

    void setCapInsets(const Rect& capInsets);
    const Rect& getCapInsets() const { return capInsets_; }
    // The size to fill; the same as the content size.
    void setPreferredSize(const Size& size) { setContentSize(size); }
    Size getPreferredSize() const { return getContentSize(); }
    Size getOriginalSize() const { return frame_ ? frame_->getRect().size : Size(); }
    SpriteFrame* getSpriteFrame() const { return frame_.get(); }
    void setBlendFunc(BlendFunc blend) {
        if (blend != blend_) DrawGeneration::bump();
        blend_ = blend;
    }
    BlendFunc getBlendFunc() const { return blend_; }

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

  private:
    RefPtr<SpriteFrame> frame_;
    Rect capInsets_;
    BlendFunc blend_ = BlendFunc::Normal;
};

}  // namespace engine
