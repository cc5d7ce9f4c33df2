#pragma once
// The one-time gift pack offer: 40 coins for the game's smallest price. The buy button asks the host
// for the purchase; the shop's crediting routine completes it. Its openers add it with tag 102 so they
// can remove it once the pack is bought. A modal dialog: nothing beneath it takes touches while open.
// One exists at a time in practice, reachable through getInstance() while it exists.

#include "APLib/LiveInstance.h"
#include "screens/ModalDialog.h"

namespace engine {
class MenuItem;
class Ref;
}  // namespace engine

class GameRecharge : public ModalDialog, public LiveInstance<GameRecharge> {
  public:
    static constexpr int kTag = 102;
    static constexpr int kCoinTag = 15;

    static GameRecharge* create();
    static GameRecharge* getInstance();

    bool init() override;
    ~GameRecharge() override;

    engine::MenuItem* getBuyButton() const { return buy_; }
    engine::MenuItem* getCloseButton() const { return close_; }

    void _contiHandle(engine::Ref* sender);
    void _closeHandle(engine::Ref* sender);

  private:
    engine::MenuItem* buy_ = nullptr;
    engine::MenuItem* close_ = nullptr;
};
