#include <gtest/gtest.h>

#include <optional>
#include <utility>

#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/support/ScreenTest.h"
#include "platform/HostLinks.h"
#include "platform/tools.h"
#include "play/ChessBoard.h"
#include "screens/GameExchange.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"
#include "screens/GameMenuN.h"
#include "screens/ScreenHooks.h"

namespace {

using engine::KeyCode;
using screens::testing::ScreenTest;

class GameMenuTest : public ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        GameLogo::initData();
    }
    void TearDown() override {
        engine::Clock::setFixed(std::nullopt);
        ScreenTest::TearDown();
    }

    GameMenu* showMenu() {
        runScene(GameMenu::scene());
        return GameMenu::getInstance();
    }
    engine::Node* buttonMenu() { return GameMenu::getInstance()->getChildByTag(GameMenu::kButtonMenuTag); }
    engine::Node* promptMenu(GameMenuN* prompt) { return childOfType<engine::Menu>(prompt); }
};

// The back key is handled twice per release (keypad switch, then the key listener): a back release
// asks for the exit frame once and leaves the menu armed, a backspace release asks twice.
TEST_F(GameMenuTest, BackKeyAsksTheHostForItsExitFrame) {
    GameMenu* menu = showMenu();
    ASSERT_TRUE(menu->isBackArmed());

    releaseKey(KeyCode::Back);
    EXPECT_EQ(logCount("goEndGame is go"), 1u);
    EXPECT_EQ(logCount("back back back1111"), 1u);
    EXPECT_EQ(logCount("back back back3333"), 1u);
    EXPECT_TRUE(menu->isBackArmed());

    clearLog();
    releaseKey(KeyCode::Backspace);
    EXPECT_EQ(logCount("goEndGame is go"), 2u);
    EXPECT_TRUE(menu->isBackArmed());

    clearLog();
    releaseKey(KeyCode::Enter);
    EXPECT_EQ(logCount("goEndGame is go"), 0u);

    // Disarmed, the first key of either path only arms it again.
    menu->setBackArmed(false);
    clearLog();
    releaseKey(KeyCode::Enter);
    EXPECT_EQ(logCount("back back back3333"), 1u);
    EXPECT_EQ(logCount("goEndGame is go"), 0u);
    EXPECT_TRUE(menu->isBackArmed());

    // The host's report that its exit frame closed arms the menu through the link.
    menu->setBackArmed(false);
    ASSERT_TRUE(static_cast<bool>(HostLinks::get().armBackKey));
    HostLinks::get().armBackKey();
    EXPECT_TRUE(menu->isBackArmed());
}

// The world-rank line waits for a rank: a new player is not told they beat 0.0 % of players.
TEST_F(GameMenuTest, WorldRankShowsOnceThereIsOne) {
    for (double rank : {0.0, 0.025}) {
        engine::UserDefault::getInstance()->setDoubleForKey(keys::kRankPercent, rank);
        showMenu();
        engine::Node* line = nullptr;
        for (engine::Node* item : buttonMenu()->getChildren()) {
            if (allLabelTexts(item).find("2.5") != std::string::npos ||
                allLabelTexts(item).find("0.0") != std::string::npos)
                line = item;
        }
        ASSERT_NE(line, nullptr) << rank;
        EXPECT_EQ(line->isVisible(), rank > 0) << rank;
    }
}

TEST_F(GameMenuTest, NewGameWithoutASavedGameStartsPlayAfterAFade) {
    showMenu();
    engine::MenuItem* start = itemWithText(buttonMenu(), "newgame");
    ASSERT_NE(start, nullptr);
    tapNode(start);
    EXPECT_FALSE(static_cast<engine::Menu*>(buttonMenu())->isEnabled());
    ChessBoard* board = waitForScreen<ChessBoard>(1.0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getCurrentStage(), 1);
    EXPECT_EQ(engine::UserDefault::getInstance()->getIntegerForKey(keys::kTotalPlayNum, 0), 1);
}

// With a saved game both buttons ask first; the prompt names the saved stage and the right button
// depends on which button opened it.
TEST_F(GameMenuTest, ContinuePromptFromNewGameAndFromStageSelect) {
    auto* store = engine::UserDefault::getInstance();
    store->setIntegerForKey(keys::kGuan, 4);
    store->setIntegerForKey(keys::kBestStage, 6);
    DataController::getInstance()->setContiEnable(true);
    std::optional<int> stageSelectOpenedWith;
    ScreenHooks::get().openStageSelect = [&](engine::Node* parent, int z, int best) {
        EXPECT_EQ(parent, GameMenu::getInstance());
        EXPECT_EQ(z, 100);
        stageSelectOpenedWith = best;
    };
    GameMenu* menu = showMenu();

    tapNode(itemWithText(buttonMenu(), "leaderboard"));
    GameMenuN* prompt = childOfType<GameMenuN>(menu);
    ASSERT_NE(prompt, nullptr);
    EXPECT_EQ(prompt->getLocalZOrder(), GameMenu::kPromptZ);
    EXPECT_TRUE(g_bIsSelect);
    EXPECT_NE(allLabelTexts(prompt).find("stage 4"), std::string::npos) << allLabelTexts(prompt);
    ASSERT_NE(itemWithText(promptMenu(prompt), "ContiGame"), nullptr);
    engine::MenuItem* select = itemWithText(promptMenu(prompt), "SelectGame");
    ASSERT_NE(select, nullptr);

    // Touches outside the buttons are claimed: the menu beneath does not react.
    tap({20, 20});
    EXPECT_EQ(childOfType<GameMenuN>(menu), prompt);

    tapNode(select);
    EXPECT_EQ(childOfType<GameMenuN>(menu), nullptr) << "the prompt goes, the menu stays";
    EXPECT_EQ(stageSelectOpenedWith, 6);
    EXPECT_FALSE(g_bIsSelect);
    EXPECT_EQ(store->getIntegerForKey(keys::kGuan, 0), 4) << "the saved game is kept";

    // The mark is cleared, so the prompt from new game starts a new game.
    tapNode(itemWithText(buttonMenu(), "newgame"));
    prompt = childOfType<GameMenuN>(menu);
    ASSERT_NE(prompt, nullptr);
    engine::MenuItem* restart = itemWithText(promptMenu(prompt), "ResGame");
    ASSERT_NE(restart, nullptr);
    tapNode(restart);
    ChessBoard* board = waitForScreen<ChessBoard>(1.0);
    ASSERT_NE(board, nullptr);
    EXPECT_EQ(board->getCurrentStage(), 1);
}

// The daily dialog opens when more than a day has passed since the last claim; the streak continues
// within two days and starts over after that.
TEST_F(GameMenuTest, DailyCheck) {
    struct Case {
        const char* name;
        std::optional<double> sinceClaim;  // absent: never claimed
        int numOfTimes;
        std::optional<int> day;  // absent: no dialog
    };
    const Case cases[] = {
        {"never claimed", std::nullopt, 1, 1},
        {"30 hours, streak at 7", 30 * 3600.0, 7, 7},
        {"30 hours, streak at 3", 30 * 3600.0, 3, 4},
        {"exactly two days", 172800.0, 3, 3},
        {"three days", 3 * 86400.0, 5, 1},
        {"20 hours", 20 * 3600.0, 3, std::nullopt},
        {"exactly one day", 86400.0, 3, std::nullopt},
    };
    const int64_t now = 1'700'000'000;
    engine::Clock::setFixed(now, 9);
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto* store = engine::UserDefault::getInstance();
        store->setIntegerForKey(keys::kNumOfTimes, c.numOfTimes);
        if (c.sinceClaim) {
            store->setDoubleForKey(keys::kDateTime, static_cast<double>(now) - *c.sinceClaim);
        } else {
            store->deleteValueForKey(keys::kDateTime);
        }
        std::optional<int> opened;
        double dayStart = 0;
        ScreenHooks::get().openDaily = [&](engine::Node*, int z, double start, int day) {
            EXPECT_EQ(z, GameMenu::kDailyZ);
            opened = day;
            dayStart = start;
        };
        showMenu();
        EXPECT_EQ(opened, c.day);
        if (opened) {
            EXPECT_EQ(dayStart, static_cast<double>(now - 9 * 3600));
        }
    }
}

TEST_F(GameMenuTest, StatusRefreshFollowsTheCommunitySwitchAndTheBalance) {
    auto* store = engine::UserDefault::getInstance();
    store->setBoolForKey(keys::kKtIsEnabled, true);
    store->setBoolForKey(keys::kKtNews, true);
    GameMenu* menu = showMenu();
    engine::Node* community = buttonMenu()->getChildByTag(GameMenu::kCommunityTag);
    engine::Node* badge = menu->getChildByTag(GameMenu::kNewsBadgeTag);
    ASSERT_TRUE(community && badge);
    EXPECT_TRUE(community->isVisible());
    EXPECT_TRUE(badge->isVisible());

    store->setBoolForKey(keys::kKtIsEnabled, false);
    DataController::getInstance()->setCoinsNum(33);
    advance(0.25);
    EXPECT_FALSE(community->isVisible());
    EXPECT_TRUE(badge->isVisible()) << "the badge keeps its last state";
    EXPECT_EQ(dynamic_cast<engine::Label*>(menu->getChildByTag(GameMenu::kCoinLabelTag))->getString(), "33");
}

// The gift-pack entry exists (hidden) only until the pack is bought; removeBut() tidies it and an open
// gift-pack dialog away, and finds nothing once it is gone.
TEST_F(GameMenuTest, GiftPackEntryOnlyUntilBought) {
    GameMenu* menu = showMenu();
    engine::Node* gift = buttonMenu()->getChildByTag(GameMenu::kGiftPackEntryTag);
    ASSERT_NE(gift, nullptr);
    EXPECT_FALSE(gift->isVisible());
    menu->addChild(engine::Node::create(), GameMenu::kGiftPackZ, GameMenu::kGiftPackDialogTag);
    menu->removeBut();
    EXPECT_EQ(buttonMenu()->getChildByTag(GameMenu::kGiftPackEntryTag), nullptr);
    EXPECT_EQ(menu->getChildByTag(GameMenu::kGiftPackDialogTag), nullptr);

    engine::UserDefault::getInstance()->setBoolForKey(keys::kIsBuy, true);
    menu = showMenu();
    EXPECT_EQ(buttonMenu()->getChildByTag(GameMenu::kGiftPackEntryTag), nullptr);
    menu->removeBut();
}

// Runs as built: the default build must hide the exchange entry, a build with
// -DTILEFALL_REVIEW_VERSION=OFF must offer it and open the exchange dialog from it.
TEST_F(GameMenuTest, ExchangeEntryFollowsTheBuiltReviewSwitch) {
    GameMenu* menu = showMenu();
    const engine::Vec2 spot = APCCPointMake(0.48f, 0.11f);
    engine::MenuItem* exchange = nullptr;
    for (engine::Node* child : buttonMenu()->getChildren()) {
        auto* item = dynamic_cast<engine::MenuItem*>(child);
        if (item && item->getPosition() == spot && item->getAnchorPoint() == engine::Vec2(0.5f, 0)) exchange = item;
    }
    if (tools::IsNotAppReview()) {
        ASSERT_NE(exchange, nullptr);
        EXPECT_TRUE(exchange->isVisible());
        exchange->activate();
        int opened = 0;
        for (engine::Node* child : menu->getChildren())
            if (dynamic_cast<GameExchange*>(child) && child->getLocalZOrder() == GameMenu::kExchangeZ) ++opened;
        EXPECT_EQ(opened, 1);
    } else {
        EXPECT_EQ(exchange, nullptr);
    }
}

}  // namespace
