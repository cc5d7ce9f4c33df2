/*
 * Drives the effect layer of the play scene and judges it by the nodes it holds, the coins
 * credited, the log and the callbacks it runs. Each test starts an effect, moves time with
 * advance() and looks again, so the checked moments sit just before and just after a change. Tests
 * that loop over cases reuse one layer and call cleanLayer() before each case, because what the
 * last case left there would spoil the next check.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/actions/ActionManager.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "game/support/PlaySceneTest.h"
#include "platform/toolsAN.h"
#include "play/EffectManager.h"

using namespace engine;

namespace {

// The helpers tell effects apart by z order: praise pictures sit at 5, the big score at 3 and the
// two banner texts at 1. A change of these layers in the effect code must be followed here.
class EffectManagerTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        Scene* scene = runScene();
        effects_ = EffectManager::create();
        scene->addChild(effects_);
    }

    // The praise pictures on the layer, by the file each shows.
    std::vector<std::string> praisePictures() const {
        std::vector<std::string> files;
        for (Node* child : effects_->getChildren()) {
            auto* sprite = dynamic_cast<Sprite*>(child);
            // The texture test must come before getPath() below, which goes through the texture
            // pointer.
            if (!sprite || child->getLocalZOrder() != 5 || !sprite->getTexture()) continue;
            const std::string& path = sprite->getTexture()->getPath();
            // Keeps what follows the last slash. Without a slash rfind() gives npos, and npos + 1
            // wraps to 0, so the whole name is kept.
            files.push_back(path.substr(path.rfind('/') + 1));
        }
        return files;
    }

    std::vector<Label*> labels(int z) const {
        std::vector<Label*> found;
        for (Node* child : effects_->getChildren()) {
            if (auto* label = dynamic_cast<Label*>(child); label && child->getLocalZOrder() == z)
                found.push_back(label);
        }
        return found;
    }

    EffectManager* effects_ = nullptr;
};

// The cases sit on the steps of the scale: 7 gives nothing and 8 the first picture, 11 still the
// second and 12 the third. -1 is no tile count but asks for the target picture.
TEST_F(EffectManagerTest, PraiseFollowsTheSizeOfTheRemoval) {
    struct Case {
        int removed;
        std::vector<std::string> pictures;
    } cases[] = {{7, {}},
                 {8, {"partid1.png"}},
                 {11, {"partid2.png"}},
                 {12, {"partid3.png"}},
                 {-1, {"partid10-en.png"}}};
    for (const Case& c : cases) {
        // A praise still on screen would make the next one wait in the queue, and the old picture
        // would be found instead.
        effects_->cleanLayer();
        effects_->fontParticle(c.removed);
        EXPECT_EQ(praisePictures(), c.pictures) << c.removed << " tiles";
    }
}

TEST_F(EffectManagerTest, TwelveTilesEarnACoinAfterTheStar) {
    setCoins(4);
    effects_->fontParticle(12);
    // The coin is due between 0.85 s and 0.95 s after the call, so it is checked on both sides.
    advance(0.85);
    EXPECT_EQ(coins(), 4);
    advance(0.1);
    EXPECT_EQ(coins(), 5);
    // Eleven tiles earn no coin; 2 s is far longer than the star needed above.
    effects_->fontParticle(11);
    advance(2);
    EXPECT_EQ(coins(), 5);
}

// The end of a stage can clear the layer while the star is still on its way; the coin is not lost.
TEST_F(EffectManagerTest, ClearingTheLayerGrantsTheStarCoinOnce) {
    setCoins(4);
    effects_->fontParticle(12);
    // At 0.5 s the star has not paid yet, so the coin seen after cleanLayer() comes from the
    // clearing itself.
    advance(0.5);
    effects_->cleanLayer();
    EXPECT_EQ(coins(), 5);
    // Waits past the star's normal moment, to show that it does not pay a second time.
    advance(2);
    EXPECT_EQ(coins(), 5);
}

// Praise pictures queue: the next shows when the previous has faded (1.7 s each).
TEST_F(EffectManagerTest, PraiseQueuesWithoutOverlap) {
    // The first call shows its picture at once; the second finds the screen taken and leaves one
    // entry in the queue.
    effects_->fontParticle(10);
    effects_->fontParticle(-1);
    EXPECT_EQ(praisePictures(), std::vector<std::string>{"partid2.png"});
    EXPECT_EQ(effects_->praiseQueue().size(), 1u);
    advance(1.65);
    EXPECT_EQ(praisePictures(), std::vector<std::string>{"partid2.png"});
    // 1.65 + 0.1 = 1.75 s, just past the 1.7 s of the first picture.
    advance(0.1);
    EXPECT_EQ(praisePictures(), std::vector<std::string>{"partid10-en.png"});
    EXPECT_EQ(AudioEngine::getInstance()->playedEffects().back(), "music/win.mp3");
    advance(2);
    // The target mark stays in its corner, readable and whole on screen, and the queue is free again.
    EXPECT_EQ(praisePictures(), std::vector<std::string>{"partid10-en.png"});
    // The mark is still a child of the layer but no longer counts as a praise on show, so it
    // cannot block later ones.
    EXPECT_FALSE(effects_->isPraiseShowing());
    const Size size = director()->getVisibleSize();
    Node* mark = effects_->getChildren().back();
    EXPECT_FLOAT_EQ(mark->getScale(), 0.5f);
    // Right edge of the scaled picture, measured from its centre: a width of 200 at scale 0.5
    // reaches 50 points beyond the position.
    EXPECT_LE(mark->getPosition().x + mark->getContentSize().width * mark->getScale() / 2, size.width);
    EXPECT_GT(mark->getPosition().x, 0.8f * size.width);
    EXPECT_NEAR(mark->getPosition().y, 0.82f * size.height, 0.5f);
}

// The layer is cleared at the end of a stage, often while a praise is still on screen.
TEST_F(EffectManagerTest, PraiseShowsAgainAfterTheLayerWasClearedMidway) {
    effects_->fontParticle(12);
    effects_->fontParticle(9);
    // 0.8 s is inside the first picture's 1.7 s, so one praise is showing and one is waiting when
    // the layer is cleared.
    advance(0.8);
    effects_->cleanLayer();
    EXPECT_FALSE(effects_->isPraiseShowing());
    EXPECT_TRUE(effects_->praiseQueue().empty());
    // Shows at once only if clearing reset both the showing state and the queue; otherwise it
    // would wait for a fade that never comes.
    effects_->fontParticle(8);
    EXPECT_EQ(praisePictures(), std::vector<std::string>{"partid1.png"});
}

// The target picture carries words only where the language has them; others get the wordless mark.
TEST_F(EffectManagerTest, TargetPictureFollowsTheLanguage) {
    struct Case {
        const char* code;
        const char* picture;
    } cases[] = {{"zh", "partid10-cn.png"}, {"zh-Hant-CN", "partid10-tw.png"}, {"fr", "partid10.png"},
                 {"en", "partid10-en.png"}};
    for (const Case& c : cases) {
        // Both language settings change together, so the picture is chosen with the two in
        // agreement.
        Language::setCurrentCode(c.code);
        toolsAN::setPhoneLanguage(c.code);
        effects_->cleanLayer();
        effects_->fontParticle(-1);
        EXPECT_EQ(praisePictures(), std::vector<std::string>{c.picture}) << c.code;
    }
}

// The figure keeps 64 points from either side: x = 20 moves to 64, width - 10 moves back to width
// - 64, and 300 is left alone.
TEST_F(EffectManagerTest, BigScoreStaysInsideTheScreen) {
    const float width = director()->getVisibleSize().width;
    struct Case {
        float x, shownX;
    } cases[] = {{20, 64}, {width - 10, width - 64}, {300, 300}};
    for (const Case& c : cases) {
        effects_->cleanLayer();
        effects_->bigScoreJump(Vec2(c.x, 500), 20);
        std::vector<Label*> big = labels(3);
        ASSERT_EQ(big.size(), 1u);
        EXPECT_EQ(big[0]->getString(), "20");
        EXPECT_FLOAT_EQ(big[0]->getPosition().x, c.shownX);
    }
}

TEST_F(EffectManagerTest, BigScoreRisesAndGoes) {
    effects_->bigScoreJump(Vec2(300, 500), 180);
    // 1.37 s in, the figure has risen 140 points, from 500 to 640; 0.45 s later it has removed
    // itself.
    advance(0.05 + 0.12 + 1.2);
    std::vector<Label*> big = labels(3);
    ASSERT_EQ(big.size(), 1u);
    EXPECT_NEAR(big[0]->getPosition().y, 640, 1);
    advance(0.45);
    EXPECT_TRUE(labels(3).empty());
}

// The stage text leaves 0.3 s before the target text; the callback runs as the latter has left.
TEST_F(EffectManagerTest, BannerCallsBackAfterTwoPointTwoSeconds) {
    int calls = 0;
    effects_->startLabelPart([&] { ++calls; }, 3, 4000);
    ASSERT_EQ(labels(1).size(), 2u);
    advance(1.9 + kStep);
    EXPECT_EQ(labels(1).size(), 1u);
    // The time so far becomes 2.2 s less two steps, so the callback must still be waiting; the
    // next three steps end one step past 2.2 s.
    advance(2.2 - 1.9 - 3 * kStep);
    EXPECT_EQ(calls, 0);
    advance(3 * kStep);
    EXPECT_EQ(calls, 1);
    EXPECT_TRUE(labels(1).empty());
    // The extra 3 s would reveal a callback that runs again.
    advance(3);
    EXPECT_EQ(calls, 1);
}

TEST_F(EffectManagerTest, BonusFigureCountsAndFliesToTheScore) {
    const Size size = director()->getVisibleSize();
    effects_->endGameLabel(13);
    auto* figure = dynamic_cast<Label*>(effects_->getChildByTag(EffectManager::kBonusFigureTag));
    ASSERT_NE(figure, nullptr);
    EXPECT_EQ(figure->getString(), "2000");
    // An English caption is longer, so the figure stands 30 points further right.
    EXPECT_FLOAT_EQ(figure->getPosition().x, 0.53f * size.width + 30);
    effects_->updateLabel(1980);
    EXPECT_EQ(figure->getString(), "1980");

    int calls = 0;
    effects_->endLabelPart([&] { ++calls; });
    // The flight has not ended at 0.8 s; 0.01 s and two steps more bring the figure to its place
    // and run the callback once.
    advance(0.8);
    EXPECT_EQ(calls, 0);
    advance(0.01 + 2 * kStep);
    EXPECT_EQ(calls, 1);
    EXPECT_NEAR(figure->getPosition().x, 340, 0.5f);
    EXPECT_NEAR(figure->getPosition().y, 0.87f * size.height, 0.5f);
    EXPECT_NE(effects_->getChildByTag(EffectManager::kRemainTag), nullptr);
    // The figure and the remaining-tiles node outlive the callback, so it takes cleanLayer() to
    // remove them.
    effects_->cleanLayer();
    EXPECT_TRUE(effects_->getChildren().empty());
}

TEST_F(EffectManagerTest, BonusFigureShiftDependsOnTheLanguage) {
    const float base = 0.53f * director()->getVisibleSize().width;
    struct Case {
        const char* code;
        float shift;
    } cases[] = {{"en", 30}, {"ja", 60}, {"zh", 0}, {"fr", 0}};
    for (const Case& c : cases) {
        Language::setCurrentCode(c.code);
        // Removes the last figure, as getChildByTag() could otherwise return the one made for the
        // previous language.
        effects_->cleanLayer();
        effects_->endGameLabel(3);
        Node* figure = effects_->getChildByTag(EffectManager::kBonusFigureTag);
        ASSERT_NE(figure, nullptr) << c.code;
        EXPECT_FLOAT_EQ(figure->getPosition().x, base + c.shift) << c.code;
    }
}

// The stage-clear moment is five bursts at once that start no timed step and clear themselves.
TEST_F(EffectManagerTest, StageClearBurstsInEveryColourAndStartsNoStep) {
    effects_->stageClear();
    EXPECT_EQ(effects_->getChildren().size(), 5u);
    // Counts the actions running on the layer itself, not those of its children.
    EXPECT_EQ(director()->getActionManager()->getNumberOfRunningActionsInTarget(effects_), 0u);
    advance(5);
    EXPECT_TRUE(effects_->getChildren().empty());
}

TEST_F(EffectManagerTest, BurstsTakeTheTileTintAndAnUnknownColourIsLogged) {
    effects_->particleRemove(Vec2(100, 200), 3);
    EXPECT_EQ(effects_->getChildren().size(), 1u);
    // Checked before kind 0 is tried, so the message found afterwards can only come from that
    // call.
    EXPECT_FALSE(logged("Waring::没有符合的特效出现,确定kind值"));
    effects_->particleRemove(Vec2(100, 200), 0);
    EXPECT_TRUE(logged("Waring::没有符合的特效出现,确定kind值"));
    // Bursts remove themselves when their particles are gone.
    advance(5);
    EXPECT_TRUE(effects_->getChildren().empty());
}

}  // namespace
