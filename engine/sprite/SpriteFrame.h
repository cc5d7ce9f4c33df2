#pragma once
// A rectangle of a texture that a sprite shows (one picture of an atlas). Frames are shared: the
// sprite-frame cache and the sprites that show a frame hold it.

#include <string>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

class SpriteFrame : public Ref {
  public:
    // rect in texture pixels, top-left origin.
    static SpriteFrame* create(const std::string& textureFile, const Rect& rect);
    static SpriteFrame* createWithTexture(Texture2D* texture, const Rect& rect);
    bool init(Texture2D* texture, const Rect& rect);

    Texture2D* getTexture() const { return texture_.get(); }
    const Rect& getRect() const { return rect_; }
    void setRect(const Rect& rect) { rect_ = rect; }
    Size getOriginalSize() const { return rect_.size; }
    SpriteFrame* clone() const { return createWithTexture(texture_.get(), rect_); }

  private:
    RefPtr<Texture2D> texture_;
    Rect rect_;
};

}  // namespace engine
