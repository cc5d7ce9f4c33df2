/*
 * Hands figures to the top bar and reads them back from its tagged labels. The fixture puts a
 * fresh bar on a running scene for each test, so the zeros are seen before a setter has run.
 */
#include <gtest/gtest.h>

#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "game/support/PlaySceneTest.h"
#include "play/BoardTopBar.h"

using namespace engine;

namespace {

class TopBarTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        bar_ = BoardTopBar::create();
        runScene()->addChild(bar_);
    }
    BoardTopBar* bar_ = nullptr;
};

TEST_F(TopBarTest, ShowsWhatItIsHandedAndNothingBefore) {
    const int tags[] = {BoardTopBar::kScoreTag, BoardTopBar::kTargetTag, BoardTopBar::kStageTag,
                        BoardTopBar::kCoinsTag};
    for (int tag : tags) EXPECT_EQ(labelText(bar_, tag), "0") << tag;
    bar_->setShowScore(123456);
    bar_->setTargetScore(84500);
    bar_->setStage(31);
    // A negative amount is shown with its sign, not clamped to zero.
    bar_->setCoins(-3);
    EXPECT_EQ(labelText(bar_, BoardTopBar::kScoreTag), "123456");
    EXPECT_EQ(labelText(bar_, BoardTopBar::kTargetTag), "84500");
    EXPECT_EQ(labelText(bar_, BoardTopBar::kStageTag), "31");
    EXPECT_EQ(labelText(bar_, BoardTopBar::kCoinsTag), "-3");
}

}  // namespace
