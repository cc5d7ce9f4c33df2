#pragma once
// An offscreen picture that nodes are drawn into (the tutorial's dimming mask with holes), shown on
// screen through its sprite child. Drawing into it always uses SDL's software renderer over the
// texture's own pixels, so the result is the same in a window and headless, erasing included.
//
//   rt->beginWithClear(0, 0, 0, 0.75f);
//   hole->visit(rt->getRenderer(), AffineTransform::identity());   // or rt->renderNode(hole)
//   rt->end();
//
// Inside begin/end, world (design) point (x, y) lands on texture pixel (x, height - y), as if the
// texture were the bottom-left corner of the screen.
//
// On screen the node draws itself (getSprite() is a sprite of the same texture for showing it
// elsewhere): when unrotated, the parts still holding the clear colour are filled flat and only the
// rectangles drawn into are copied, which keeps a full-screen veil cheap in software frames.

#include <memory>
#include <string>

#include "engine/render/Renderer.h"
#include "engine/scene/Node.h"
#include "engine/sprite/Sprite.h"

namespace engine {

class SdlRenderer;

class RenderTexture : public Node {
  public:
    // The one pixel format render textures have.
    enum class PixelFormat { RGBA8888 };

    // Size in points (one pixel each), 32-bit RGBA, initially transparent. nullptr for an empty size.
    static RenderTexture* create(int width, int height);
    static RenderTexture* create(int width, int height, PixelFormat) { return create(width, height); }
    bool initWithSize(int width, int height);
    ~RenderTexture() override;

    // Fills the whole texture (components 0..1); works inside or outside begin/end.
    void clear(float r, float g, float b, float a);
    void begin();
    void beginWithClear(float r, float g, float b, float a);
    // Finishes drawing; the sprite shows the new pixels from the next frame on.
    void end();
    // The renderer that draws into the texture; valid between begin() and end().
    Renderer& getRenderer();
    // Visits a node (with its children) into the texture, beginning and ending if not begun.
    void renderNode(Node* node);

    void draw(Renderer& renderer, const AffineTransform& nodeToWorld) override;

    Sprite* getSprite() const { return sprite_.get(); }
    Texture2D* getTexture() const { return texture_.get(); }
    bool saveToFile(const std::string& path);

  private:
    RefPtr<Texture2D> texture_;
    RefPtr<Sprite> sprite_;
    std::unique_ptr<SdlRenderer> renderer_;
    bool drawing_ = false;
};

}  // namespace engine
