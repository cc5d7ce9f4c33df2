#include <gtest/gtest.h>

#include "engine/label/Label.h"
#include "engine/platform/FrameSignature.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/FileUtils.h"
#include "support/HeadlessTest.h"

namespace engine {
namespace {

class FrameSignatureTest : public testing::HeadlessTest {
  protected:
    void SetUp() override {
        HeadlessTest::SetUp();
        FileUtils::getInstance()->setSearchPaths(
            {TILEFALL_BINARY_DIR "/assets", TILEFALL_SOURCE_DIR "/assets"});
    }
    void TearDown() override {
        FileUtils::reset();
        HeadlessTest::TearDown();
    }
    uint64_t sign() {
        FrameSignature s;
        director()->drawScene(s);
        return s.value();
    }
};

// The window skips a frame whose signature matches the one shown, so every visible change must
// change the signature and a still scene must keep it.
TEST_F(FrameSignatureTest, StillSceneKeepsItsSignatureAndEveryChangeBreaksIt) {
    Scene* scene = runScene();
    auto* box = LayerColor::create(Color4B(200, 40, 40, 255), 100, 100);
    scene->addChild(box);
    Label* label = Label::createWithSystemFont("12", "Arial", 30);
    label->setPosition(320, 600);
    scene->addChild(label);
    step();

    FrameSignature calls;
    director()->drawScene(calls);
    ASSERT_EQ(calls.calls(), 2) << "the box and the label's glyphs";
    uint64_t still = sign();
    step(5);
    EXPECT_EQ(sign(), still);

    box->setPosition(1, 0);
    uint64_t moved = sign();
    EXPECT_NE(moved, still);
    box->setOpacity(254);
    uint64_t faded = sign();
    EXPECT_NE(faded, moved);
    label->setString("13");  // same size, new glyphs
    EXPECT_NE(sign(), faded);
}

}  // namespace
}  // namespace engine
