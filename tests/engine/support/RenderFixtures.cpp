/*
 * Generates PNG pictures and strip atlases in a temp folder, and draws the running scene into a
 * frame whose pixels can be read back. RenderTest makes its folder the search path, so a test can
 * write a picture there and load it by relative name. renderScene creates the frame and keeps it
 * in frame_, so it must run before pixelAt. Teardown drops the frame and the engine's caches, so
 * nothing loaded by one test reaches the next.
 */
#include "RenderFixtures.h"

#include <SDL_image.h>
#include <gtest/gtest.h>

#include <cmath>
#include <cstdlib>
#include <fstream>

#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"

namespace testsupport {

SDL_Surface* solidSurface(int w, int h, engine::Color4B c) {
    SDL_Surface* s = SDL_CreateRGBSurfaceWithFormat(0, w, h, 32, SDL_PIXELFORMAT_ARGB8888);
    // ARGB8888 puts alpha in the top byte: r 1, g 2, b 3, a 4 packs to 0x04010203. The casts come
    // before the shifts because an alpha of 128 or more shifted by 24 would overflow a signed int.
    // The fill stores the value without blending, so transparent colours keep their channels.
    SDL_FillRect(s, nullptr, (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b);
    return s;
}

std::string savePng(SDL_Surface* surface, const std::filesystem::path& path) {
    std::filesystem::create_directories(path.parent_path());
    IMG_SavePNG(surface, path.c_str());
    SDL_FreeSurface(surface);
    return path.string();
}

std::string writeSolidPng(const std::filesystem::path& dir, const std::string& name, int w, int h,
                          engine::Color4B color) {
    std::filesystem::path p = dir / name;
    // The name may contain folders, which IMG_SavePNG does not create.
    std::filesystem::create_directories(p.parent_path());
    SDL_Surface* s = solidSurface(w, h, color);
    IMG_SavePNG(s, p.c_str());
    SDL_FreeSurface(s);
    return p.string();
}

void writeStripAtlas(const std::filesystem::path& dir, const std::string& plist, const std::string& texture,
                     const std::vector<std::pair<std::string, engine::Color4B>>& frames,
                     const std::string& extraFrameXml) {
    const int n = int(frames.size());
    // Cells are 10 pixels wide and cover the strip exactly: three frames give a 30x10 picture with
    // the last one at x = 20.
    SDL_Surface* s = solidSurface(10 * n, 10, {0, 0, 0, 0});
    std::string dict;
    for (int i = 0; i < n; ++i) {
        engine::Color4B c = frames[size_t(i)].second;
        SDL_Rect r{10 * i, 0, 10, 10};
        SDL_FillRect(s, &r, (Uint32(c.a) << 24) | (Uint32(c.r) << 16) | (Uint32(c.g) << 8) | c.b);
        dict += "<key>" + frames[size_t(i)].first + "</key><dict><key>x</key><integer>" +
                std::to_string(10 * i) +
                "</integer><key>y</key><integer>0</integer><key>w</key><integer>10</integer><key>h</key>"
                "<integer>10</integer></dict>";
    }
    std::filesystem::path plistPath = dir / plist;
    // Must come before the plist is opened: savePng creates the folder, which ofstream would not
    // do. It also frees s, so the surface cannot be used after this.
    savePng(s, plistPath.parent_path() / texture);
    // The stream is a temporary, so the file is flushed and closed when this statement ends.
    std::ofstream(plistPath) << "<?xml version=\"1.0\"?><plist version=\"1.0\"><dict><key>frames</key><dict>"
                             << dict << extraFrameXml
                             << "</dict><key>metadata</key><dict><key>textureFileName</key><string>"
                             << texture << "</string><key>width</key><integer>" << 10 * n
                             << "</integer><key>height</key><integer>10</integer></dict></dict></plist>";
}

std::filesystem::path freshTempDir(const std::string& tag) {
    const auto* info = ::testing::UnitTest::GetInstance()->current_test_info();
    // The process id keeps test processes that run side by side apart. Outside a running test
    // there is no test info and "x" takes its place.
    std::string name = "tilefall-" + tag + "-" +
                       (info ? std::string(info->test_suite_name()) + "." + info->name() : "x") + "-" +
                       std::to_string(::getpid());
    auto dir = std::filesystem::temp_directory_path() / name;
    // A second call with the same tag in one test yields the same path, so whatever the first
    // call's user wrote there is deleted.
    std::filesystem::remove_all(dir);
    std::filesystem::create_directories(dir);
    return dir;
}

bool closeTo(engine::Color4B a, engine::Color4B b, int tol) {
    // The bound is inclusive and applies to each channel alone: with a tolerance of 2, 100 matches
    // 102 but not 103.
    return std::abs(a.r - b.r) <= tol && std::abs(a.g - b.g) <= tol && std::abs(a.b - b.b) <= tol &&
           std::abs(a.a - b.a) <= tol;
}

std::string describe(engine::Color4B c) {
    return "(" + std::to_string(c.r) + "," + std::to_string(c.g) + "," + std::to_string(c.b) + "," +
           std::to_string(c.a) + ")";
}

// Texture v grows downwards while design y grows upwards, so the bottom corners take v = 1 and the
// picture stands upright.
void rectQuad(engine::Vertex out[4], engine::Rect r, engine::Color4B color) {
    out[0] = {{r.getMinX(), r.getMinY()}, color, {0, 1}};
    out[1] = {{r.getMaxX(), r.getMinY()}, color, {1, 1}};
    out[2] = {{r.getMaxX(), r.getMaxY()}, color, {1, 0}};
    out[3] = {{r.getMinX(), r.getMaxY()}, color, {0, 0}};
}

void RenderTest::SetUp() {
    HeadlessTest::SetUp();
    dir_ = freshTempDir("render");
    engine::FileUtils::getInstance()->setSearchPaths({dir_.string()});
}

void RenderTest::TearDown() {
    // Goes in the reverse order of SetUp: the frame and caches first, then the base fixture, and
    // the folder last.
    frame_.reset();
    engine::SpriteFrameCache::reset();
    engine::TextureCache::reset();
    engine::FileUtils::reset();
    HeadlessTest::TearDown();
    std::filesystem::remove_all(dir_);
}

engine::SdlRenderer& RenderTest::renderScene(engine::Color4B clear) {
    engine::Director* d = engine::Director::getInstance();
    engine::Size size = d->getFrameSize();
    // The frame is reused between calls and rebuilt only when the director's frame size has
    // changed.
    if (!frame_ || frame_->getFrameWidth() != int(size.width) || frame_->getFrameHeight() != int(size.height))
        frame_ = engine::SdlRenderer::createHeadless(int(size.width), int(size.height));
    // Set on each call, since the design mapping can change while the frame size stays the same.
    frame_->setDesignToFrame(d->getDesignToFrameTransform());
    // Clears the counters so that the returned renderer's stats cover this draw alone.
    frame_->resetStats();
    frame_->beginFrame(clear);
    d->drawScene(*frame_);
    frame_->endFrame();
    return *frame_;
}

engine::Color4B RenderTest::pixelAt(float x, float y) {
    engine::Vec2 p = engine::Director::getInstance()->convertDesignToFrame({x, y});
    // floor keeps a point just outside the frame outside: -0.5 becomes -1, where a plain cast
    // would give pixel 0.
    return frame_->readPixel(int(std::floor(p.x)), int(std::floor(p.y)));
}

}  // namespace testsupport
