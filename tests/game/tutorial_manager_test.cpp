#include <string>

#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "GameHooks.h"
#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "game/support/PlaySceneTest.h"
#include "play/BoardPropsBar.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "tutorial/TutorialController.h"
#include "tutorial/TutorialManager.h"

using namespace engine;

namespace {

class TutorialManagerTest : public PlaySceneTest {
  protected:
    void SetUp() override {
        PlaySceneTest::SetUp();
        TutorialManager::destroyInstance();
        manager_ = TutorialManager::getInstance();
        hooks::installTutorial();
        // Stands in for the pause dialog: a button 163.2 points below the centre, and the lesson's
        // request when the dialog opens.
        PlayHooks::get().openPause = [this](Node* board, int z) {
            ++pauses_;
            auto* button = MenuItemImage::create("pause/buttype2.png", "pause/buttype2.png",
                                                 [this](Ref*) { ++dialogPresses_; });
            button->setPosition(pauseDialogButton());
            auto* dialog = Layer::create();
            auto* menu = Menu::create(button);
            menu->setPosition(0, 0);
            dialog->addChild(menu);
            board->addChild(dialog, z);
            dialogStepShown_ = manager_->createController(1);
        };
    }
    void TearDown() override {
        TutorialManager::destroyInstance();
        PlaySceneTest::TearDown();
    }

    static int storedStage() { return UserDefault::getInstance()->getIntegerForKey("tutorialstage", -1); }
    static Vec2 pauseButton() { return {ipadAdaptation + 50.f, 0.87f * 960}; }
    static Vec2 magicButton() { return {ipadAdaptation + 524.f, 0.89f * 960}; }
    static Vec2 shuffleButton() { return {ipadAdaptation + 597.f, 0.89f * 960}; }
    static Vec2 pauseDialogButton() { return {320, 480 - 163.2f}; }
    static Vec2 swatch(int colour) { return {ipadAdaptation + 68.f * colour - 3, 960 - 120.f}; }

    TutorialController* overlay() const {
        ChessBoard* board = ChessBoard::getInstance();
        return board ? dynamic_cast<TutorialController*>(board->getChildByTag(TutorialManager::kOverlayTag))
                     : nullptr;
    }
    // The centre of the overlay's only touch area.
    Vec2 highlightCentre() const {
        TutorialController* o = overlay();
        if (!o || o->getTouchAreas().size() != 1) return {-1, -1};
        const Rect r = o->getTouchAreas()[0].rect;
        return {r.getMidX(), r.getMidY()};
    }
    static int colourAt(int x, int y) { return ChessCore::getInstance()->getObject(x, y)->getnColor(); }

    TutorialManager* manager_ = nullptr;
    int pauses_ = 0;
    int dialogPresses_ = 0;
    bool dialogStepShown_ = false;
};

void expectNear(Vec2 actual, Vec2 expected) {
    EXPECT_NEAR(actual.x, expected.x, 0.5) << "x";
    EXPECT_NEAR(actual.y, expected.y, 0.5) << "y";
}

// A fresh installation: stage 1 teaches the pause button, then the pause dialog's button; the lesson
// then never comes back.
TEST_F(TutorialManagerTest, FirstStageTeachesPause) {
    startPlay(ChessBoard::kNewGame);
    ASSERT_TRUE(waitUntilUnlocked());
    EXPECT_EQ(storedStage(), 1);
    ASSERT_NE(overlay(), nullptr);
    EXPECT_EQ(overlay()->getLocalZOrder(), TutorialManager::kOverlayZ);
    EXPECT_TRUE(manager_->getExsit());
    EXPECT_EQ(manager_->getStageIndex(), 1);
    expectNear(highlightCentre(), pauseButton());

    // The board and everything else are shut off.
    const int before = colourAt(4, 4);
    tap(cellCentre(4, 4));
    advance(1);
    EXPECT_EQ(colourAt(4, 4), before);
    EXPECT_EQ(pauses_, 0);
    EXPECT_NE(overlay(), nullptr);

    tap(pauseButton());
    EXPECT_EQ(pauses_, 1);
    EXPECT_TRUE(dialogStepShown_);
    EXPECT_EQ(manager_->getCurrentStep(), 1);
    ASSERT_NE(overlay(), nullptr);
    expectNear(highlightCentre(), pauseDialogButton());

    tap(pauseDialogButton());
    EXPECT_EQ(dialogPresses_, 1);
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_FALSE(manager_->getExsit());
    EXPECT_FALSE(manager_->createController(1));
    EXPECT_EQ(overlay(), nullptr);
}

// The lesson is recorded when it loads: a restart after its first step shows nothing, and the play
// scene going away leaves the manager pointing at nothing.
TEST_F(TutorialManagerTest, LessonIsSpentOnceLoaded) {
    startPlay(ChessBoard::kNewGame);
    ASSERT_TRUE(waitUntilUnlocked());
    ASSERT_NE(overlay(), nullptr);

    runScene(Scene::create());
    step(2);
    EXPECT_EQ(manager_->getLayer(), nullptr);
    EXPECT_FALSE(manager_->getExsit());
    EXPECT_FALSE(manager_->createController(1));

    startPlay(ChessBoard::kNewGame);
    ASSERT_TRUE(waitUntilUnlocked());
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(manager_->getStageIndex(), 0);
    EXPECT_EQ(manager_->getLayer(), ChessBoard::getInstance());
    tap(pauseButton());
    EXPECT_EQ(pauses_, 1);
    EXPECT_FALSE(dialogStepShown_);  // the dialog falls back to its banner
}

// Stage 2 reached directly: the board is arranged, the magic prop is taught step by step, and the
// last tap recolours the arranged tile while the panel closes. Stage 1 later has nothing to teach.
TEST_F(TutorialManagerTest, SecondStageTeachesTheMagicProp) {
    continueGame(2, 500, {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 2}});
    EXPECT_EQ(storedStage(), 2);
    EXPECT_EQ(colourAt(6, 3), 4);  // arranged for the lesson
    ASSERT_NE(overlay(), nullptr);
    expectNear(highlightCentre(), magicButton());

    tap(magicButton());
    ASSERT_NE(BoardPropsBar::getInstance(), nullptr);
    ASSERT_NE(overlay(), nullptr);
    expectNear(highlightCentre(), {ipadAdaptation + 201.f, 0.999f * 960 - 120});
    advance(0.4);  // the panel's slide

    // Beside the colour the overlay takes the touch; the panel never sees it.
    tap(swatch(1));
    EXPECT_EQ(BoardPropsBar::getInstance()->getPickedColour(), 0);

    tap(swatch(3));
    EXPECT_EQ(BoardPropsBar::getInstance()->getPickedColour(), 3);
    ASSERT_NE(overlay(), nullptr);
    expectNear(highlightCentre(), cellCentre(6, 3));
    EXPECT_EQ(manager_->getCurrentStep(), 2);

    const int coinsBefore = coins();
    tap(cellCentre(6, 3));
    EXPECT_EQ(overlay(), nullptr);
    advance(1.5);
    EXPECT_EQ(colourAt(6, 3), 3);
    EXPECT_EQ(coins(), coinsBefore - 1);
    EXPECT_EQ(BoardPropsBar::getInstance(), nullptr);
    EXPECT_FALSE(manager_->createController(2));

    startPlay(ChessBoard::kNewGame);
    ASSERT_TRUE(waitUntilUnlocked());
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(storedStage(), 2);
}

// Stage 3 says nothing at the deal; the shuffle lesson comes when exactly one cell with a partner is
// left, and its tap really shuffles.
TEST_F(TutorialManagerTest, ThirdStageWaitsForTheLastPair) {
    UserDefault::getInstance()->setIntegerForKey("tutorialstage", 2);
    // Two pairs in a row: after the first goes, the columns close up and only 2,2 is left.
    continueGame(3, 5000,
                 {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 3}, {{3, 0}, 4}, {{4, 0}, 2}, {{5, 0}, 2}, {{6, 0}, 3}});
    EXPECT_EQ(storedStage(), 3);
    EXPECT_EQ(manager_->getStageIndex(), 3);
    EXPECT_EQ(overlay(), nullptr);

    tap(cellCentre(0, 0));
    ASSERT_TRUE(runUntil([this] { return overlay() != nullptr; }, 5));
    expectNear(highlightCentre(), shuffleButton());

    const int coinsBefore = coins();
    tap(shuffleButton());
    EXPECT_EQ(overlay(), nullptr);
    EXPECT_EQ(coins(), coinsBefore - 1);
    EXPECT_FALSE(manager_->createController(3));
}

// Requests that do not match the loaded lesson show nothing; a repeated request while a step is up
// keeps the one overlay.
TEST_F(TutorialManagerTest, RequestsOutsideTheLessonShowNothing) {
    startPlay(ChessBoard::kNewGame);
    ASSERT_TRUE(waitUntilUnlocked());
    ASSERT_NE(overlay(), nullptr);
    EXPECT_FALSE(manager_->createController(2));
    EXPECT_FALSE(manager_->createController(1));
    int overlays = 0;
    for (Node* child : ChessBoard::getInstance()->getChildren())
        overlays += child->getTag() == TutorialManager::kOverlayTag;
    EXPECT_EQ(overlays, 1);

    // A stage without a lesson loads nothing but is still recorded.
    EXPECT_TRUE(manager_->initWithLayer(7));
    EXPECT_EQ(storedStage(), 7);
    EXPECT_EQ(manager_->getStageIndex(), 7);
    EXPECT_EQ(manager_->getStepCount(), 0u);
    EXPECT_EQ(overlay(), nullptr);  // the step of the replaced lesson is gone
    EXPECT_FALSE(manager_->createController(7));
}

}  // namespace
