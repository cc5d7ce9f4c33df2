#pragma once
// The player record: coins, best score, touch mode, continue flag and the accumulated-score level,
// loaded from the store at start and written back by the save step. Every change of the coin balance
// goes through setCoinsNum, which tells the visible coin displays and writes the balance at once.

#include <functional>

#include "engine/base/Types.h"

namespace engine {
class Node;
}  // namespace engine

class DataController {
public:
    // The coin displays, in the order they are told about a change.
    enum class CoinDisplay { MainMenu, PlayScene, PropsBar, Count };
    using CoinListener = std::function<void(int change)>;

    static DataController* getInstance();
    // Drops the record so the next getInstance() starts from the store again (tests only).
    static void destroyInstance();

    void updateData();
    void saveData();

    int getCoinsNum() const;
    void setCoinsNum(int value);
    // The balance plus `change`, kept within int (a stored balance may be anything).
    void addCoins(int change);

    bool getContiEnable() const { return contiEnable_; }
    void setContiEnable(bool enable) { contiEnable_ = enable; }
    bool getTouchMode() const { return touchMode_; }
    void setTouchMode(bool twoTap) { touchMode_ = twoTap; }

    int getBestScore() const;
    void setBestScore(int score);

    int getWatchLevel() const { return watchLevel_; }
    void setWatchLevel(int level) { watchLevel_ = level; }
    int getWatchScore() const { return watchScore_; }
    void setWatchScore(int value);

    // The "+12" / "-40" pop-up a coin display shows when it hears of a change.
    void coinsAnimate(int amount, const engine::Vec2& position, engine::Node* parent);

    // A screen connects its display while it exists and disconnects (nullptr) when it goes.
    void setCoinDisplay(CoinDisplay display, CoinListener listener);
    // The play scene connects its save of the game in progress here while it exists.
    void setGameSaver(std::function<void()> saver) { gameSaver_ = std::move(saver); }

private:
    DataController();

    // Coins and best score are never held in plain form in memory.
    static constexpr int kMask = 0x5A5A5A5A;
    static int mask(int v) { return v ^ kMask; }

    int maskedCoins_ = mask(0);
    int maskedBest_ = mask(0);
    bool contiEnable_ = false;
    bool touchMode_ = false;
    int watchLevel_ = 0;
    int watchScore_ = 0;
    CoinListener displays_[static_cast<int>(CoinDisplay::Count)];
    std::function<void()> gameSaver_;
};
