/*
 * Checks the weekly exchange code dialog on a fixed clock, from the week arithmetic up to the
 * coins paid. The tests open the dialog in a bare scene, type a code, redeem it and read the
 * confirm box that appears beside the dialog. The balance comes from DataController and the last
 * redeemed id from UserDefault, where the id is the week number plus one. The final test lays the
 * follow dialog over the exchange and reads log lines to see which of the two takes a touch.
 */
#include <gtest/gtest.h>

#include <optional>
#include <string>

#include "APLib/GameBase.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/base/Clock.h"
#include "engine/label/Label.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Button.h"
#include "engine/ui/TextField.h"
#include "game/support/ScreenTest.h"
#include "screens/GameAttent.h"
#include "screens/GameExchange.h"
#include "screens/GameMenu.h"
#include "screens/ToolsTip.h"

using namespace engine;

namespace {

// One hour into week w, so a test stays clear of the week boundary.
constexpr int64_t kWeekOf(int w) { return GameExchange::kFirstWeek + w * GameExchange::kWeek + 3600; }

TEST(ExchangeWeek, CountsWholeWeeksFromTheFirstAndNothingBeforeIt) {
    const int64_t first = GameExchange::kFirstWeek, week = GameExchange::kWeek;
    struct Case {
        int64_t time;
        int week;
    };
    // The cases sit on both sides of a boundary: first + week - 1 is still week 0, first + week is
    // week 1. Times before the first week give 0, not a negative number.
    for (Case c : {Case{0, 0}, Case{first - 1, 0}, Case{first, 0}, Case{first + week - 1, 0},
                   Case{first + week, 1}, Case{first + 5 * week + 10, 5}}) {
        EXPECT_EQ(GameExchange::weekNumber(c.time), c.week) << c.time;
    }
}

class GameExchangeTest : public screens::testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        parent_ = runScene();
    }
    void TearDown() override {
        // The fixed time is set through a static call, so it would carry over into later tests if
        // it were not lifted here.
        Clock::setFixed(std::nullopt);
        ScreenTest::TearDown();
    }
    GameExchange* open() {
        if (GameExchange* dialog = GameExchange::create()) parent_->addChild(dialog, GameMenu::kExchangeZ);
        GameExchange* exchange = childOfType<GameExchange>(parent_);
        EXPECT_NE(exchange, nullptr);
        return exchange;
    }
    // Types `code` into the field and redeems it at `time`; answers the confirm box's text.
    std::string redeem(GameExchange* exchange, const std::string& code, int64_t time) {
        Clock::setFixed(time);
        // Attempts in a test share one dialog, so text left from the previous attempt has to go
        // first. An empty code then skips the typing and redeems a blank field.
        exchange->getField()->setString("");
        if (!code.empty()) {
            tapNode(exchange->getField());
            typeText(code);
        }
        tapNode(exchange->getRedeemButton());
        ToolsTip* tip = nullptr;
        for (Node* child : parent_->getChildren())
            if (auto* t = dynamic_cast<ToolsTip*>(child)) tip = t;
        // A missing box is answered as text, so the caller's comparison fails with a readable
        // value.
        if (!tip) return "<no box>";
        EXPECT_EQ(tip->getLocalZOrder(), GameExchange::kOverlayZ);
        std::string text = tip->getMessage()->getString();
        advance(0.5);
        tapNode(tip->getButton());
        advance(0.5);
        return text;
    }
    int coins() const { return DataController::getInstance()->getCoinsNum(); }
    int redeemedId() const { return UserDefault::getInstance()->getIntegerForKey(keys::kExchangeNum, 0); }

    Scene* parent_ = nullptr;
};

TEST_F(GameExchangeTest, TheWeeksCodeRedeemsOnceForItsCoins) {
    GameExchange* exchange = open();
    ASSERT_NE(exchange, nullptr);
    const int start = coins();
    EXPECT_EQ(redeem(exchange, "9WMACRX8", kWeekOf(1)), "领取到本周奖励10金币");
    EXPECT_EQ(coins(), start + 10);
    // Week 1 is stored as id 2. An id of 0 means nothing redeemed yet, which is why week 0 has to
    // store 1.
    EXPECT_EQ(redeemedId(), 2);
    EXPECT_TRUE(logged("_GetHander Action "));
    EXPECT_TRUE(logged("get props is 10"));
    EXPECT_TRUE(logged("_NoHander Action "));
    EXPECT_EQ(childOfType<GameExchange>(parent_), exchange) << "the dialog stays open";

    // It is still week 1, so the stored id 2 blocks a second payout.
    EXPECT_EQ(redeem(exchange, "9WMACRX8", kWeekOf(1) + 100), GameBase::getCString("ExchangeHit2"));
    EXPECT_EQ(coins(), start + 10);
}

TEST_F(GameExchangeTest, WrongEmptyOrOtherWeeksCodesAreRefused) {
    GameExchange* exchange = open();
    ASSERT_NE(exchange, nullptr);
    const int start = coins();
    const std::string wrong = GameBase::getCString("ExchangeHit");
    // Near misses of week 1's code: blank, lower case, one character short and a trailing space,
    // then week 0's code. Matching is exact, without trimming or case folding.
    for (const char* code : {"", "9wmacrx8", "9WMACRX", "9WMACRX8 ", "D3H25RBY"}) {
        EXPECT_EQ(redeem(exchange, code, kWeekOf(1)), wrong) << '"' << code << '"';
    }
    EXPECT_EQ(coins(), start);
    EXPECT_FALSE(UserDefault::getInstance()->hasKey(keys::kExchangeNum));
}

TEST_F(GameExchangeTest, AClockBeforeTheFirstWeekUsesWeekZeroAndTurningItBackRedeemsNothingOlder) {
    GameExchange* exchange = open();
    ASSERT_NE(exchange, nullptr);
    const int start = coins();
    EXPECT_EQ(redeem(exchange, "D3H25RBY", 1'000'000'000), "领取到本周奖励10金币");
    EXPECT_EQ(redeemedId(), 1);
    EXPECT_EQ(redeem(exchange, "GSVBATJ7", kWeekOf(5)), "领取到本周奖励10金币");
    // Week 4 would be id 5, below the stored 6, so it counts as already redeemed although its code
    // was never used.
    EXPECT_EQ(redeemedId(), 6);
    // Week 4's own code, a week after week 5's was redeemed.
    EXPECT_EQ(redeem(exchange, "EDF77GMY", kWeekOf(4)), GameBase::getCString("ExchangeHit2"));
    EXPECT_EQ(redeemedId(), 6);
    EXPECT_EQ(coins(), start + 20);
}

TEST_F(GameExchangeTest, FollowDialogSlidesInOverTheExchangeAndClosesByEitherButton) {
    GameExchange* exchange = open();
    ASSERT_NE(exchange, nullptr);
    for (bool copy : {true, false}) {
        SCOPED_TRACE(copy);
        clearLog();
        tapNode(exchange->getFollowButton());
        GameAttent* attent = childOfType<GameAttent>(parent_);
        ASSERT_NE(attent, nullptr);
        EXPECT_EQ(attent->getLocalZOrder(), GameExchange::kOverlayZ);
        EXPECT_LT(attent->getContainer()->getPosition().x, -400) << "starts one screen to the left";
        advance(0.45);
        EXPECT_EQ(attent->getContainer()->getPosition(), Vec2(0, 0));
        tap({20, 20});
        EXPECT_EQ(logCount("GameInvite touch layer "), 1u);
        EXPECT_EQ(logCount("GameExchange touch layer "), 0u);

        tapNode(copy ? attent->getCopyButton() : attent->getCloseButton());
        EXPECT_EQ(childOfType<GameAttent>(parent_), nullptr);
        EXPECT_EQ(logCount("_AttentHander Action "), copy ? 2u : 1u);
    }
    // The log still holds the second pass, where this count was checked to be 0, so the one entry
    // comes from this tap: touches reach the exchange again.
    tap({20, 20});
    EXPECT_EQ(logCount("GameExchange touch layer "), 1u);
    tapNode(exchange->getCloseButton());
    EXPECT_EQ(childOfType<GameExchange>(parent_), nullptr);
}

}  // namespace
