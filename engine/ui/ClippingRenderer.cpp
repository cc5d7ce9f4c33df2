/*
 * Cuts triangles to the clip rectangle and hands what is left to the target renderer.
 * drawTriangles() first offers a four-corner quad to clipAxisAlignedQuad(), which can keep it a
 * single quad. Whatever that declines is cut triangle by triangle against the four edges in turn,
 * each pass feeding the next. The pieces gather in the two member vectors, which are emptied at
 * the start of this path and sent on as one batch.
 */
#include "engine/ui/ClippingRenderer.h"

#include <algorithm>
#include <cmath>

namespace engine {

namespace {

Vertex lerp(const Vertex& a, const Vertex& b, float t) {
    auto mix = [t](uint8_t x, uint8_t y) {
        // Rounds to the nearest step instead of cutting off: from 0 to 255 at t = 0.5 gives 128.
        return uint8_t(std::lround(float(x) + (float(y) - float(x)) * t));
    };
    Vertex v;
    v.position = a.position + (b.position - a.position) * t;
    v.uv = a.uv + (b.uv - a.uv) * t;
    v.color = Color4B(mix(a.color.r, b.color.r), mix(a.color.g, b.color.g), mix(a.color.b, b.color.b),
                      mix(a.color.a, b.color.a));
    return v;
}

// Keeps the part of the polygon where side(p) >= 0 (one edge of the clip rectangle).
template <class Side>
void clipPolygon(std::vector<Vertex>& poly, std::vector<Vertex>& scratch, Side side) {
    scratch.clear();
    for (size_t i = 0; i < poly.size(); ++i) {
        const Vertex& a = poly[i];
        // The modulo closes the outline, so the edge from the last corner back to the first is
        // tested too.
        const Vertex& b = poly[(i + 1) % poly.size()];
        float da = side(a.position), db = side(b.position);
        if (da >= 0) scratch.push_back(a);
        // The edge crosses the border, so a corner is added at the crossing. With da = 3 and db =
        // -1, t is 0.75. The signs differ here, so the divisor cannot be zero.
        if ((da >= 0) != (db >= 0)) scratch.push_back(lerp(a, b, da / (da - db)));
    }
    poly.swap(scratch);
}

}  // namespace

// Returns true when the quad is dealt with, including when nothing of it is visible, and false
// when the caller must cut it as triangles. Rotated, flipped or empty quads fail the position
// test.
bool ClippingRenderer::clipAxisAlignedQuad(const Texture2D* texture, const Vertex* v, BlendFunc blend) {
    // Corners in the order bottom-left, bottom-right, top-right, top-left, one colour.
    if (!(v[0].position.y == v[1].position.y && v[2].position.y == v[3].position.y &&
          v[0].position.x == v[3].position.x && v[1].position.x == v[2].position.x &&
          v[0].position.x < v[1].position.x && v[0].position.y < v[3].position.y)) {
        return false;
    }
    // The cut corners below keep their original colours, which is right only if all four are
    // equal; a gradient needs the blending in lerp().
    for (int i = 1; i < 4; ++i) {
        if (!(v[i].color == v[0].color)) return false;
    }
    float x0 = v[0].position.x, x1 = v[1].position.x, y0 = v[0].position.y, y1 = v[3].position.y;
    float cx0 = std::max(x0, clip_.getMinX()), cx1 = std::min(x1, clip_.getMaxX());
    float cy0 = std::max(y0, clip_.getMinY()), cy1 = std::min(y1, clip_.getMaxY());
    if (cx0 >= cx1 || cy0 >= cy1) return true;  // wholly outside: nothing to draw
    // Nothing was cut, so the caller's vertices go on untouched, with no rounding from recomputed
    // texture coordinates.
    if (cx0 == x0 && cx1 == x1 && cy0 == y0 && cy1 == y1) {
        static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
        target_.drawTriangles(texture, v, 4, kQuad, 6, blend);
        return true;
    }
    // Texture coordinates follow the cut along each axis (the quad may be mirrored).
    auto along = [](Vec2 a, Vec2 b, float t) { return a + (b - a) * t; };
    // Fractions of the quad's width and height at which the cuts fall: a quad from x = 0 to 100
    // cut at 25 and 80 gives 0.25 and 0.8. The strict comparisons at the top rule out a zero width
    // or height.
    float tx0 = (cx0 - x0) / (x1 - x0), tx1 = (cx1 - x0) / (x1 - x0);
    float ty0 = (cy0 - y0) / (y1 - y0), ty1 = (cy1 - y0) / (y1 - y0);
    Vec2 bottomL = along(v[0].uv, v[1].uv, tx0), bottomR = along(v[0].uv, v[1].uv, tx1);
    Vec2 topL = along(v[3].uv, v[2].uv, tx0), topR = along(v[3].uv, v[2].uv, tx1);
    Vertex out[4] = {v[0], v[1], v[2], v[3]};
    out[0].position = Vec2(cx0, cy0);
    out[1].position = Vec2(cx1, cy0);
    out[2].position = Vec2(cx1, cy1);
    out[3].position = Vec2(cx0, cy1);
    // The coordinates were first moved along the bottom and top edges; this second step moves
    // between those edges to the cut height.
    out[0].uv = along(bottomL, topL, ty0);
    out[1].uv = along(bottomR, topR, ty0);
    out[2].uv = along(bottomR, topR, ty1);
    out[3].uv = along(bottomL, topL, ty1);
    static constexpr int kQuad[6] = {0, 1, 2, 0, 2, 3};
    target_.drawTriangles(texture, out, 4, kQuad, 6, blend);
    return true;
}

void ClippingRenderer::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                     const int* indices, int indexCount, BlendFunc blend) {
    // The fast path assumes exactly this index pattern and corner order. It is called last in the
    // condition because it draws as a side effect when it succeeds.
    if (vertexCount == 4 && indexCount == 6 && indices[0] == 0 && indices[1] == 1 && indices[2] == 2 &&
        indices[3] == 0 && indices[4] == 2 && indices[5] == 3 &&
        clipAxisAlignedQuad(texture, vertices, blend)) {
        return;
    }
    vertices_.clear();
    indices_.clear();
    std::vector<Vertex> poly, scratch;
    const float minX = clip_.getMinX(), maxX = clip_.getMaxX(), minY = clip_.getMinY(),
                maxY = clip_.getMaxY();
    // Leftover indices that do not make a whole triangle are ignored.
    for (int i = 0; i + 2 < indexCount; i += 3) {
        const Vertex* tri[3] = {&vertices[indices[i]], &vertices[indices[i + 1]], &vertices[indices[i + 2]]};
        bool inside = true;
        for (const Vertex* p : tri) {
            inside = inside && clip_.containsPoint(p->position);
        }
        // A rectangle is convex, so three corners inside mean the whole triangle is inside and can
        // be copied uncut.
        if (inside) {
            for (const Vertex* p : tri) {
                indices_.push_back(int(vertices_.size()));
                vertices_.push_back(*p);
            }
            continue;
        }
        poly.assign({*tri[0], *tri[1], *tri[2]});
        clipPolygon(poly, scratch, [minX](Vec2 p) { return p.x - minX; });
        if (!poly.empty()) clipPolygon(poly, scratch, [maxX](Vec2 p) { return maxX - p.x; });
        if (!poly.empty()) clipPolygon(poly, scratch, [minY](Vec2 p) { return p.y - minY; });
        if (!poly.empty()) clipPolygon(poly, scratch, [maxY](Vec2 p) { return maxY - p.y; });
        // Fewer than three corners enclose no area.
        if (poly.size() < 3) continue;
        int base = int(vertices_.size());
        vertices_.insert(vertices_.end(), poly.begin(), poly.end());
        // Cutting a triangle by straight edges leaves a convex outline, so a fan from its first
        // corner covers it: five corners give 0-1-2, 0-2-3 and 0-3-4, shifted by base.
        for (size_t k = 1; k + 1 < poly.size(); ++k) {
            indices_.push_back(base);
            indices_.push_back(base + int(k));
            indices_.push_back(base + int(k) + 1);
        }
    }
    if (!indices_.empty()) {
        target_.drawTriangles(texture, vertices_.data(), int(vertices_.size()), indices_.data(),
                              int(indices_.size()), blend);
    }
}

}  // namespace engine
