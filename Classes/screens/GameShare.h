#pragma once
// The result screen after a lost game: it works out the world rank from the best score, then tells the
// game's story in timed sliding labels (games played, this score, and either a new-best celebration with
// the rank or the gap to the best) and finally offers the way back to the menu. Until that button shows
// every touch is claimed.

#include <string>
#include <vector>

#include "screens/ModalDialog.h"

namespace engine {
class Label;
class Ref;
}  // namespace engine

class GameShare : public ModalDialog {
  public:
    static constexpr int kCoinLabelTag = 31;
    static constexpr uint8_t kBackdropAlpha = 200;
    static constexpr float kCoinRefresh = 0.2f;
    static constexpr const char* kScoreTable = "txt.xml";

    static GameShare* create();
    bool init() override;

    // Stores "rankpercent", the share of players the best score beats, from the score table.
    static void WorldRank();
    // The share for best score `best` against table `t` (101 ascending scores: t[i] beats i percent).
    static float rankFor(const std::vector<int>& table, int best);
    // The table from "txt.xml"; empty (and logged) when the file is missing or malformed.
    static std::vector<int> loadScoreTable();

    void toMenu(engine::Ref* sender);
    void playmusic();

  private:
    bool _initialze();
    // A label that waits `delay` and then slides from `from` to `to` in `duration`.
    engine::Label* slideIn(const std::string& text, float size, engine::Vec2 from, engine::Vec2 to,
                           float delay, float duration);

    engine::Label* coinLabel_ = nullptr;
};
