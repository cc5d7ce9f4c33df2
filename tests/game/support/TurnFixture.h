#pragma once
// A play scene for turn tests: the play layer with its turn driver and effects layer on a running
// headless scene, and helpers to lay out a board from a picture and to find what the effects show.

#include <array>
#include <string>
#include <vector>

#include "board/GridPoint.h"
#include "game/support/GameTest.h"

class ChessBoard;
class ChessCore;
class ChessNode;
class EffectManager;

namespace game::testing {

// Top row (y = 9) first; '.' empty, '1'..'5' tiles.
using Rows = std::array<const char*, 10>;

class TurnTest : public GameTest {
  protected:
    void SetUp() override;
    void TearDown() override;

    // Builds the play layer (with its turn driver and effects layer) on a fresh running scene,
    // without starting a stage, at the given stage and its target.
    void buildPlay(int stage = 60);
    void setStage(int stage);
    // Puts the tiles of the picture on the board at once (no pop-in), emptying the other cells.
    void lay(const Rows& rows);
    // A full board without any group: neighbours always differ.
    static Rows noGroups();
    // The current colours, in the form lay() takes.
    std::array<std::string, 10> shape() const;

    ChessNode* cell(int x, int y) const;
    // Number of tile pictures in the batch.
    int pictureCount() const;
    // Texts of the labels on the effects layer, in child order.
    std::vector<std::string> effectTexts() const;

    ChessBoard* board = nullptr;
    ChessCore* core = nullptr;
    EffectManager* effects = nullptr;
    // How often the fail dialog was asked for.
    int fails = 0;
};

}  // namespace game::testing
