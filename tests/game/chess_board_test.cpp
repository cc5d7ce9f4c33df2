#include <gtest/gtest.h>
#include <signal.h>
#include <sys/resource.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "board/ChessCore.h"
#include "engine/audio/AudioEngine.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Layer.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MessageBox.h"
#include "game/support/PlaySceneTest.h"
#include "play/BoardTopBar.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "play/PlayTables.h"
#include "play/SaveNotice.h"

using namespace engine;

namespace {

using Tiles = PlaySceneTest::Tiles;

UserDefault* store() { return UserDefault::getInstance(); }

class ChessBoardTest : public PlaySceneTest {
  protected:
    std::string bar(int tag) { return labelText(BoardTopBar::getInstance(), tag); }
};

TEST_F(ChessBoardTest, GridPointsUseFloorSoTouchesBesideTheBoardSelectNothing) {
    const int saved = ipadAdaptation;
    struct Case {
        int margin;
        Vec2 point;
        GridPoint grid;
    } cases[] = {
        {0, {32, 132}, {0, 0}},   {0, {639, 739}, {9, 9}},   {0, {320, 70}, {5, -1}},
        {0, {-30, 200}, {-1, 1}}, {60, {92, 132}, {0, 0}},   {60, {668, 708}, {9, 9}},
        {60, {30, 200}, {-1, 1}}, {60, {700, 200}, {10, 1}},
    };
    for (const Case& c : cases) {
        ipadAdaptation = c.margin;
        EXPECT_EQ(ChessBoard::gridPointAt(c.point), c.grid)
            << c.point.x << "," << c.point.y << " m=" << c.margin;
    }
    ipadAdaptation = saved;
}

TEST_F(ChessBoardTest, ScoreBarReadsZeroUntilTheStageStarts) {
    Scene* scene = runScene();
    ChessBoard* board = ChessBoard::create();
    scene->addChild(board);
    for (int tag :
         {BoardTopBar::kScoreTag, BoardTopBar::kTargetTag, BoardTopBar::kStageTag, BoardTopBar::kCoinsTag})
        EXPECT_EQ(bar(tag), "0") << tag;
    EXPECT_FALSE(board->isBoardTouchEnabled());
    step();
    EXPECT_EQ(bar(BoardTopBar::kCoinsTag), "20");
}

TEST_F(ChessBoardTest, NewGameCountsItselfAndStartsAtStageOne) {
    store()->setIntegerForKey("totalplaynum", 3);
    store()->setBoolForKey("ishighscore", true);
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    EXPECT_EQ(store()->getIntegerForKey("totalplaynum"), 4);
    EXPECT_FALSE(store()->getBoolForKey("ishighscore", true));
    EXPECT_EQ(board->getCurrentStage(), 1);
    EXPECT_EQ(board->getCurrentScore(), 0);
    EXPECT_EQ(board->getCurrentTarget(), 1000);
    EXPECT_EQ(bar(BoardTopBar::kStageTag), "1");
    EXPECT_EQ(bar(BoardTopBar::kTargetTag), "1000");
    // Locked through the banner and the deal, then the board takes touches.
    EXPECT_FALSE(board->isBoardTouchEnabled());
    EXPECT_FALSE(board->getButtonMenu()->isEnabled());
    EXPECT_TRUE(waitUntilUnlocked());
    EXPECT_TRUE(board->getButtonMenu()->isEnabled());
}

// Starting at a chosen stage is a new game as well: it is counted and drops an old new-best mark.
TEST_F(ChessBoardTest, ChosenStageCountsAsAGamePlayed) {
    store()->setIntegerForKey("totalplaynum", 0);
    store()->setBoolForKey("ishighscore", true);
    startPlay(5);
    EXPECT_EQ(store()->getIntegerForKey("totalplaynum"), 1);
    EXPECT_FALSE(store()->getBoolForKey("ishighscore", true));
}

// A stage chosen in the stage select starts with the best score it was ever reached with.
TEST_F(ChessBoardTest, ChosenStageStartsWithItsBestScoreAndTarget) {
    struct Case {
        int stage, target;
    } cases[] = {{30, 80500}, {31, 84500}, {36, 105000}, {50, 162500}, {51, 167000}, {55, 185500}};
    for (const Case& c : cases) {
        store()->setIntegerForKey("qk_tessaly_highest_" + std::to_string(c.stage), 1000 * c.stage);
        ChessBoard* board = startPlay(c.stage);
        EXPECT_EQ(board->getCurrentStage(), c.stage);
        EXPECT_EQ(board->getCurrentTarget(), c.target) << "stage " << c.stage;
        EXPECT_EQ(bar(BoardTopBar::kTargetTag), std::to_string(c.target));
        EXPECT_EQ(board->getCurrentScore(), 1000 * c.stage);
        EXPECT_EQ(board->getLabelScore(), 1000 * c.stage);
        EXPECT_EQ(board->getLastScore(), 0);
    }
}

TEST_F(ChessBoardTest, ReplayPriceRisesPerFailureAndResetsInTheNextStage) {
    store()->setIntegerForKey("qk_tessaly_highest_4", 9000);
    ChessBoard* board = startPlay(4);
    EXPECT_EQ(board->getReplayCoins(), 5);
    EXPECT_EQ(board->getReplayCoins(), 6);
    EXPECT_EQ(board->getReplayCoins(), 7);
    board->setCurrentStage(5);
    EXPECT_EQ(board->getReplayCoins(), 5);
}

// A replay takes the price, restores the stage-start score and starts the stage again.
TEST_F(ChessBoardTest, ReplayChargesAndRestoresTheStageStartScore) {
    store()->setIntegerForKey("qk_tessaly_highest_7", 20000);
    ChessBoard* board = startPlay(7);
    ASSERT_TRUE(waitUntilUnlocked());
    EXPECT_EQ(board->getReplayCoins(), 5);
    EXPECT_EQ(board->getReplayCoins(), 6);
    setCoins(5);
    board->replayHander();
    EXPECT_EQ(coins(), 5);
    EXPECT_EQ(board->getCurrentScore(), 20000);

    setCoins(8);
    board->replayHander();
    EXPECT_EQ(coins(), 2);
    EXPECT_EQ(board->getCurrentScore(), 0);
    EXPECT_EQ(board->getLabelScore(), 0);
    EXPECT_EQ(bar(BoardTopBar::kScoreTag), "0");
    EXPECT_FALSE(board->isBoardTouchEnabled());
    EXPECT_TRUE(waitUntilUnlocked());
    EXPECT_EQ(board->getCurrentStage(), 7);
}

// Ten red tiles in the bottom row and a spare pair above them.
const Tiles kTenAndAPair = [] {
    Tiles tiles;
    for (int x = 0; x < 10; ++x) tiles[{x, 0}] = 1;
    tiles[{0, 1}] = 2;
    tiles[{1, 1}] = 2;
    return tiles;
}();

// After a removal of ten (500 points) the displayed score waits for the first flying score, then
// climbs by 50 while more than 300 remain, by 5 while more than 80 remain, then by 1.
TEST_F(ChessBoardTest, DisplayedScoreCountsUpInSteps) {
    ChessBoard* board = continueGame(1, 0, kTenAndAPair);
    tap(cellCentre(4, 0));
    EXPECT_EQ(board->getCurrentScore(), 500);
    ASSERT_TRUE(runUntil([&] { return board->getLabelScore() > 0; }, 2));

    std::vector<std::pair<int, int>> runs;  // (step, frames)
    int last = 0;
    while (board->getLabelScore() < 500 && runs.size() < 10) {
        const int now = board->getLabelScore();
        const int delta = now - last;
        if (runs.empty() || runs.back().first != delta)
            runs.push_back({delta, 1});
        else
            ++runs.back().second;
        last = now;
        step();
    }
    const int finalDelta = board->getLabelScore() - last;
    ++runs.back().second;
    EXPECT_EQ(finalDelta, 1);
    const std::vector<std::pair<int, int>> expected = {{50, 4}, {5, 44}, {1, 80}};
    EXPECT_EQ(runs, expected);
    step(3);
    EXPECT_EQ(board->getLabelScore(), 500);
    EXPECT_EQ(bar(BoardTopBar::kScoreTag), "500");
    EXPECT_TRUE(board->isScoreLocked());
}

// A red pair in column 0 and `leftovers` lone tiles that can never meet.
Tiles pairWithLeftovers(int leftovers) {
    Tiles tiles{{{0, 0}, 1}, {{0, 1}, 1}};
    for (int i = 0; i < leftovers && i < 9; ++i) tiles[{i + 1, 0}] = i % 2 ? 3 : 2;
    if (leftovers >= 10) tiles[{1, 1}] = 4;
    return tiles;
}

// The bonus is in the score at once but reaches the displayed score in one step at the hand-over. The
// stage starts with 900 points, so every bonus passes it and no bonus fails it.
TEST_F(ChessBoardTest, EndOfStageBonusByLeftovers) {
    struct Case {
        int leftovers, bonus;
    } cases[] = {{0, 2000}, {1, 1980}, {9, 380}, {10, 0}};
    for (const Case& c : cases) {
        int fails = 0;
        PlayHooks::get().openFail = [&](Node*, int z) {
            EXPECT_EQ(z, ChessBoard::kDialogZ);
            ++fails;
        };
        ChessBoard* board = continueGame(1, 900, pairWithLeftovers(c.leftovers));
        tap(cellCentre(0, 0));
        int before = 0;
        const bool handedOver = runUntil(
            [&] {
                if (board->getPendingBonus() > 0) {
                    EXPECT_LE(board->getLabelScore(), 920);
                }
                if (board->getCurrentTarget() == 2500 || fails > 0) return true;
                before = board->getLabelScore();
                return false;
            },
            10);
        ASSERT_TRUE(handedOver) << c.leftovers << " left";
        // The frame's own counting step may come on top of the bonus.
        EXPECT_NEAR(board->getLabelScore() - before, c.bonus, 1) << c.leftovers << " left";
        EXPECT_EQ(board->getCurrentScore(), 920 + c.bonus);
        EXPECT_EQ(board->getPendingBonus(), 0);
        advance(2);
        EXPECT_EQ(board->getLabelScore(), 920 + c.bonus);
        if (c.bonus > 0) {
            EXPECT_EQ(fails, 0);
            EXPECT_EQ(bar(BoardTopBar::kStageTag), "2");
        } else {
            EXPECT_EQ(fails, 1);
            EXPECT_EQ(store()->getIntegerForKey("newscore"), 920);
            EXPECT_FALSE(DataController::getInstance()->getContiEnable());
            // The colour panel was never opened: nothing was closed twice.
            EXPECT_FALSE(logged("Error::GameProps界面不能有重复关闭的情况"));
        }
        PlayHooks::reset();
    }
}

TEST_F(ChessBoardTest, TargetPraiseShowsOncePerStage) {
    const Tiles tiles{{{0, 0}, 1}, {{0, 1}, 1}, {{5, 0}, 2}, {{5, 1}, 2}, {{7, 0}, 3}, {{7, 1}, 3}};
    ChessBoard* board = continueGame(1, 990, tiles);
    auto wins = [] {
        size_t n = 0;
        for (const std::string& e : AudioEngine::getInstance()->playedEffects()) n += e == "music/win.mp3";
        return n;
    };
    EXPECT_EQ(wins(), 0u);
    tap(cellCentre(0, 0));
    ASSERT_TRUE(waitUntilUnlocked());
    advance(1);
    EXPECT_EQ(wins(), 1u);
    // Emptied columns close up, so each remaining pair is next in column 0.
    tap(cellCentre(0, 0));
    ASSERT_TRUE(waitUntilUnlocked());
    tap(cellCentre(0, 0));
    ASSERT_TRUE(runUntil([&] { return board->getCurrentStage() == 2; }, 10));
    EXPECT_EQ(wins(), 1u);
}

TEST_F(ChessBoardTest, ShuffleNeedsACoin) {
    ChessBoard* board = continueGame(1, 0, kTenAndAPair);
    Node* shuffle = board->getButtonMenu()->getChildByTag(ChessBoard::kShuffleTag);
    ASSERT_NE(shuffle, nullptr);

    setCoins(0);
    tapNode(shuffle);
    ASSERT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_EQ(MessageBox::shown()[0].text, "你的金币不足");
    EXPECT_EQ(MessageBox::shown()[0].title, "提示");
    EXPECT_EQ(coins(), 0);
    EXPECT_TRUE(board->isBoardTouchEnabled());
    EXPECT_EQ(ChessCore::getInstance()->getObject(9, 0)->getnColor(), 1);

    setCoins(2);
    tapNode(shuffle);
    EXPECT_EQ(coins(), 1);
    EXPECT_EQ(MessageBox::shown().size(), 1u);
    EXPECT_FALSE(board->isBoardTouchEnabled());
    EXPECT_TRUE(waitUntilUnlocked());
}

TEST_F(ChessBoardTest, ButtonsWaitForTheBoardAndIgnoreAnInterstitial) {
    int pauses = 0;
    PlayHooks::get().openPause = [&](Node*, int z) {
        EXPECT_EQ(z, ChessBoard::kDialogZ);
        ++pauses;
    };
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    Node* pause = board->getButtonMenu()->getChildren().front();
    tapNode(pause);
    EXPECT_EQ(pauses, 0);
    ASSERT_TRUE(waitUntilUnlocked());
    tapNode(pause);
    EXPECT_EQ(pauses, 1);
    board->setInterstitialShowing(true);
    tapNode(pause);
    EXPECT_EQ(pauses, 1);
}

TEST_F(ChessBoardTest, CoinChangesReachTheBarAndThePopUp) {
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    step();
    setCoins(25);
    const float h = director()->getVisibleSize().height;
    Label* popUp = nullptr;
    for (Node* child : board->getChildren()) {
        if (auto* label = dynamic_cast<Label*>(child); label && child->getLocalZOrder() == 10) popUp = label;
    }
    ASSERT_NE(popUp, nullptr);
    EXPECT_EQ(popUp->getString(), "+5");
    EXPECT_FLOAT_EQ(popUp->getPosition().x, ipadAdaptation + 580);
    EXPECT_FLOAT_EQ(popUp->getPosition().y, 0.93f * h);
    EXPECT_EQ(bar(BoardTopBar::kCoinsTag), "20");
    step();
    EXPECT_EQ(bar(BoardTopBar::kCoinsTag), "25");

    // Once the scene is gone, coin changes reach nothing of it.
    runScene();
    step(2);
    EXPECT_EQ(ChessBoard::getInstance(), nullptr);
    setCoins(3);
    EXPECT_EQ(coins(), 3);
}

TEST_F(ChessBoardTest, SavingStoresTheStageScoreAndBoard) {
    store()->setIntegerForKey("qk_tessaly_highest_5", 7000);
    startPlay(5);
    ASSERT_TRUE(waitUntilUnlocked());
    DataController::getInstance()->saveData();
    EXPECT_EQ(store()->getIntegerForKey("guan"), 5);
    EXPECT_EQ(store()->getIntegerForKey("Score"), 7000);
    EXPECT_EQ(store()->getIntegerForKey("lastScore"), 0);
    const std::string saved = store()->getStringForKey("chessdata");
    EXPECT_EQ(std::count(saved.begin(), saved.end(), ','), 100);

    // Continuing brings back the same stage, score and tiles.
    ChessBoard* again = startPlay(ChessBoard::kContinue);
    ASSERT_TRUE(waitUntilUnlocked());
    EXPECT_EQ(again->getCurrentStage(), 5);
    EXPECT_EQ(again->getCurrentScore(), 7000);
    again->saveData();
    EXPECT_EQ(store()->getStringForKey("chessdata"), saved);
}

TEST_F(ChessBoardTest, SaveExitFadesToTheMenuKeepingTheGame) {
    Scene* menu = nullptr;
    PlayHooks::get().createMenuScene = [&] { return menu = Scene::create(); };
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    ASSERT_TRUE(waitUntilUnlocked());
    DataController::getInstance()->setContiEnable(false);
    board->saveExit();
    EXPECT_TRUE(DataController::getInstance()->getContiEnable());
    EXPECT_FALSE(board->isBoardTouchEnabled());
    advance(0.55);
    EXPECT_EQ(menu, nullptr);
    advance(0.1 + 0.3);
    ASSERT_NE(menu, nullptr);
    EXPECT_EQ(director()->getRunningScene(), menu);
    EXPECT_EQ(ChessBoard::getInstance(), nullptr);
}

TEST_F(ChessBoardTest, RatingRewardArrivesAfterASecond) {
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    board->getRateCoins();
    advance(0.9);
    EXPECT_EQ(coins(), 20);
    advance(0.2);
    EXPECT_EQ(coins(), 30);
    EXPECT_TRUE(logged("AndroidrateWithTip end"));
}

TEST_F(ChessBoardTest, BannerRefreshesEveryThousandAndOneFrames) {
    int refreshes = 0;
    PlayHooks::get().updateBanner = [&] { ++refreshes; };
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    board->setBannerInUse(true);
    const int start = board->getBannerRefreshCounter();
    step(1001 - start - 1);
    EXPECT_EQ(refreshes, 0);
    step();
    EXPECT_EQ(refreshes, 1);
    EXPECT_TRUE(logged("Time count is 1001"));
    EXPECT_EQ(board->getBannerRefreshCounter(), 0);
}

// The first banner load is allowed; a later one is the player following a link and counts as a click.
TEST_F(ChessBoardTest, BannerLinksBecomeClicks) {
    int clicks = 0;
    PlayHooks::get().bannerClick = [&] { ++clicks; };
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    tAdInfo ad;
    ad.at = 0;
    board->m_tAdBannerInfo.push_back(ad);
    const bool first = board->onBannerShouldStartLoading(board->getBannerWebView(), "http://a/");
    const bool second = board->onBannerShouldStartLoading(board->getBannerWebView(), "http://a/next");
    EXPECT_TRUE(first);
    EXPECT_FALSE(second);
    EXPECT_EQ(clicks, 1);
    EXPECT_TRUE(logged("webview is go,nAt==0"));
    board->setInterstitialShowing(true);
    board->_BannerClick(nullptr, Widget::TouchEventType::Ended);
    EXPECT_EQ(clicks, 1);
    board->_CloseInterst(nullptr, Widget::TouchEventType::Ended);
    EXPECT_FALSE(board->isInterstitialShowing());
}

// While an interstitial shows, a touch on its picture is the ad's; other touches still play.
TEST_F(ChessBoardTest, InterstitialPictureTakesItsTouches) {
    int clicks = 0;
    PlayHooks::get().interstitialClick = [&] { ++clicks; };
    ChessBoard* board = continueGame(1, 0, kTenAndAPair);
    board->m_tAdInterstInfo.at = 3;
    board->getInterstitialCover()->setVisible(true);
    board->getInterstitialPicture()->setVisible(true);
    // A picture lying over the red row, so a touch that slipped through would remove it.
    board->getInterstitialPicture()->setContentSize(Size(300, 100));
    board->getInterstitialPicture()->setPosition(cellCentre(4, 0));
    board->setInterstitialShowing(true);

    tap(cellCentre(4, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board->getCurrentScore(), 0);
    tap(cellCentre(9, 0));
    EXPECT_EQ(clicks, 1);
    EXPECT_EQ(board->getCurrentScore(), 500);

    board->_CloseInterst(nullptr, Widget::TouchEventType::Ended);
    EXPECT_FALSE(board->isInterstitialShowing());
    EXPECT_FALSE(board->getInterstitialCover()->isVisible());
}

// The test's own model of the board, to know the score the game must reach: colours by [x][y].
struct Model {
    int c[10][10] = {};

    static Model read() {
        Model m;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y) m.c[x][y] = ChessCore::getInstance()->getObject(x, y)->getnColor();
        return m;
    }
    std::vector<std::pair<int, int>> group(int x0, int y0) const {
        std::vector<std::pair<int, int>> cells;
        const int colour = c[x0][y0];
        if (colour == 0) return cells;
        bool seen[10][10] = {};
        std::vector<std::pair<int, int>> todo{{x0, y0}};
        seen[x0][y0] = true;
        while (!todo.empty()) {
            auto [x, y] = todo.back();
            todo.pop_back();
            cells.push_back({x, y});
            const int dx[] = {1, -1, 0, 0}, dy[] = {0, 0, 1, -1};
            for (int k = 0; k < 4; ++k) {
                const int nx = x + dx[k], ny = y + dy[k];
                if (nx < 0 || nx > 9 || ny < 0 || ny > 9 || seen[nx][ny] || c[nx][ny] != colour) continue;
                seen[nx][ny] = true;
                todo.push_back({nx, ny});
            }
        }
        return cells;
    }
    std::vector<std::pair<int, int>> largest() const {
        std::vector<std::pair<int, int>> best;
        for (int x = 0; x < 10; ++x)
            for (int y = 0; y < 10; ++y)
                if (auto g = group(x, y); g.size() > best.size()) best = g;
        return best;
    }
    // Removes the cells, lets tiles fall and closes empty columns.
    void remove(const std::vector<std::pair<int, int>>& cells) {
        for (auto [x, y] : cells) c[x][y] = 0;
        Model next;
        int column = 0;
        for (int x = 0; x < 10; ++x) {
            int row = 0;
            for (int y = 0; y < 10; ++y)
                if (c[x][y]) next.c[column][row++] = c[x][y];
            if (row > 0) ++column;
        }
        *this = next;
    }
    int tiles() const {
        int n = 0;
        for (auto& col : c)
            for (int v : col) n += v != 0;
        return n;
    }
};

// Tapping the largest group whenever the board is unlocked plays ten stages; the score is the sum
// of 5 n^2 over the removals and the bonuses of the stages.
TEST_F(ChessBoardTest, AutoplayTenStagesThroughTheTouchPath) {
    int fails = 0;
    PlayHooks::get().openFail = [&](Node*, int) { ++fails; };
    DataController::getInstance()->setTouchMode(false);
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    int expected = 0;
    int stagesPlayed = 0;
    int passes = 0;
    while (stagesPlayed < 10) {
        ASSERT_TRUE(waitUntilUnlocked(30)) << "stage " << board->getCurrentStage();
        const int stage = board->getCurrentStage();
        Model model = Model::read();
        const auto group = model.largest();
        ASSERT_GE(group.size(), 2u);
        tap(cellCentre(group[0].first, group[0].second));
        const int n = static_cast<int>(group.size());
        expected += 5 * n * n;
        model.remove(group);
        if (model.largest().size() >= 2) continue;

        // That was the stage's last move: wait for the hand-over.
        expected += play::stageBonus(model.tiles());
        ASSERT_TRUE(
            runUntil([&] { return board->getCurrentTarget() != play::targetScore(stage) || fails > 0; }, 30))
            << "stage " << stage;
        ++stagesPlayed;
        EXPECT_EQ(board->getCurrentScore(), expected) << "after stage " << stage;
        if (fails == 0) ++passes;
        if (fails > 0) {
            // Replay the stage: its start score comes back.
            fails = 0;
            board->getReplayCoins();
            setCoins(99);
            board->replayHander();
            expected = board->getLastScore();
        }
    }
    EXPECT_EQ(board->getCurrentScore(), expected);
    EXPECT_EQ(board->getCurrentStage(), 1 + passes);
    EXPECT_GE(passes, 5);
    // Failed stages with the colour panel shut log no error or warning.
    for (const std::string& line : logLines()) {
        EXPECT_EQ(line.rfind("Error", 0), std::string::npos) << line;
        EXPECT_EQ(line.rfind("Waring", 0), std::string::npos) << line;
    }
}

std::string boardText() {
    std::string text;
    for (int y = 0; y < 10; ++y)
        for (int x = 0; x < 10; ++x)
            text += std::to_string(ChessCore::getInstance()->getObject(x, y)->getnColor()) + ",";
    return text;
}

// Every settled turn saves the whole game at once: a process killed between two moves continues
// from exactly the board, stage and score of the last settled turn, and the menu offers it.
TEST_F(ChessBoardTest, EverySettledTurnIsSavedForContinuing) {
    DataController::getInstance()->setTouchMode(false);
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    ASSERT_TRUE(waitUntilUnlocked());
    for (int move = 0; move < 3; ++move) {
        const auto group = Model::read().largest();
        ASSERT_GE(group.size(), 2u);
        tap(cellCentre(group[0].first, group[0].second));
        ASSERT_TRUE(runUntil([&] { return !board->isBoardTouchEnabled(); }, 1));
        ASSERT_TRUE(waitUntilUnlocked());
        SCOPED_TRACE(move);
        EXPECT_EQ(store()->getIntegerForKey("guan"), board->getCurrentStage());
        EXPECT_EQ(store()->getIntegerForKey("Score"), board->getCurrentScore());
        EXPECT_EQ(store()->getIntegerForKey("lastScore"), board->getLastScore());
        EXPECT_EQ(store()->getStringForKey("chessdata"), boardText());
        EXPECT_TRUE(store()->getBoolForKey("isEnable"));
    }
    const std::string saved = boardText();
    const int score = board->getCurrentScore();
    // A kill now: what the next start reads is the store alone, and the menu offers the game.
    UserDefault::openAt((dir_ / "store.sqlite").string());
    DataController::destroyInstance();
    EXPECT_TRUE(DataController::getInstance()->getContiEnable());
    ChessBoard* again = startPlay(ChessBoard::kContinue);
    ASSERT_TRUE(waitUntilUnlocked());
    EXPECT_EQ(again->getCurrentScore(), score);
    EXPECT_EQ(again->getLabelScore(), score);
    EXPECT_EQ(boardText(), saved);
}

// Garbage under "chessdata" is no cleared board: the stage goes on at its saved score with a fresh
// deal, and nothing of the end-of-stage bonus is paid.
TEST_F(ChessBoardTest, UnreadableSavedBoardContinuesTheStageWithAFreshDeal) {
    saveGame(2, 1200, {});
    store()->setStringForKey("chessdata", "x,y,z,9,9,");
    DataController::getInstance()->setTouchMode(false);
    ChessBoard* board = startPlay(ChessBoard::kContinue);
    ASSERT_TRUE(waitUntilUnlocked());
    step(framesFor(2));
    EXPECT_EQ(board->getCurrentStage(), 2);
    EXPECT_EQ(board->getCurrentScore(), 1200);
    int tiles = 0;
    for (int x = 0; x < 10; ++x)
        for (int y = 0; y < 10; ++y) tiles += ChessCore::getInstance()->getObject(x, y)->getnColor() != 0;
    EXPECT_EQ(tiles, 100);
}

// Stage numbers and scores from the store or the command line stay where int arithmetic holds: the
// stage is held to the last one whose target fits, scores stop at the int limit.
TEST_F(ChessBoardTest, HugeStagesAndScoresStayInRange) {
    struct Case {
        const char* name;
        int mode;
        int storedStage;
        int storedScore;
        int stage;
    } cases[] = {
        {"stored stage", ChessBoard::kContinue, INT_MAX, INT_MAX, play::kMaxStage},
        {"chosen stage", 500000, 1, 0, play::kMaxStage},
        {"stored score", ChessBoard::kContinue, 3, INT_MAX, 3},
    };
    DataController::getInstance()->setTouchMode(false);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        Tiles pair = {{{0, 0}, 1}, {{1, 0}, 1}, {{2, 0}, 2}, {{3, 0}, 2}};
        saveGame(c.storedStage, c.storedScore, pair);
        store()->setIntegerForKey("highScore", c.storedScore);
        store()->deleteValueForKey("bestStage");
        DataController::getInstance()->updateData();
        ChessBoard* board = startPlay(c.mode);
        ASSERT_TRUE(waitUntilUnlocked());
        EXPECT_EQ(board->getCurrentStage(), c.stage);
        EXPECT_EQ(board->getCurrentTarget(), play::targetScore(c.stage));
        if (c.stage == play::kMaxStage) {
            EXPECT_GT(board->getCurrentTarget(), 2000000000);
        }
        if (c.mode != ChessBoard::kContinue) continue;
        tap(cellCentre(0, 0));
        ASSERT_TRUE(runUntil([&] { return !board->isBoardTouchEnabled(); }, 1));
        ASSERT_TRUE(waitUntilUnlocked());
        EXPECT_EQ(board->getCurrentScore(), INT_MAX);
        // The last move passes the stage with its bonus; past the last stage there is none to go to.
        tap(cellCentre(0, 0));
        ASSERT_TRUE(runUntil([&] { return store()->hasKey("bestStage"); }, 10));
        EXPECT_EQ(store()->getIntegerForKey("bestStage"), std::min(c.stage + 1, play::kMaxStage));
        EXPECT_EQ(board->getCurrentScore(), INT_MAX);
        EXPECT_LE(board->getCurrentStage(), play::kMaxStage);
    }
}

// A save the disk refuses (here a file-size limit, which fails writes like a full disk) keeps the
// last good save whole, and the player is told once in the run, over the screen, in their language.
TEST_F(ChessBoardTest, UnsavableProgressKeepsTheLastSaveAndIsNoticedOnce) {
    savenotice::install();
    DataController::getInstance()->setTouchMode(false);
    ChessBoard* board = startPlay(ChessBoard::kNewGame);
    ASSERT_TRUE(waitUntilUnlocked());
    const std::string savedBoard = store()->getStringForKey("chessdata");
    ASSERT_FALSE(savedBoard.empty());

    ::signal(SIGXFSZ, SIG_IGN);
    struct rlimit before {};
    ::getrlimit(RLIMIT_FSIZE, &before);
    struct rlimit tight = before;
    tight.rlim_cur = 1;
    auto moveWhileFull = [&] {
        ::setrlimit(RLIMIT_FSIZE, &tight);
        const auto group = Model::read().largest();
        tap(cellCentre(group[0].first, group[0].second));
        const bool settled =
            runUntil([&] { return !board->isBoardTouchEnabled(); }, 1) && waitUntilUnlocked();
        ::setrlimit(RLIMIT_FSIZE, &before);
        return settled;
    };
    ASSERT_TRUE(moveWhileFull());
    step();
    Node* notice = Director::getInstance()->getRunningScene()->getChildByTag(savenotice::kTag);
    ASSERT_NE(notice, nullptr);
    std::vector<std::string> texts;
    for (Node* child : notice->getChildren())
        if (auto* label = dynamic_cast<Label*>(child)) texts.push_back(label->getString());
    EXPECT_EQ(texts, std::vector<std::string>{GameBase::getCString("savefail")});
    EXPECT_EQ(store()->getStringForKey("chessdata"), savedBoard);
    EXPECT_EQ(store()->getIntegerForKey("Score"), 0);

    step(framesFor(savenotice::kShowFor + 0.1));
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildByTag(savenotice::kTag), nullptr);
    ASSERT_TRUE(moveWhileFull());
    step();
    EXPECT_EQ(Director::getInstance()->getRunningScene()->getChildByTag(savenotice::kTag), nullptr)
        << "once a run";
    // Room again: the next settled turn is saved.
    const auto group = Model::read().largest();
    tap(cellCentre(group[0].first, group[0].second));
    ASSERT_TRUE(runUntil([&] { return !board->isBoardTouchEnabled(); }, 1) && waitUntilUnlocked());
    EXPECT_EQ(store()->getIntegerForKey("Score"), board->getCurrentScore());
}

}  // namespace
