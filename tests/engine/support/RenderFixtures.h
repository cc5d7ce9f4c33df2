#pragma once
// Shared helpers for the drawing tests: generated pictures, colour comparison, a temp folder.

#include <SDL.h>

#include <filesystem>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "engine/base/Types.h"
#include "engine/render/Renderer.h"
#include "engine/render/SdlRenderer.h"
#include "support/HeadlessTest.h"

namespace engine {
class Texture2D;
}

namespace testsupport {

// A w×h surface filled with one colour (straight alpha), 32-bit ARGB; caller owns it.
SDL_Surface* solidSurface(int w, int h, engine::Color4B color);
// Saves a surface as PNG and frees it; returns the path.
std::string savePng(SDL_Surface* surface, const std::filesystem::path& path);
// Writes a PNG of one colour and returns its path; optionally one quadrant per colour.
std::string writeSolidPng(const std::filesystem::path& dir, const std::string& name, int w, int h,
                          engine::Color4B color);
// An atlas of 10x10 frames side by side, one per colour, named by `names`, with its picture next to
// it: <dir>/<plist> and <dir>/<folder of plist>/<texture>. Extra raw XML goes into the frames dict.
void writeStripAtlas(const std::filesystem::path& dir, const std::string& plist, const std::string& texture,
                     const std::vector<std::pair<std::string, engine::Color4B>>& frames,
                     const std::string& extraFrameXml = "");
// A fresh empty folder under the system temp dir, unique per test.
std::filesystem::path freshTempDir(const std::string& tag);

bool closeTo(engine::Color4B a, engine::Color4B b, int tolerance = 2);
std::string describe(engine::Color4B c);

// Four corners of an axis-aligned quad (bottom-left, bottom-right, top-right, top-left) in design points.
void rectQuad(engine::Vertex out[4], engine::Rect r, engine::Color4B color);

// A headless scene test that can draw the running scene into a software frame and read it back.
// Textures, frames and fonts loaded by a test are dropped afterwards.
class RenderTest : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override;
    void TearDown() override;
    // Draws the running scene on a cleared frame of the director's frame size.
    engine::SdlRenderer& renderScene(engine::Color4B clear = {0, 0, 0, 255});
    // A pixel of the last frame at a design point (y up).
    engine::Color4B pixelAt(float x, float y);

    std::filesystem::path dir_;
    std::unique_ptr<engine::SdlRenderer> frame_;
};

}  // namespace testsupport

#define EXPECT_COLOR_NEAR(actual, expected, tol)                   \
    EXPECT_TRUE(testsupport::closeTo((actual), (expected), (tol))) \
        << "got " << testsupport::describe(actual) << " want " << testsupport::describe(expected)
