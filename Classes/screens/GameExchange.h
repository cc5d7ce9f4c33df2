#pragma once
// The exchange dialog: the player types the week's exchange code and redeems it once for coins; it
// also invites the player to follow the game's account (the follow dialog). Weeks count from a fixed
// start; each week's code and coins come from the configuration database. Answers appear as confirm
// boxes on the dialog's parent. While it exists it claims every touch beneath it.

#include <cstdint>
#include <string>

#include "screens/ModalDialog.h"

namespace engine {
class Button;
class Ref;
class TextField;
}  // namespace engine

class GameExchange : public ModalDialog {
  public:
    static constexpr int64_t kFirstWeek = 1427504347;
    static constexpr int64_t kWeek = 604800;
    static constexpr int kFieldTag = 1;
    // Where the confirm boxes and the follow dialog go on the parent.
    static constexpr int kOverlayZ = 199;

    // The week of `time` (seconds since 1970), 0 before the first week began.
    static int weekNumber(int64_t time);

    static GameExchange* create();
    bool init() override;

    engine::TextField* getField() const { return field_; }
    engine::Button* getRedeemButton() const { return redeem_; }
    engine::Button* getFollowButton() const { return follow_; }
    engine::Button* getCloseButton() const { return close_; }

    void _GetHander(engine::Ref* sender);
    void _AttentHander(engine::Ref* sender);
    void _KTExchange(engine::Ref* sender);
    void _NoHander(engine::Ref* sender);
    void _close(engine::Ref* sender);

  private:
    void tell(const std::string& text);

    engine::TextField* field_ = nullptr;
    engine::Button* redeem_ = nullptr;
    engine::Button* follow_ = nullptr;
    engine::Button* close_ = nullptr;
};
