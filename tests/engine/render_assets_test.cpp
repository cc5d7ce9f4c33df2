// The drawing classes over the game's real assets, found through the real search paths (build assets,
// then source assets): the tile atlas, the particle files, the bitmap fonts, the TrueType fonts behind
// the font map and the tutorial character's animation.
#include <gtest/gtest.h>

#include "engine/anim/SkeletalAnimation.h"
#include "engine/label/BMFont.h"
#include "engine/label/FontLibrary.h"
#include "engine/label/Label.h"
#include "engine/particle/ParticleSystem.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "support/HeadlessTest.h"

using namespace engine;

namespace {

// The caches reset here are shared by the whole process, so anything left in them would reach the
// next test. TearDown goes from animation data to sprite frames to textures, then fonts and search
// paths, and lets the base class finish last.
class RealAssetsTest : public engine::testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        FileUtils::getInstance()->setSearchPaths(
            {TILEFALL_BINARY_DIR "/assets", TILEFALL_SOURCE_DIR "/assets"});
    }
    void TearDown() override {
        SkeletalAnimationCache::reset();
        SpriteFrameCache::reset();
        TextureCache::reset();
        BMFont::clearCache();
        FontLibrary::reset();
        FileUtils::reset();
        HeadlessTest::TearDown();
    }
};

// Counts pixels that are more than half opaque in a rectangle of the texture. The maximum edges
// are excluded, so neighbouring atlas frames that share an edge are not counted twice.
int opaquePixels(const Texture2D* t, const Rect& r) {
    int n = 0;
    for (int y = int(r.getMinY()); y < int(r.getMaxY()); ++y)
        for (int x = int(r.getMinX()); x < int(r.getMaxX()); ++x) n += t->getPixel(x, y).a > 128;
    return n;
}

}  // namespace

TEST_F(RealAssetsTest, TileAtlasHoldsEveryTilePicture) {
    ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("play/unit.plist"));
    for (const char* name :
         {"unit_1.png", "unit_2.png", "unit_3.png", "unit_4.png", "unit_5.png", "unit_select.png"}) {
        SCOPED_TRACE(name);
        // The leading # asks for a frame by name from the sprite frame cache instead of an image
        // file, so the atlas must be loaded first.
        Sprite* s = Sprite::create(std::string("#") + name);
        ASSERT_TRUE(s);
        // The texture is the whole atlas; limiting the count to the sprite's own rectangle shows
        // that this particular picture is not blank.
        EXPECT_GT(opaquePixels(s->getTexture(), s->getTextureRect()), 100);
    }
    EXPECT_TRUE(SpriteBatchNode::create("play/unit.png", 29));
}

TEST_F(RealAssetsTest, ParticleFilesLoadWithTheirTexturesAndFinish) {
    Scene* scene = runScene();
    for (const char* file : {"particle/explode.plist", "particle/change_.plist", "particle/firework_1.plist",
                             "particle/firework_2.plist", "particle/firework_3.plist"}) {
        SCOPED_TRACE(file);
        auto* ps = ParticleSystemQuad::create(file);
        ASSERT_TRUE(ps);
        EXPECT_GT(ps->getTotalParticles(), 0);
        EXPECT_TRUE(ps->getTexture());
        EXPECT_GE(ps->getDuration(), 0);
        // Makes the effect leave the scene when it ends. The child counts below rely on it: five
        // while they run, none after ten more seconds.
        ps->setAutoRemoveOnFinish(true);
        scene->addChild(ps);
    }
    advance(0.1);
    EXPECT_EQ(scene->getChildrenCount(), 5u);
    advance(10);
    EXPECT_EQ(scene->getChildrenCount(), 0u);
    // The message says that an unreadable file still gives an effect, one that shows nothing, so
    // the log is checked too.
    EXPECT_FALSE(logged("particle: cannot read particle/explode.plist; the effect shows nothing"));
}

TEST_F(RealAssetsTest, BitmapFontsDrawTheGlyphsTheGameUses) {
    struct Case {
        const char* font;
        const char* text;
    } cases[] = {
        {"font/shuzi.fnt", "+1230"}, {"font/wenzi.fnt", "NextStep 第1关"}, {"font/en.fnt", "Score 99"}};
    for (const auto& c : cases) {
        SCOPED_TRACE(c.font);
        Label* label = Label::createWithBMFont(c.font, c.text);
        ASSERT_TRUE(label);
        // A single line with lower bounds on its size: a font whose glyphs were not found would
        // measure too small, while exact metrics are left open.
        EXPECT_EQ(label->getStringNumLines(), 1);
        EXPECT_GT(label->getContentSize().width, 40);
        EXPECT_GT(label->getContentSize().height, 20);
    }
}

TEST_F(RealAssetsTest, FontMapAndFallbacksResolveToTheBundledFonts) {
    // The names vary in letter case, in having a folder prefix and in being empty, and each has to
    // lead to a usable font. The text mixes Latin, Chinese and Thai, so the fallback fonts take
    // part as well.
    for (const char* name : {"Arial", "arial", "", "font/Marker Felt", "Marker Felt"}) {
        SCOPED_TRACE(name);
        Label* label = Label::createWithSystemFont("Tilefall 你好 สวัสดี", name, 30);
        ASSERT_TRUE(label && label->getTexture());
        EXPECT_GT(opaquePixels(label->getTexture(), Rect(Vec2(), label->getTexture()->getContentSize())),
                  300);
    }
    // No name may cause a log line. The streamed logLines()[0] is evaluated just on failure, when
    // there is a line to show.
    EXPECT_EQ(logLines().size(), 0u) << logLines()[0];
}

TEST_F(RealAssetsTest, TutorialCharacterAnimationPlays) {
    ASSERT_TRUE(SkeletalAnimationCache::getInstance().addFile("particle/XX/XX.ExportJson"));
    Scene* scene = runScene();
    SkeletalAnimation* xx = SkeletalAnimation::create("XX");
    ASSERT_TRUE(xx);
    scene->addChild(xx, 1, 333);
    xx->playWithIndex(0);
    // The index is compared with its own starting value, so the test does not fix the frame rate
    // of the asset. It does need the picture to change within 0.2 s.
    int first = xx->getCurrentFrameIndex();
    advance(0.2);
    EXPECT_NE(xx->getCurrentFrameIndex(), first);
    EXPECT_TRUE(xx->isPlaying());
}
