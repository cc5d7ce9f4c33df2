#pragma once
// The dialog over the play scene when a stage ends below its target: replay the stage for coins (the
// price rises with each fail dialog of the same stage) or leave to the result screen. One exists at a
// time, reachable through getInstance() while it exists.

#include "APLib/LiveInstance.h"
#include "screens/ModalDialog.h"

namespace engine {
class Ref;
}  // namespace engine

class GameFail : public ModalDialog, public LiveInstance<GameFail> {
  public:
    static constexpr int kFrameTag = 1;
    static constexpr int kMenuTag = 30;
    static constexpr int kGiftPackEntryTag = 101;
    static constexpr int kGiftPackDialogTag = 102;
    static constexpr int kGiftPackZ = 6;

    static GameFail* create();
    static GameFail* getInstance();
    bool init() override;
    ~GameFail() override;

    // Drops the gift-pack entry and an open gift-pack dialog once the pack has been bought.
    void removeBut();
    int getReviveCost() const { return reviveCost_; }

    void _reviveHandle(engine::Ref* sender);
    void _leaveHandle(engine::Ref* sender);

  private:
    int reviveCost_ = 0;
};
