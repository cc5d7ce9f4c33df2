/*
 * Drives the coin shop from opening to the credited purchase, with a host that records orders in
 * place of a real billing service. A tap on a row puts the product number in g_index and sends an
 * order code to the host; coins arrive later, when the host reports success and the game credits
 * what g_index names. The review flag changes the offer: under review there is no first-purchase
 * bonus and no video entry. Both g_index and the flag are globals, so the fixture resets or
 * restores them around each test.
 */
#include <gtest/gtest.h>

#include <memory>
#include <string>
#include <vector>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "GameHooks.h"
#include "desktop/DesktopHost.h"
#include "engine/audio/AudioEngine.h"
#include "engine/base/Clock.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItem.h"
#include "game/support/ScreenTest.h"
#include "platform/HostChannel.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"
#include "play/PlayHooks.h"
#include "screens/GameLogo.h"
#include "screens/GameRecharge.h"
#include "screens/GameShopBoy.h"

using namespace engine;

namespace {

// The desktop host, also keeping the purchases the game asked it for.
class PurchaseHost : public DesktopHost {
  public:
    PurchaseHost() : DesktopHost("en") {}
    // The first argument of a billing call is the order code. It is noted before the call goes on
    // to the desktop host, so the host's normal behaviour stays in place. A first argument that is
    // not a string would make std::get throw.
    bool callStaticVoid(const std::string& classPath, const std::string& method, const std::string& signature,
                        const std::vector<HostArg>& args) override {
        if (method == "userBillingJD" && !args.empty()) orders.push_back(std::get<std::string>(args[0]));
        return DesktopHost::callStaticVoid(classPath, method, signature, args);
    }
    std::vector<std::string> orders;
};

class GameShopTest : public screens::testing::ScreenTest {
  protected:
    void SetUp() override {
        ScreenTest::SetUp();
        hooks::installMenuDialogs();
        GameLogo::initData();
        // The host must be installed before a row is tapped, or the order would go to another one
        // and not be recorded. The fixture keeps its own pointer to read the orders.
        host_ = std::make_shared<PurchaseHost>();
        HostChannel::install(host_);
        UserDefault::getInstance()->setBoolForKey(keys::kSoundSwitch, true);
        g_index = 0;
        // Taken before a test changes the flag, so that TearDown can put it back for the tests
        // that follow.
        savedReview_ = tools::s_isReviewVersion;
        runScene();
    }
    void TearDown() override {
        tools::s_isReviewVersion = savedReview_;
        g_index = 0;
        ScreenTest::TearDown();
    }
    GameShopBoy* openShop() {
        // Opens through the hook the play scene uses, then lets the slide finish, so that taps by
        // node position hit rows at rest.
        PlayHooks::get().openShop();
        advance(0.35);
        return GameShopBoy::shareShop();
    }
    // Rows carry the product number as their tag, and a badge has that number plus a fixed offset.
    // A missing badge gives null, but a missing row would make badge() dereference null.
    Node* row(int product) { return GameShopBoy::shareShop()->getMenu()->getChildByTag(product); }
    Node* badge(int product) { return row(product)->getChildByTag(product + GameShopBoy::kBadgeTagOffset); }
    // The host reports the purchase it was asked for as completed.
    void confirm() { toolsAN::OrderSuccess("any"); }
    int coins() const { return DataController::getInstance()->getCoinsNum(); }

    std::shared_ptr<PurchaseHost> host_;
    bool savedReview_ = true;
};

// Right after opening the shop is still at its starting offset of -400 and has moved to 0 after
// 0.35 s. While one is open, show() adds no second one.
TEST_F(GameShopTest, SlidesUpOnTheRunningSceneOnceAndClosesAtOnce) {
    PlayHooks::get().openShop();
    GameShopBoy* shop = GameShopBoy::shareShop();
    ASSERT_NE(shop, nullptr);
    EXPECT_EQ(shop->getParent(), director()->getRunningScene());
    EXPECT_EQ(shop->getPosition(), Vec2(0, -400));
    GameShopBoy::show();
    EXPECT_EQ(director()->getRunningScene()->getChildren().size(), 1u) << "one shop at a time";
    advance(0.35);
    EXPECT_EQ(shop->getPosition(), Vec2(0, 0));

    tapNode(shop->getMenu()->getChildren().front());  // the close button
    EXPECT_EQ(GameShopBoy::shareShop(), nullptr);
    EXPECT_TRUE(director()->getRunningScene()->getChildren().empty());
    // Closing with no shop open must be harmless and leaves just a log line.
    GameShopBoy::close();
    EXPECT_TRUE(logged("Error::GameShop有重复关闭的的情况"));
}

TEST_F(GameShopTest, UnderReviewEveryPurchaseCreditsItsAmountOnlyWhenConfirmed) {
    tools::s_isReviewVersion = true;
    ASSERT_NE(openShop(), nullptr);
    // The badges announce the first-purchase bonus, which does not apply under review, so no
    // product may show one.
    for (int product = 1; product <= 3; ++product) EXPECT_EQ(badge(product), nullptr);
    EXPECT_EQ(GameShopBoy::shareShop()->getMenu()->getChildByTag(GameShopBoy::kVideoTag), nullptr);

    const int start = coins();
    tapNode(row(1));
    EXPECT_EQ(g_index, 1);
    EXPECT_EQ(host_->orders, std::vector<std::string>{"001"});
    EXPECT_EQ(coins(), start) << "the tap itself credits nothing";
    confirm();
    // The second confirmation credits nothing: one tap on this product pays out once, 24 coins,
    // even if success is reported twice.
    confirm();
    EXPECT_EQ(coins(), start + 24);
    EXPECT_EQ(UserDefault::getInstance()->getIntegerForKey(keys::kCoinsNum, 0), start + 24);
    EXPECT_TRUE(logged("buySu is go,g_index is 1"));
    EXPECT_EQ(AudioEngine::getInstance()->playedEffects().back(), "music/gold.mp3");

    struct Case {
        int product;
        const char* code;
        int coins;
    };
    // Under review the first purchase of a product pays the plain amount, so 40 and 88 here, not
    // double.
    for (Case c : {Case{2, "002", 40}, Case{3, "003", 88}}) {
        const int before = coins();
        tapNode(row(c.product));
        EXPECT_EQ(host_->orders.back(), c.code);
        confirm();
        EXPECT_EQ(coins(), before + c.coins);
    }
}

// The bonus belongs to each product separately. Product 2 pays 2 * 40 = 80 the first time and 40
// after that, 120 in total, while product 1 keeps its badge.
TEST_F(GameShopTest, WithoutReviewTheFirstPurchaseOfAProductIsDoubled) {
    tools::s_isReviewVersion = false;
    ASSERT_NE(openShop(), nullptr);
    EXPECT_NE(GameShopBoy::shareShop()->getMenu()->getChildByTag(GameShopBoy::kVideoTag), nullptr);
    ASSERT_NE(badge(2), nullptr);
    // The amount label sits further left to make room for the badge, and moves from 0.42 to 0.46
    // of the row width once the badge is gone.
    Node* amount = row(2)->getChildByTag(2 + GameShopBoy::kAmountTagOffset);
    const float width = row(2)->getContentSize().width;
    EXPECT_FLOAT_EQ(amount->getPosition().x, 0.42f * width);

    const int start = coins();
    tapNode(row(2));
    confirm();
    EXPECT_EQ(coins(), start + 80);
    EXPECT_EQ(badge(2), nullptr);
    EXPECT_FLOAT_EQ(amount->getPosition().x, 0.46f * width);
    EXPECT_NE(badge(1), nullptr) << "other products keep their bonus";
    // The used bonus is stored under a key that ends in the product number, so it stays used in
    // later shops.
    EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey("storebuy2", false));
    tapNode(row(2));
    confirm();
    EXPECT_EQ(coins(), start + 120);

    // Confirmed after the shop closed: still credited, and the next shop shows the bonus used.
    tapNode(row(3));
    // The credit hangs on the pending product, not on the open shop. Product 3 still gets its
    // first-purchase bonus, 2 * 88 = 176.
    GameShopBoy::close();
    confirm();
    EXPECT_EQ(coins(), start + 120 + 176);
    ASSERT_NE(openShop(), nullptr);
    EXPECT_EQ(badge(3), nullptr);
    EXPECT_NE(badge(1), nullptr);
}

// The gift pack pays 40 coins in both modes and marks itself as bought; the modes differ in
// whether the dialog and the entry vanish on confirmation.
TEST_F(GameShopTest, GiftPackFromTheShop) {
    for (bool review : {true, false}) {
        SCOPED_TRACE(review);
        tools::s_isReviewVersion = review;
        // The first round leaves this flag set, and a shop opened with it set has no gift entry,
        // so it must be cleared before each opening.
        UserDefault::getInstance()->setBoolForKey(keys::kIsBuy, false);
        GameShopBoy* shop = openShop();
        ASSERT_NE(shop, nullptr);
        Node* entry = shop->getMenu()->getChildByTag(GameShopBoy::kGiftEntryTag);
        ASSERT_NE(entry, nullptr);
        tapNode(entry);
        GameRecharge* gift = GameRecharge::getInstance();
        ASSERT_NE(gift, nullptr);
        EXPECT_EQ(gift->getParent(), shop);
        EXPECT_EQ(gift->getTag(), GameShopBoy::kGiftDialogTag);
        EXPECT_EQ(gift->getLocalZOrder(), GameShopBoy::kGiftDialogZ);

        const int start = coins();
        // The host lives through both rounds, so the order of the first would otherwise still be
        // in the list.
        host_->orders.clear();
        tapNode(gift->getBuyButton());
        EXPECT_EQ(g_index, GameShopBoy::kGiftPack);
        EXPECT_EQ(host_->orders, std::vector<std::string>{"005"});
        confirm();
        EXPECT_EQ(coins(), start + 40);
        EXPECT_TRUE(UserDefault::getInstance()->getBoolForKey(keys::kIsBuy, false));
        if (review) {
            // The dialog and the entry stay until the player closes them; a second confirmed purchase
            // credits again.
            EXPECT_EQ(GameRecharge::getInstance(), gift);
            EXPECT_NE(shop->getMenu()->getChildByTag(GameShopBoy::kGiftEntryTag), nullptr);
            confirm();
            EXPECT_EQ(coins(), start + 80);
            tapNode(gift->getCloseButton());
            EXPECT_EQ(GameRecharge::getInstance(), nullptr);
        } else {
            EXPECT_EQ(GameRecharge::getInstance(), nullptr);
            EXPECT_EQ(shop->getMenu()->getChildByTag(GameShopBoy::kGiftEntryTag), nullptr);
        }
        GameShopBoy::close();
        shop = openShop();
        // Once bought, the entry is missing from a newly opened shop in either mode, even where
        // the old shop still showed it.
        EXPECT_EQ(shop->getMenu()->getChildByTag(GameShopBoy::kGiftEntryTag), nullptr);
        GameShopBoy::close();
    }
}

// With g_index at 0 no product is pending, so the balance must not change. The whole effect list
// is compared, which also rules out a second sound.
TEST_F(GameShopTest, ASuccessWithNothingPendingOnlyPlaysTheSound) {
    const int start = coins();
    confirm();
    EXPECT_EQ(coins(), start);
    EXPECT_TRUE(logged("buySu is go,g_index is 0"));
    EXPECT_EQ(AudioEngine::getInstance()->playedEffects(), std::vector<std::string>{"music/gold.mp3"});
}

}  // namespace
