#pragma once
// The daily reward dialog: seven rows of growing coin rewards, ticks on the days already collected in
// the current streak and one claim button. The main menu opens it when a new day has begun and hands
// it the day's stamp and streak day through setDate; nothing is stored until the player claims, so an
// unclaimed reward comes back at the next menu entry. While it is open nothing beneath it takes a touch.

#include "screens/ModalDialog.h"

namespace engine {
class MenuItem;
class Ref;
class Sprite;
}  // namespace engine

class GameLogic : public ModalDialog {
  public:
    static constexpr int kDays = 7;
    static constexpr int kClaimTag = 1;
    // Rows carry the tag kRowTagBase + day; ticks kTickTagBase + day.
    static constexpr int kRowTagBase = 200;
    static constexpr int kTickTagBase = 300;
    // Grow-in of the claimed tick, then the pause before the dialog closes.
    static constexpr float kTickShrink = 0.2f;
    static constexpr float kCloseDelay = 1.5f;

    // Coins of streak day 1..7; 0 outside.
    static int rewardForDay(int day);

    // The dialog for streak day `day` (clamped to 1..7): days before it are ticked.
    static GameLogic* create(int day);
    bool init(int day);

    // The stamp and streak day stored when the player claims.
    void setDate(double stamp, int day);
    int getDay() const { return day_; }
    double getStamp() const { return stamp_; }
    engine::MenuItem* getClaimButton() const { return claim_; }

    void _Button(engine::Ref* sender);
    void _closeHander();
    void _PlayMusic();

  private:
    float rowY(int day) const;
    engine::Sprite* addTick(int day);

    int day_ = 1;
    double stamp_ = 0;
    engine::MenuItem* claim_ = nullptr;
};
