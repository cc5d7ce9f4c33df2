#pragma once
// The turn driver: an invisible node of the play scene that owns the 100 cells and the batch that
// draws their tiles, and runs every turn of a stage as a chain of timed steps: the stage start and
// deal, a tap's selection and removal, the fall and the closing of columns, the move check, the idle
// hint, and the end-of-stage count-down that hands the result to the play scene. While a chain runs
// the board is locked; unLock() runs the move check and either unlocks or ends the stage. It also
// saves and loads the board and applies the recolour and shuffle props. One per play scene, reachable
// through getInstance() while it exists. init() runs once, from create(); update() every 0.05 s.

#include <functional>
#include <string>
#include <vector>

#include "APLib/LiveInstance.h"
#include "board/BoardSave.h"
#include "board/ChessNode.h"
#include "board/CoreData.h"
#include "board/CoreDataHost.h"
#include "board/CoreImage.h"
#include "board/GridPoint.h"
#include "board/TurnHost.h"
#include "engine/base/Ref.h"
#include "engine/scene/Node.h"

namespace engine {
class Label;
class SpriteBatchNode;
}  // namespace engine

class ChessCore : public engine::Node, public CoreDataHost, public LiveInstance<ChessCore> {
  public:
    // Stage state.
    static constexpr int kNoStage = 0;
    static constexpr int kStageInPlay = 1;
    static constexpr int kTargetReached = 2;

    static constexpr const char* kTileAtlas = "play/unit.plist";
    static constexpr const char* kTileTexture = "play/unit.png";
    static constexpr int kTileBatchCapacity = 29;
    // Seconds between two idle-hint checks, and the idleness that starts a pulse.
    static constexpr float kUpdateInterval = 0.05f;
    static constexpr float kIdleHintAfter = 5.0f;

    static ChessCore* create();
    static ChessCore* getInstance();
    bool init() override;
    ~ChessCore() override;

    // CoreDataHost
    ChessNode* getObject(int x, int y) override;
    void pushImageVector(ChessNode* cell) override;
    void setCleanTipArray(const std::vector<ChessNode*>& cells) override;
    void showSelectMarker(ChessNode* cell) override;
    void playEffect(const std::string& path) override;
    int getCurrentStage() override;
    void createTutorialController(int stage) override;

    // The play scene and its effects layer, handed over when the scene is built; either may be
    // null (the driver then skips what they do). The scene clears them before it goes.
    void attach(TurnHost* host, TurnEffects* effects);
    TurnHost* host() const { return host_; }
    TurnEffects* effects() const { return effects_; }

    void toLock();
    void unLock();

    // Turn steps, in the order a stage runs them.
    void initStart(int stage, int target, bool fresh);
    void initData(bool fresh);
    void initFinish();
    void touchPoint(GridPoint point);
    void _tipLabelAnimate();
    void cancleSelect();
    void removeAnimate();
    void moveDownStep();
    void moveDownAnimate();
    void moveLeftStep();
    void moveLeftAnimate();
    void checkComplete();
    void update(float dt) override;
    void endGameStep();
    void endGameAnimate();
    void endAnimate(int k);
    void dealWithEndGame();
    void exitGameStep();

    // Saved board and props.
    void saveData();
    // Always 100 colour indices, cell (x, y) at y * 10 + x; a missing or damaged store gives empty cells.
    std::vector<int> loadData();
    void boyChange(GridPoint point, int color);
    void changeAnimate(ChessNode* cell, int color);
    void reArrange();
    void tutorialPair();

    // For the play scene and tests.
    engine::SpriteBatchNode* getTileBatch() const { return tileBatch_; }
    const std::vector<ChessNode*>& getImageList() const { return imageList_; }
    const std::vector<ChessNode*>& getCleanTipArray() const { return cleanTip_; }
    int getStageState() const { return stageState_; }
    bool isDealt() const { return dealt_; }
    float getIdleTime() const { return idleTime_; }
    engine::Label* getLockLabel() const { return lockLabel_; }
    engine::Label* getTipLabel() const { return tipLabel_; }
    CoreData& getRules() { return rules_; }

  private:
    void setLockReason(const char* reason);
    // Runs `step` on this node after `delay` seconds.
    void after(float delay, std::function<void()> step);
    void startBonusFlight();
    void recordPassedStage();

    std::vector<engine::RefPtr<ChessNode>> cells_;
    engine::RefPtr<ChessNode> outside_;
    engine::SpriteBatchNode* tileBatch_ = nullptr;
    TurnHost* host_ = nullptr;
    TurnEffects* effects_ = nullptr;
    CoreData rules_{*this};
    CoreImage image_;
    std::vector<ChessNode*> imageList_;
    std::vector<ChessNode*> cleanTip_;
    int stageState_ = kNoStage;
    bool dealt_ = false;
    float idleTime_ = 0;
    engine::Label* lockLabel_ = nullptr;
    engine::Label* tipLabel_ = nullptr;
};
