#pragma once
// The stage select: a full-screen panel listing every stage from 2 up to the best stage reached, each
// with its best score, its price (stage N costs N coins) and a "go" button that starts a new game
// there. The opener adds it, then fills it with initList; with nothing to list the explanation panel
// opens at once. While it exists it claims every touch beneath it.

#include "screens/ModalDialog.h"

namespace engine {
class Button;
class ListView;
class Ref;
}  // namespace engine

class GameSelectLevel : public ModalDialog {
  public:
    static constexpr int kZOrder = 100;
    static constexpr int kListTag = 2;
    static constexpr int kGoTagBase = 10000;
    static constexpr float kFade = 0.2f;

    static GameSelectLevel* create();
    bool init() override;

    // Appends one row per stage 2..bestStage; opens the explanation panel when bestStage <= 1.
    void initList(int bestStage);

    engine::ListView* getList() const { return list_; }
    engine::Button* getCloseButton() const { return close_; }
    engine::Button* getDesButton() const { return des_; }
    // The "go" button of stage N's row, or null.
    engine::Button* getGoButton(int stage) const;

    void _sureHander(engine::Ref* sender);
    void _close(engine::Ref* sender);
    void _openDesLayer(engine::Ref* sender);

  private:
    engine::Node* makeRow(int stage, bool chinese);

    engine::ListView* list_ = nullptr;
    engine::Button* close_ = nullptr;
    engine::Button* des_ = nullptr;
    // Set once a stage is being started, so a second tap during the fade cannot charge again.
    bool starting_ = false;
};
