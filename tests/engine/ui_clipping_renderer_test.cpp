/*
 * Checks that drawing is cut to a rectangle before it reaches the renderer behind. The first two
 * tests wrap a recording renderer in a clipping one and compare the geometry and texture
 * coordinates that come through. The last one renders a list to real pixels and reads them back
 * with clipping on and then off.
 */
#include <gtest/gtest.h>

#include <cmath>

#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/ui/ClippingRenderer.h"
#include "engine/ui/ListView.h"
#include "support/RecordingRenderer.h"
#include "support/RenderFixtures.h"

namespace engine {
namespace {

using testing::RecordingRenderer;

// Corners run lower left, lower right, upper right, upper left. The v coordinate is 1 at the
// bottom and 0 at the top, so pictures are addressed from their top edge.
void quad(Vertex out[4], Rect r) {
    const Vec2 uv[4] = {{0, 1}, {1, 1}, {1, 0}, {0, 0}};
    const Vec2 p[4] = {{r.getMinX(), r.getMinY()},
                       {r.getMaxX(), r.getMinY()},
                       {r.getMaxX(), r.getMaxY()},
                       {r.getMinX(), r.getMaxY()}};
    for (int i = 0; i < 4; ++i) out[i] = Vertex{p[i], Color4B(255, 255, 255, 255), uv[i]};
}

// Adds half the absolute cross product of each index triple. The absolute value makes the winding
// irrelevant, and any split of a shape into triangles that don't overlap gives the same sum.
float area(const RecordingRenderer::Call& c) {
    float sum = 0;
    for (size_t i = 0; i + 2 < c.indices.size(); i += 3) {
        Vec2 a = c.vertices[c.indices[i]].position, b = c.vertices[c.indices[i + 1]].position,
             d = c.vertices[c.indices[i + 2]].position;
        sum += std::fabs((b.x - a.x) * (d.y - a.y) - (d.x - a.x) * (b.y - a.y)) / 2;
    }
    return sum;
}

TEST(ClippingRenderer, AxisAlignedQuadsAreCutToTheRectangleAndStayQuads) {
    RecordingRenderer rec;
    ClippingRenderer clip(rec, Rect(0, 0, 100, 100));
    Vertex v[4];
    // Covers x 50 to 150 and y 80 to 120; the cut leaves 50 to 100 by 80 to 100, hence the 50x20
    // bounds below.
    quad(v, Rect(50, 80, 100, 40));  // sticks out right and top
    clip.drawQuad(nullptr, v, BlendFunc::Normal);
    quad(v, Rect(200, 200, 10, 10));  // wholly outside
    clip.drawQuad(nullptr, v, BlendFunc::Normal);
    quad(v, Rect(10, 10, 20, 20));  // wholly inside
    clip.drawQuad(nullptr, v, BlendFunc::Additive);

    // Three quads go in and two calls come out: the one outside must not be passed on as an empty
    // call.
    ASSERT_EQ(rec.size(), 2u);
    EXPECT_EQ(rec[0].vertices.size(), 4u);
    EXPECT_EQ(rec[0].bounds(), Rect(50, 80, 50, 20));
    // Half the width and half the height remain: the left half of the picture's bottom half.
    EXPECT_EQ(rec[0].vertices[2].uv, Vec2(0.5f, 0.5f));
    EXPECT_EQ(rec[0].vertices[0].uv, Vec2(0, 1));
    EXPECT_EQ(rec[1].bounds(), Rect(10, 10, 20, 20));
    EXPECT_EQ(rec[1].blend, BlendFunc::Additive);
}

TEST(ClippingRenderer, TurnedShapesKeepExactlyTheirInsidePart) {
    RecordingRenderer rec;
    ClippingRenderer clip(rec, Rect(0, 0, 100, 100));
    // A diamond centred on the rectangle's right edge: half of it is inside.
    Vertex v[4] = {{{100, 50}, {}, {}}, {{150, 100}, {}, {}}, {{100, 150}, {}, {}}, {{50, 100}, {}, {}}};
    // The shared edge 0-2 runs along x = 100. Triangle 0,1,2 lies wholly to the right of it;
    // triangle 0,2,3 is cut at y = 100, leaving (100,50), (100,100), (50,100), an area of 1250.
    const int idx[6] = {0, 1, 2, 0, 2, 3};
    clip.drawTriangles(nullptr, v, 4, idx, 6, BlendFunc::Normal);
    ASSERT_EQ(rec.size(), 1u);
    EXPECT_NEAR(area(rec[0]), 50 * 50 / 2.0f, 0.01f) << "the quarter of the diamond inside";
    for (const Vertex& p : rec[0].vertices) {
        EXPECT_LE(p.position.x, 100);
        EXPECT_LE(p.position.y, 100);
    }
}

class ScrollClipTest : public testsupport::RenderTest {};

TEST_F(ScrollClipTest, RowsAreCutAtTheEdgeOfTheList) {
    Scene* scene = runScene();
    ListView* list = ListView::create();
    list->setContentSize(Size(200, 150));  // rows of 100: the second is cut at y 100 above the list
    list->setPosition(100, 100);
    for (int i = 0; i < 3; ++i)
        list->pushBackCustomItem(LayerColor::create(Color4B(255, 0, 0, 255), 200, 100));
    scene->addChild(list);
    step();
    // The second row spans y 50 to 150 and is partly in view, so it is not hidden as a whole. The
    // black pixel at y 80 must therefore come from clipping.
    EXPECT_TRUE(list->getItem(1)->isVisible());
    renderScene();
    EXPECT_COLOR_NEAR(pixelAt(200, 120), Color4B(255, 0, 0, 255), 0);  // inside the view
    EXPECT_COLOR_NEAR(pixelAt(200, 80), Color4B(0, 0, 0, 255), 0);     // where row 2 would hang out

    // With clipping off the same pixel turns red, which proves that the row really reaches there.
    list->setClippingEnabled(false);
    renderScene();
    EXPECT_COLOR_NEAR(pixelAt(200, 80), Color4B(255, 0, 0, 255), 0);
}

}  // namespace
}  // namespace engine
