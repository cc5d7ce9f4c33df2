#pragma once
// A renderer that draws nothing and folds every draw call (texture, vertices, indices, blend) into
// one 64-bit hash. The window loop visits the scene through it first and skips drawing and showing
// a frame whose signature equals the last one shown: a still screen costs no drawing at all.
// Small pictures (labels) count by their pixels, big ones by the texture object.

#include <cstdint>

#include "engine/render/Renderer.h"

namespace engine {

class FrameSignature : public Renderer {
  public:
    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendFunc blend) override;
    uint64_t value() const { return hash_; }
    int calls() const { return calls_; }
    void reset() {
        hash_ = kOffset;
        calls_ = 0;
    }

  private:
    static constexpr uint64_t kOffset = 1469598103934665603ull;
    static constexpr int64_t kPixelHashLimit = 256 * 1024;
    void mix(const void* data, size_t size);
    void mixPixels(const Texture2D* texture);

    uint64_t hash_ = kOffset;
    int calls_ = 0;
};

}  // namespace engine
