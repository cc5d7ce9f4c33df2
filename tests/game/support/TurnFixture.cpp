/*
 * Lets a turn test write a board as ten strings, play on it and read it back in the same form.
 * buildPlay must run first, since it sets the board, core and effects pointers that the other
 * helpers use. The strings list the top row first while cells count y from the bottom, hence the 9
 * - y in lay, noGroups and shape.
 */
#include "game/support/TurnFixture.h"

#include "board/ChessCore.h"
#include "board/ChessNode.h"
#include "engine/base/Random.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "play/ChessBoard.h"
#include "play/EffectManager.h"
#include "play/PlayHooks.h"

namespace game::testing {

void TurnTest::SetUp() {
    GameTest::SetUp();
    engine::Random::seed(7);
    PlayHooks::reset();
    // Counts failed stages in place of opening a dialog. It is set after the reset, and because it
    // captures this fixture, TearDown clears it again.
    PlayHooks::get().openFail = [this](engine::Node*, int) { ++fails; };
}

void TurnTest::TearDown() {
    PlayHooks::reset();
    GameTest::TearDown();
}

void TurnTest::buildPlay(int stage) {
    engine::Scene* scene = runScene();
    board = ChessBoard::create();
    scene->addChild(board);
    core = ChessCore::getInstance();
    effects = EffectManager::getInstance();
    setStage(stage);
    // Zeroed last, so a failure reported while the scene was being built doesn't count.
    fails = 0;
}

void TurnTest::setStage(int stage) {
    board->setCurrentStage(stage);
    board->setCurrentStage();
}

void TurnTest::lay(const Rows& rows) {
    for (int y = 0; y < 10; ++y) {
        const std::string row = rows[static_cast<size_t>(9 - y)];
        for (int x = 0; x < 10; ++x) {
            ChessNode* c = cell(x, y);
            // A row shorter than ten characters makes at() throw instead of reading past the end.
            const char ch = row.at(static_cast<size_t>(x));
            if (ch == '.') {
                // Picture and colour are cleared separately, as pictureCount looks at the one and
                // shape at the other.
                c->removeImage(false);
                c->setnColor(0);
            } else {
                c->createChess(ch - '0', {x, y});
            }
        }
    }
}

Rows TurnTest::noGroups() {
    // Colour (x + 2y) mod 5 + 1: a step right adds 1, a step up adds 2, so neighbours never match.
    static std::array<std::string, 10> rows;
    Rows out;
    for (int y = 0; y < 10; ++y) {
        std::string& row = rows[static_cast<size_t>(9 - y)];
        row.clear();
        // Cell (4, 0) gives '5', (5, 0) wraps round to '1' and (4, 1) gives '2'.
        for (int x = 0; x < 10; ++x) row += static_cast<char>('1' + (x + 2 * y) % 5);
        // The pointer stays valid after the return because the strings are static; each call
        // refills them with the same text.
        out[static_cast<size_t>(9 - y)] = row.c_str();
    }
    return out;
}

// The reverse of lay: colour 0 becomes '.' and colours 1 to 9 their digit, so the result can be
// compared with the rows that were laid.
std::array<std::string, 10> TurnTest::shape() const {
    std::array<std::string, 10> rows;
    for (int y = 0; y < 10; ++y) {
        std::string& row = rows[static_cast<size_t>(9 - y)];
        for (int x = 0; x < 10; ++x) {
            const int c = cell(x, y)->getnColor();
            row += c == 0 ? '.' : static_cast<char>('0' + c);
        }
    }
    return rows;
}

ChessNode* TurnTest::cell(int x, int y) const { return core->getObject(x, y); }

// Counts the sprites in the tile batch, not the coloured cells, so a picture left behind on an
// emptied cell shows up here though shape prints '.'.
int TurnTest::pictureCount() const { return static_cast<int>(core->getTileBatch()->getChildren().size()); }

// Reads the direct children only, in child order, and skips those that aren't labels.
std::vector<std::string> TurnTest::effectTexts() const {
    std::vector<std::string> texts;
    for (engine::Node* child : effects->getChildren()) {
        if (auto* label = dynamic_cast<engine::Label*>(child)) texts.push_back(label->getString());
    }
    return texts;
}

}  // namespace game::testing
