#pragma once
// Stand-in for the play scene until it lands: the score values and the lock the turn driver reaches.

#include "engine/scene/Layer.h"

class ChessBoard : public engine::Layer {
public:
    static ChessBoard* create();
    static ChessBoard* getInstance();
    bool init() override;
    ~ChessBoard() override;

    void succGameHandle();
    void failGameHandle();
    void setCurrentScore(int score) { currentScore_ = score; }
    int getCurrentScore() const { return currentScore_; }
    void setLabelScore(int score) { labelScore_ = score; }
    int getLabelScore() const { return labelScore_; }
    void setPendingBonus(int bonus) { pendingBonus_ = bonus; }
    int getPendingBonus() const { return pendingBonus_; }
    void setCurrentStage(int stage) { currentStage_ = stage; }
    int getCurrentStage() const { return currentStage_; }
    void setCurrentTarget(int target) { currentTarget_ = target; }
    int getCurrentTarget() const { return currentTarget_; }
    bool checkComplete() const { return currentScore_ >= currentTarget_; }
    void updateLastScore() { lastScore_ = currentScore_; }
    int getLastScore() const { return lastScore_; }
    void toLock() { boardTouchEnabled_ = false; }
    void unLock() { boardTouchEnabled_ = true; }
    bool isBoardTouchEnabled() const { return boardTouchEnabled_; }

    int succCalls = 0;
    int failCalls = 0;

private:
    int currentStage_ = 1;
    int currentTarget_ = 0;
    int currentScore_ = 0;
    int labelScore_ = 0;
    int lastScore_ = 0;
    int pendingBonus_ = 0;
    bool boardTouchEnabled_ = false;
};
