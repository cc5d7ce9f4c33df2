/*
 * Keeps a copy of each triangle batch and works out its bounding rectangle on demand.
 */
#include "support/RecordingRenderer.h"

#include <algorithm>

namespace engine::testing {

Rect RecordingRenderer::Call::bounds() const {
    if (vertices.empty()) return {};
    // Starting from the first vertex keeps the origin out: corners (10, 20) and (30, 50) give {10,
    // 20, 20, 30}.
    float minX = vertices[0].position.x, maxX = minX, minY = vertices[0].position.y, maxY = minY;
    for (const Vertex& v : vertices) {
        minX = std::min(minX, v.position.x);
        maxX = std::max(maxX, v.position.x);
        minY = std::min(minY, v.position.y);
        maxY = std::max(maxY, v.position.y);
    }
    return {minX, minY, maxX - minX, maxY - minY};
}

void RecordingRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                      const int* indices, int indexCount, BlendFunc blend) {
    // The arrays are copied, but the texture remains the caller's pointer.
    calls_.push_back({texture, std::vector<Vertex>(vertices, vertices + vertexCount),
                      std::vector<int>(indices, indices + indexCount), blend});
}

}  // namespace engine::testing
