/*
 * Prepares a repeatable play scene and offers ways to start it, continue a saved board, run frames
 * and read the outcome. A test either deals a new game with startPlay or writes a board with
 * saveGame and has it loaded through continueGame; both end in the same scene creation. The store,
 * the player record and the random generator are process-wide, so SetUp renews them before any
 * scene exists and TearDown releases them after the scene is gone.
 */
#include "game/support/PlaySceneTest.h"

#include <unistd.h>

#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/base/Random.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/MessageBox.h"
#include "platform/HostLinks.h"
#include "platform/toolsAN.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "play/SaveNotice.h"

namespace fs = std::filesystem;

void PlaySceneTest::SetUp() {
    ::setenv("SDL_AUDIODRIVER", "dummy", 1);
    HeadlessTest::SetUp();
    engine::setLogToStderr(false);
    // Process id, suite and test name together keep tests that run in parallel out of each other's
    // directories. The removal below clears what an earlier run with the same id may have left.
    dir_ = fs::temp_directory_path() /
           ("tilefall-play-" + std::to_string(::getpid()) + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->test_suite_name() + "-" +
            ::testing::UnitTest::GetInstance()->current_test_info()->name());
    fs::remove_all(dir_);
    fs::create_directories(dir_);
    auto* files = engine::FileUtils::getInstance();
    files->setSearchPaths(
        {std::string(TILEFALL_BINARY_DIR) + "/assets/", std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    files->setWritablePath(dir_.string() + "/");
    engine::UserDefault::openAt((dir_ / "store.sqlite").string());
    // Written after openAt, so that it lands in this test's store and not in the one open before.
    engine::UserDefault::getInstance()->setBoolForKey("soundswitch", true);
    DataController::destroyInstance();
    PlayHooks::reset();
    HostLinks::reset();
    engine::MessageBox::clearShown();
    engine::AudioEngine::getInstance()->clearPlayedEffects();
    engine::Language::setCurrentCode("en");
    toolsAN::setPhoneLanguage("en");
    // A fixed seed makes the random draws the same in each run, so expectations can rely on them.
    engine::Random::seed(7);
    // Comes after the old record is destroyed and the new store is open; earlier, the 20 coins
    // would go to the previous record.
    setCoins(20);
}

void PlaySceneTest::TearDown() {
    // Scene nodes disconnect from the player record as they go, so the record outlives them.
    engine::Director::reset();
    DataController::destroyInstance();
    PlayHooks::reset();
    HostLinks::reset();
    savenotice::reset();
    engine::SpriteFrameCache::reset();
    HeadlessTest::TearDown();
    engine::setLogToStderr(true);
    // The store is closed only after the nodes and the record are gone, and before its file is
    // deleted with the directory.
    engine::UserDefault::reset();
    fs::remove_all(dir_);
}

ChessBoard* PlaySceneTest::startPlay(int mode) {
    runScene(ChessBoard::createScene(mode));
    return ChessBoard::getInstance();
}

// The board is looked up anew each frame and may be null, so this can be called before a board
// exists. The test precedes the step: a board that already takes touches costs no frame.
bool PlaySceneTest::waitUntilUnlocked(double limit) {
    for (int frame = 0; frame < framesFor(limit); ++frame) {
        ChessBoard* board = ChessBoard::getInstance();
        if (board && board->isBoardTouchEnabled()) return true;
        step();
    }
    return false;
}

// Writes 100 numbers, each followed by a comma, row by row from y = 0, so cell (x, y) is entry y *
// 10 + x. A tile of 3 at (2, 1) becomes entry 12, counted from 0, and cells absent from the map
// are written as 0.
void PlaySceneTest::saveGame(int stage, int score, const Tiles& tiles) {
    std::string data;
    for (int y = 0; y < 10; ++y) {
        for (int x = 0; x < 10; ++x) {
            auto it = tiles.find({x, y});
            data += std::to_string(it == tiles.end() ? 0 : it->second) + ",";
        }
    }
    auto* store = engine::UserDefault::getInstance();
    store->setStringForKey("chessdata", data);
    store->setIntegerForKey("guan", stage);
    store->setIntegerForKey("Score", score);
    store->setIntegerForKey("lastScore", score);
}

ChessBoard* PlaySceneTest::continueGame(int stage, int score, const Tiles& tiles) {
    saveGame(stage, score, tiles);
    DataController::getInstance()->setTouchMode(false);
    ChessBoard* board = startPlay(ChessBoard::kContinue);
    // EXPECT is used because ASSERT can't appear in a function that returns a value; after a
    // timeout the failure is recorded and the board is still returned.
    EXPECT_TRUE(waitUntilUnlocked());
    return board;
}

engine::Vec2 PlaySceneTest::cellCentre(int x, int y) {
    // Cells are 64 points wide and row 0 starts at height 100. Cell (3, 2) gives x =
    // ipadAdaptation + 224 and y = 260.
    return {ipadAdaptation + (x + 0.5f) * 64, (y + 0.5f) * 64 + 100};
}

void PlaySceneTest::setCoins(int coins) { DataController::getInstance()->setCoinsNum(coins); }

int PlaySceneTest::coins() const { return DataController::getInstance()->getCoinsNum(); }

std::string PlaySceneTest::labelText(engine::Node* root, int tag) {
    // Only direct children are searched. A null root, an unknown tag and a child that is no label
    // all give "<no label>", which keeps them apart from a label with empty text.
    auto* label = root ? dynamic_cast<engine::Label*>(root->getChildByTag(tag)) : nullptr;
    return label ? label->getString() : std::string("<no label>");
}
