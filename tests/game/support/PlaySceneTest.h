#pragma once
// A headless play scene on real assets and a fresh store: the fixture of the play-scene tests.
// Each test gets its own store file, a fresh player record with the coins it asks for, no screen
// hooks, English for both the device and the host, and a fixed seed.

#include <filesystem>
#include <map>
#include <string>
#include <utility>

#include "support/HeadlessTest.h"

class ChessBoard;

namespace engine {
class Label;
class Node;
}  // namespace engine

class PlaySceneTest : public engine::testing::HeadlessTest {
  public:
    // Tiles of a stored board by (column, row); every other cell is empty.
    using Tiles = std::map<std::pair<int, int>, int>;

  protected:
    void SetUp() override;
    void TearDown() override;

    // A new play scene, running, started with the mode.
    ChessBoard* startPlay(int mode);
    // Runs the stage banner and the deal, until the board takes touches (at most `limit` seconds).
    bool waitUntilUnlocked(double limit = 10);
    // A saved game to continue: the stage, its score (also the stage-start score) and the board.
    void saveGame(int stage, int score, const Tiles& tiles);
    // Continues that game in one-tap mode and waits until the board takes touches.
    ChessBoard* continueGame(int stage, int score, const Tiles& tiles);
    // Steps until `done` holds, at most `seconds`; whether it held.
    template <class Done>
    bool runUntil(Done done, double seconds) {
        for (int i = 0; i < framesFor(seconds); ++i) {
            if (done()) return true;
            step();
        }
        return done();
    }
    // The centre of a board cell in design points.
    static engine::Vec2 cellCentre(int x, int y);
    void setCoins(int coins);
    int coins() const;
    // The text of the child label of `root` with the tag.
    static std::string labelText(engine::Node* root, int tag);

    std::filesystem::path dir_;
};
