#pragma once
// A headless play scene on real assets and a fresh store: the fixture of the play-scene tests.
// Each test gets its own store file, a fresh player record with the coins it asks for, no screen
// hooks, the English language and a fixed seed.

#include <filesystem>
#include <string>

#include "support/HeadlessTest.h"

class ChessBoard;

namespace engine {
class Label;
class Node;
}  // namespace engine

class PlaySceneTest : public engine::testing::HeadlessTest {
protected:
    void SetUp() override;
    void TearDown() override;

    // A new play scene, running, started with the mode.
    ChessBoard* startPlay(int mode);
    // Runs the stage banner and the deal, until the board takes touches (at most `limit` seconds).
    bool waitUntilUnlocked(double limit = 10);
    void setCoins(int coins);
    int coins() const;
    // The text of the child label of `root` with the tag.
    static std::string labelText(engine::Node* root, int tag);

    std::filesystem::path dir_;
};
