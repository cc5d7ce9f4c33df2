#pragma once
// The one drawing interface every node draws through. Vertices arrive in world (design)
// coordinates; the renderer maps design points to frame pixels. Implementations: SDL2's accelerated
// renderer in a window, its software renderer into a surface when headless.

#include <cstdint>

#include "engine/base/Types.h"

namespace engine {

class Texture2D;

struct Vertex {
    Vec2 position;  // world (design) coordinates
    Color4B color;  // multiplied with the texel: tint and opacity
    Vec2 uv;        // texture coordinates 0..1, top-left origin
};

enum class BlendFunc : uint8_t {
    Normal,    // source alpha, one minus source alpha
    Additive,  // source alpha, one
    Erase,     // zero, one minus source alpha (punches holes into a render texture)
    Opaque,    // no blending
};

class Renderer {
  public:
    virtual ~Renderer() = default;
    // Draws indexed triangles; texture may be null for flat colour.
    virtual void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                               const int* indices, int indexCount, BlendFunc blend) = 0;

    // Starts a frame by filling the whole target with a colour; endFrame shows it (windows).
    virtual void beginFrame(Color4B clearColor) {}
    virtual void endFrame() {}

    // Two triangles over four corners given in the order bottom-left, bottom-right, top-right, top-left.
    void drawQuad(const Texture2D* texture, const Vertex corners[4], BlendFunc blend) {
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        drawTriangles(texture, corners, 4, kQuad, 6, blend);
    }
};

}  // namespace engine
