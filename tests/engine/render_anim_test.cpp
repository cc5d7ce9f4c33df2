/*
 * Moves simulated time forward and checks which frame of an animation a sprite shows. The same
 * three single-colour frames serve a plain Animate action and a skeletal node, and are looked up
 * by name in the shared SpriteFrameCache. Skeletal data goes through two stages: a description
 * file is added to its cache first, and its atlas is loaded when the first node is created. Broken
 * descriptions must therefore fail at the stage that needs the bad part, each with its own log
 * line.
 */
#include <gtest/gtest.h>

#include <fstream>

#include "engine/actions/Repeat.h"
#include "engine/anim/Animation.h"
#include "engine/anim/SkeletalAnimation.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "support/RenderFixtures.h"

using namespace engine;

namespace {

// The position in this list is the frame number that frame() takes and shownFrame() returns.
const std::vector<std::pair<std::string, Color4B>> kFrames = {
    {"f0.png", {255, 0, 0, 255}}, {"f1.png", {0, 255, 0, 255}}, {"f2.png", {0, 0, 255, 255}}};

class AnimTest : public testsupport::RenderTest {
  protected:
    void SetUp() override {
        RenderTest::SetUp();
        testsupport::writeStripAtlas(dir_, "anim/strip.plist", "strip.png", kFrames);
        // A fatal failure in SetUp keeps the test body from running, so no test goes on without
        // its frames.
        ASSERT_TRUE(SpriteFrameCache::getInstance().addSpriteFramesWithFile("anim/strip.plist"));
    }
    void TearDown() override {
        // The skeletal cache is shared, so data added by one test must not stay for the next.
        SkeletalAnimationCache::reset();
        RenderTest::TearDown();
    }
    SpriteFrame* frame(int i) {
        return SpriteFrameCache::getInstance().getSpriteFrameByName(kFrames[size_t(i)].first);
    }
    // Gives -1 when the sprite shows none of the three, as with still.png.
    int shownFrame(const Sprite* s) {
        for (int i = 0; i < 3; ++i)
            if (s->isFrameDisplayed(frame(i))) return i;
        return -1;
    }
};

}  // namespace

// Frame i shows from i * delay on; the last one holds at the end; a restoring animation gives the
// first picture back; RepeatForever starts over.
TEST_F(AnimTest, AnimateShowsEachFrameForItsDelay) {
    Scene* scene = runScene();
    testsupport::writeSolidPng(dir_, "still.png", 10, 10, {9, 9, 9, 255});
    Sprite* s = Sprite::create("still.png");
    scene->addChild(s);
    // Held in a RefPtr because the same animation is changed and run again after its first action
    // has ended.
    RefPtr<Animation> anim = Animation::createWithSpriteFrames({frame(0), frame(1), frame(2)}, 0.1f);
    EXPECT_FLOAT_EQ(anim->getDuration(), 0.3f);
    s->runAction(Animate::create(anim));
    // Six steps make 0.1 s, so three stop halfway through frame 0 and the next three land on the
    // boundary, where frame 1 is already due.
    step(3);
    EXPECT_EQ(shownFrame(s), 0);
    step(3);  // 0.1 s
    EXPECT_EQ(shownFrame(s), 1);
    advance(0.1);
    EXPECT_EQ(shownFrame(s), 2);
    // This reaches 0.4 s, past the 0.3 s total: the action is gone but its last picture remains.
    advance(0.2);
    EXPECT_EQ(shownFrame(s), 2);
    EXPECT_EQ(s->getNumberOfRunningActions(), 0u);

    anim->setRestoreOriginalFrame(true);
    // Must come before the action starts, since the picture shown at that moment is the one
    // restored.
    s->setSpriteFrame(frame(1));
    s->runAction(Animate::create(anim));
    // At 0.15 s frame 1 shows as part of the animation; at 0.45 s it shows because it was
    // restored, where frame 2 would otherwise hold.
    advance(0.15);
    EXPECT_EQ(shownFrame(s), 1);
    advance(0.3);
    EXPECT_EQ(shownFrame(s), 1);  // back to the picture it had before

    Animation* two = Animation::createWithSpriteFrames({frame(0), frame(2)}, 0.2f);
    s->runAction(RepeatForever::create(Animate::create(two)));
    std::vector<int> seen;
    // Starts the samples in the middle of the 0.2 s slots, at 0.1, 0.3, 0.5 s and so on, so
    // rounding cannot tip one into its neighbour.
    advance(0.1);
    for (int i = 0; i < 5; ++i) {
        seen.push_back(shownFrame(s));
        advance(0.2);
    }
    EXPECT_EQ(seen, (std::vector<int>{0, 2, 0, 2, 0}));
}

TEST_F(AnimTest, SkeletalNodePlaysMovementZeroAsAFrameSequence) {
    testsupport::writeStripAtlas(dir_, "particle/XX/XX0.plist", "XX0.png", kFrames);
    // The atlas name is relative to the folder of this file. At 10 fps each frame of "pulse" lasts
    // 0.1 s; at 20 fps each frame of "once" lasts 0.05 s.
    std::ofstream(dir_ / "particle/XX/XX.ExportJson")
        << R"({"name":"XX","atlas":"XX0.plist","movements":[)"
           R"({"name":"pulse","fps":10,"loop":true,"frames":["f0.png","f1.png","f2.png"]},)"
           R"({"name":"once","fps":20,"loop":false,"frames":["f2.png","f1.png"]}]})";
    ASSERT_TRUE(SkeletalAnimationCache::getInstance().addFile("particle/XX/XX.ExportJson"));
    // The atlas waits for the first node.
    auto& frames = SpriteFrameCache::getInstance();
    EXPECT_FALSE(frames.isSpriteFramesWithFileLoaded("particle/XX/XX0.plist"));
    Scene* scene = runScene();
    SkeletalAnimation* xx = SkeletalAnimation::create("XX");
    ASSERT_TRUE(xx);
    EXPECT_TRUE(frames.isSpriteFramesWithFileLoaded("particle/XX/XX0.plist"));
    EXPECT_EQ(xx->getContentSize(), Size(10, 10));
    scene->addChild(xx, 1, 333);
    xx->playWithIndex(0);
    std::vector<int> seen;
    for (int i = 0; i < 4; ++i) {
        seen.push_back(shownFrame(xx));
        advance(0.1);
    }
    // The fourth sample is taken after 0.3 s, when the three frames are used up and the loop is
    // back at the first.
    EXPECT_EQ(seen, (std::vector<int>{0, 1, 2, 0}));
    EXPECT_TRUE(xx->isPlaying());

    xx->play("once");
    // Twice the 0.1 s that "once" lasts, so it has ended on its second picture, f1.png.
    advance(0.2);
    EXPECT_FALSE(xx->isPlaying());
    EXPECT_EQ(shownFrame(xx), 1);

    xx->playWithIndex(5);
    EXPECT_TRUE(logged("anim: XX has no movement 5"));
    EXPECT_EQ(SkeletalAnimation::create("YY"), nullptr);
    EXPECT_TRUE(logged("anim: no animation data named YY"));
}

TEST_F(AnimTest, UnusableAnimationFilesAreRefused) {
    std::filesystem::create_directories(dir_ / "bad");
    // The text stops after 8 bytes, so the parser reports offset 8, where a value should begin.
    std::ofstream(dir_ / "bad/a.ExportJson") << "{\"name\":";
    std::ofstream(dir_ / "bad/b.ExportJson")
        << R"({"name":"B","atlas":"none.plist","movements":[{"fps":5,"frames":["f0.png"]}]})";
    std::ofstream(dir_ / "bad/c.ExportJson") << R"({"name":"C","movements":[{"fps":5,"frames":[]}]})";
    auto& cache = SkeletalAnimationCache::getInstance();
    EXPECT_FALSE(cache.addFile("bad/a.ExportJson"));
    EXPECT_TRUE(logged("anim: bad/a.ExportJson is not valid JSON: offset 8: Invalid value."));
    // Nesting this deep overflowed the stack of a recursive parser.
    std::ofstream(dir_ / "bad/deep.ExportJson") << std::string(200000, '[');
    // Offsets 0 to 63 open the 64 levels allowed; the bracket at offset 64 is one too many, and
    // parsing stops there.
    EXPECT_FALSE(cache.addFile("bad/deep.ExportJson"));
    EXPECT_TRUE(logged("anim: bad/deep.ExportJson is not valid JSON: offset 64: nested deeper than 64"));
    // A missing atlas shows when the first node is made.
    EXPECT_TRUE(cache.addFile("bad/b.ExportJson"));
    EXPECT_EQ(SkeletalAnimation::create("B"), nullptr);
    EXPECT_TRUE(logged("anim: bad/b.ExportJson: atlas bad/none.plist cannot be loaded"));
    EXPECT_FALSE(cache.addFile("bad/c.ExportJson"));
    EXPECT_TRUE(logged("anim: bad/c.ExportJson has no movement with frames"));
    EXPECT_FALSE(cache.addFile("bad/missing.ExportJson"));
    // A refused file leaves no data behind under the name it gave.
    EXPECT_EQ(cache.getData("C"), nullptr);
}
