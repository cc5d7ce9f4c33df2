#include <gtest/gtest.h>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/label/Label.h"
#include "engine/storage/UserDefault.h"
#include "game/support/ScreenTest.h"
#include "screens/GameLogo.h"
#include "screens/GameMenu.h"

namespace {

using screens::testing::ScreenTest;

class GameLogoTest : public ScreenTest {};

// On a first start the store is filled before the loading screen shows anything, and the menu, which
// reads it, comes 0.2 s later without a transition.
TEST_F(GameLogoTest, FirstStartWritesTheFirstRunValuesBeforeTheMenu) {
    auto* store = engine::UserDefault::getInstance();
    ASSERT_FALSE(store->hasKey(keys::kExsit));

    runScene(GameLogo::createScene());
    EXPECT_TRUE(store->getBoolForKey(keys::kExsit, false));
    EXPECT_EQ(store->getIntegerForKey(keys::kCoinsNum, 0), 20);
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 20);
    EXPECT_TRUE(store->getBoolForKey(keys::kSoundSwitch, false));
    EXPECT_NE(allLabelTexts(GameLogo::getInstance()).find("Loading ..."), std::string::npos);

    advance(0.1);
    EXPECT_EQ(currentScreen<GameMenu>(), nullptr) << "too early for the menu";
    EXPECT_NE(currentScreen<GameLogo>(), nullptr);

    advance(0.15);
    GameMenu* menu = currentScreen<GameMenu>();
    ASSERT_NE(menu, nullptr) << "the menu replaces the loading screen at 0.2 s";
    EXPECT_EQ(GameLogo::getInstance(), nullptr) << "the loading screen is gone for the rest of the run";
    auto* coins = dynamic_cast<engine::Label*>(menu->getChildByTag(GameMenu::kCoinLabelTag));
    ASSERT_NE(coins, nullptr);
    EXPECT_EQ(coins->getString(), "20");
}

// A later start keeps what the player has.
TEST_F(GameLogoTest, LaterStartsKeepTheStoredValues) {
    runScene(GameLogo::createScene());
    DataController::getInstance()->setCoinsNum(7);
    restartProcess();
    runScene(GameLogo::createScene());
    EXPECT_EQ(DataController::getInstance()->getCoinsNum(), 7);
}

}  // namespace
