#include <gtest/gtest.h>

#include <fstream>

#include "engine/render/TextureCache.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/RenderTexture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "support/RenderFixtures.h"

using namespace engine;
using testsupport::RenderTest;

namespace {

constexpr Color4B kBackdrop{0, 0, 40, 255};

// A 20x10 picture: left half opaque white, right half transparent.
std::string halfWhitePng(const std::filesystem::path& dir) {
    SDL_Surface* s = testsupport::solidSurface(20, 10, {255, 255, 255, 255});
    SDL_Rect right{10, 0, 10, 10};
    SDL_FillRect(s, &right, 0);
    return testsupport::savePng(s, dir / "half.png");
}

void writeFile(const std::filesystem::path& p, const std::string& text) { std::ofstream(p) << text; }

// An atlas of a 30x10 picture: red, green and blue 10x10 frames from left to right.
void writeAtlas(const std::filesystem::path& dir, const std::string& extraFrame = "") {
    testsupport::writeStripAtlas(
        dir, "play/rgb.plist", "rgb.png",
        {{"r.png", {255, 0, 0, 255}}, {"g.png", {0, 255, 0, 255}}, {"b.png", {0, 0, 255, 255}}}, extraFrame);
}

}  // namespace

// Tint multiplies the texels; scale, rotation (clockwise) and the parent's transform all apply.
TEST_F(RenderTest, TintedRotatedScaledSpriteLandsWhereItsTransformSays) {
    Scene* scene = runScene();
    Node* parent = Node::create();
    parent->setPosition(100, 200);
    scene->addChild(parent);
    Sprite* s = Sprite::create(halfWhitePng(dir_));
    ASSERT_TRUE(s);
    s->setPosition(60, 60);  // world (160, 260)
    s->setScaleX(2);
    s->setScaleY(3);     // 40 x 30
    s->setRotation(90);  // the white left half turns to the top: 30 wide, 40 tall
    s->setColor({255, 128, 0});
    s->setOpacity(255);
    parent->addChild(s);
    renderScene(kBackdrop);
    const Color4B tinted{255, 128, 0, 255};
    EXPECT_COLOR_NEAR(pixelAt(160, 270), tinted, 1);     // centre of the white half
    EXPECT_COLOR_NEAR(pixelAt(147, 278), tinted, 1);     // near its top-left corner
    EXPECT_COLOR_NEAR(pixelAt(173, 262), tinted, 1);     // near its bottom-right
    EXPECT_COLOR_NEAR(pixelAt(160, 250), kBackdrop, 0);  // transparent half, below
    EXPECT_COLOR_NEAR(pixelAt(143, 270), kBackdrop, 0);  // left of the 30-point width
    EXPECT_COLOR_NEAR(pixelAt(160, 282), kBackdrop, 0);  // above the 40-point height

    // Opacity halves the tint over the backdrop; a mirrored sprite shows its white half at the bottom.
    s->setOpacity(128);
    s->setFlippedX(true);
    renderScene(kBackdrop);
    EXPECT_COLOR_NEAR(pixelAt(160, 250), (Color4B{128, 64, 20, 255}), 2);
    EXPECT_COLOR_NEAR(pixelAt(160, 270), kBackdrop, 0);
}

// Axis-aligned, unscaled sprites are plain copies; rotated ones go through geometry.
TEST_F(RenderTest, UnrotatedSpritesTakeTheCopyPath) {
    Scene* scene = runScene();
    Texture2D* t = TextureCache::getInstance().addImage(halfWhitePng(dir_));
    for (int i = 0; i < 3; ++i) {
        Sprite* s = Sprite::createWithTexture(t);
        s->setPosition(50.0f + 30 * i, 50);
        if (i == 2) s->setRotation(30);
        scene->addChild(s);
    }
    SdlRenderer& r = renderScene();
    EXPECT_EQ(r.getStats().copies, 2);
    EXPECT_EQ(r.getStats().geometry, 1);
}

TEST_F(RenderTest, SpritesFromAtlasFramesShowTheirRectangle) {
    writeAtlas(dir_,
               "<key>bad.png</key><dict><key>x</key><integer>25</integer><key>y</key><integer>0</integer>"
               "<key>w</key><integer>10</integer><key>h</key><integer>10</integer></dict>");
    auto& cache = SpriteFrameCache::getInstance();
    ASSERT_TRUE(cache.addSpriteFramesWithFile("play/rgb.plist"));
    EXPECT_TRUE(logged("sprite: atlas play/rgb.plist: frame bad.png lies outside its texture; skipped"));
    Scene* scene = runScene();
    SpriteBatchNode* batch = SpriteBatchNode::create("play/rgb.png", 29);
    ASSERT_TRUE(batch);
    scene->addChild(batch);
    Sprite* g = Sprite::create("#g.png");
    Sprite* b = Sprite::createWithSpriteFrameName("b.png");
    ASSERT_TRUE(g && b);
    EXPECT_EQ(g->getContentSize(), Size(10, 10));
    EXPECT_EQ(g->getTextureRect(), Rect(10, 0, 10, 10));
    EXPECT_EQ(g->getTexture(), batch->getTexture());
    g->setPosition(20, 20);
    b->setPosition(40, 20);
    batch->addChild(g);
    batch->addChild(b);
    renderScene();
    EXPECT_COLOR_NEAR(pixelAt(20, 20), (Color4B{0, 255, 0, 255}), 0);
    EXPECT_COLOR_NEAR(pixelAt(40, 20), (Color4B{0, 0, 255, 255}), 0);
    // Swapping the frame swaps the picture.
    g->setSpriteFrame("r.png");
    EXPECT_TRUE(g->isFrameDisplayed(cache.getSpriteFrameByName("r.png")));
    renderScene();
    EXPECT_COLOR_NEAR(pixelAt(20, 20), (Color4B{255, 0, 0, 255}), 0);

    EXPECT_EQ(Sprite::create("#nothing.png"), nullptr);
    EXPECT_TRUE(logged("sprite: no sprite frame named nothing.png"));
    EXPECT_EQ(Sprite::create("missing.png"), nullptr);
    EXPECT_FALSE(cache.addSpriteFramesWithFile("play/none.plist"));
    writeFile(dir_ / "broken.plist", "<plist><dict><key>frames</key>");
    EXPECT_FALSE(cache.addSpriteFramesWithFile("broken.plist"));
}

// The tutorial's veil: cleared to 75 % black, a hole erased by a sprite, shown over the screen.
TEST_F(RenderTest, RenderTextureMaskIsClearInsideTheErasedHoleAndDimOutside) {
    Scene* scene = runScene();
    scene->addChild(LayerColor::create({255, 255, 255, 255}));
    RenderTexture* mask = RenderTexture::create(640, 960);
    ASSERT_TRUE(mask);
    mask->setPosition(320, 480);
    scene->addChild(mask);
    // The hole picture: a white 20x20 square, scaled to 60x40 and erased at (200, 300).
    testsupport::writeSolidPng(dir_, "hole.png", 20, 20, {255, 255, 255, 255});
    RefPtr<Sprite> hole = Sprite::create("hole.png");
    hole->setPosition(200, 300);
    hole->setScaleX(3);
    hole->setScaleY(2);
    hole->setBlendFunc(BlendFunc::Erase);
    mask->beginWithClear(0, 0, 0, 0.75f);
    hole->visit(mask->getRenderer(), AffineTransform::identity());
    mask->end();

    EXPECT_EQ(mask->getTexture()->getPixel(200, 960 - 300).a, 0);
    EXPECT_EQ(mask->getTexture()->getPixel(200, 960 - 330).a, 191);
    renderScene();
    EXPECT_COLOR_NEAR(pixelAt(200, 300), (Color4B{255, 255, 255, 255}), 0);  // hole
    EXPECT_COLOR_NEAR(pixelAt(175, 315), (Color4B{255, 255, 255, 255}), 0);  // hole corner
    const Color4B dim{64, 64, 64, 255};
    EXPECT_COLOR_NEAR(pixelAt(165, 300), dim, 1);  // just left of the 60-point width
    EXPECT_COLOR_NEAR(pixelAt(200, 325), dim, 1);  // just above the 40-point height
    EXPECT_COLOR_NEAR(pixelAt(10, 10), dim, 1);

    // A second, overlapping hole; the mask drawn as flat fills plus copies of what was drawn into
    // matches the plain picture of its texture.
    hole->setPosition(230, 320);
    mask->renderNode(hole.get());
    Image split = renderScene().readPixels();
    EXPECT_GT(frame_->getStats().copies, 2);
    mask->setVisible(false);
    Sprite* plain = mask->getSprite();
    plain->setPosition(0, 0);
    scene->addChild(plain);
    Image whole = renderScene().readPixels();
    int differing = 0;
    for (size_t i = 0; i < whole.pixels.size(); ++i)
        differing += !testsupport::closeTo(split.pixels[i], whole.pixels[i], 1);
    EXPECT_EQ(differing, 0);

    EXPECT_EQ(RenderTexture::create(0, 960), nullptr);
}

// Corners and edges keep their 10-pixel border at any size; only the centre and edges stretch.
TEST_F(RenderTest, NineSliceSpriteKeepsItsBorderWhenStretched) {
    SDL_Surface* pic = testsupport::solidSurface(30, 30, {255, 0, 0, 255});
    SDL_Rect centre{10, 10, 10, 10};
    SDL_FillRect(pic, &centre, 0xff00ff00);
    testsupport::savePng(pic, dir_ / "panel.png");
    Scene* scene = runScene();
    Scale9Sprite* panel = Scale9Sprite::create("panel.png", Rect(10, 10, 10, 10));
    ASSERT_TRUE(panel);
    EXPECT_EQ(panel->getContentSize(), Size(30, 30));
    panel->setPreferredSize(Size(100, 60));
    panel->setAnchorPoint({0, 0});
    panel->setPosition(200, 200);
    scene->addChild(panel);
    renderScene(kBackdrop);
    const Color4B red{255, 0, 0, 255}, green{0, 255, 0, 255};
    struct Probe {
        float x, y;
        Color4B want;
    } probes[] = {{205, 205, red},       {295, 255, red},      {205, 230, red},   {250, 255, red},
                  {250, 205, red},       {212, 230, green},    {288, 248, green}, {250, 230, green},
                  {195, 230, kBackdrop}, {250, 262, kBackdrop}};
    for (const auto& p : probes) EXPECT_COLOR_NEAR(pixelAt(p.x, p.y), p.want, 0) << p.x << "," << p.y;
    // Smaller than its borders: the borders shrink, nothing spills out.
    panel->setPreferredSize(Size(10, 10));
    renderScene(kBackdrop);
    EXPECT_COLOR_NEAR(pixelAt(205, 205), red, 0);
    EXPECT_COLOR_NEAR(pixelAt(212, 205), kBackdrop, 0);
    EXPECT_EQ(Scale9Sprite::create("none.png"), nullptr);
}
