#pragma once
// A renderer that passes drawing on to another one, cut to an axis-aligned rectangle in world
// (design) coordinates. Scroll views draw their content through it so rows half out of the view are
// cut at its edge. Clipping happens on the vertices, so it gives the same pixels on every renderer;
// axis-aligned quads stay single quads (the fast copy path still applies to them).

#include <vector>

#include "engine/render/Renderer.h"

namespace engine {

class ClippingRenderer : public Renderer {
  public:
    ClippingRenderer(Renderer& target, const Rect& clip) : target_(target), clip_(clip) {}

    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendFunc blend) override;
    void beginFrame(Color4B clearColor) override { target_.beginFrame(clearColor); }
    void endFrame() override { target_.endFrame(); }

  private:
    bool clipAxisAlignedQuad(const Texture2D* texture, const Vertex* v, BlendFunc blend);

    Renderer& target_;
    Rect clip_;
    std::vector<Vertex> vertices_;  // scratch, reused between calls
    std::vector<int> indices_;
};

}  // namespace engine
