#pragma once
// A renderer that draws nothing and remembers every call, so tests can check what was drawn, in
// which order, where and in which colour.

#include <vector>

#include "engine/render/Renderer.h"

namespace engine::testing {

class RecordingRenderer : public Renderer {
public:
    struct Call {
        const Texture2D* texture;
        std::vector<Vertex> vertices;
        std::vector<int> indices;
        BlendFunc blend;
        // The axis-aligned hull of the vertices, in world coordinates.
        Rect bounds() const;
    };

    void drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount, const int* indices,
                       int indexCount, BlendFunc blend) override;

    const std::vector<Call>& calls() const { return calls_; }
    size_t size() const { return calls_.size(); }
    const Call& operator[](size_t i) const { return calls_.at(i); }
    void clear() { calls_.clear(); }

private:
    std::vector<Call> calls_;
};

}  // namespace engine::testing
