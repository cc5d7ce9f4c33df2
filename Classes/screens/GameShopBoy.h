#pragma once
// The coin shop: three coin products bought through the host, the entry to the one-time gift pack
// while it is unbought, and (review switch off) first-purchase bonuses and a free-coins video button.
// At most one shop is open at a time, reached through shareShop(). Coins are credited only by buySu,
// which the host's purchase report runs, never by the tap itself, so it works with the shop closed.
// It is a modal dialog: while open, nothing beneath it takes touches.

#include <string>

#include "APLib/LiveInstance.h"
#include "screens/ModalDialog.h"

namespace engine {
class Menu;
class Ref;
}  // namespace engine

// The product whose purchase was requested last: 1 to 3 the coin products, 7 the gift pack, 0 none yet.
extern int g_index;

class GameShopBoy : public ModalDialog, public LiveInstance<GameShopBoy> {
  public:
    static constexpr int kMenuTag = 101;
    static constexpr int kGiftEntryTag = 101;
    static constexpr int kGiftDialogTag = 102;
    static constexpr int kGiftDialogZ = 50;
    static constexpr int kVideoTag = 20;
    // On a row: the amount text is product + 10, the first-purchase badge product + 30.
    static constexpr int kAmountTagOffset = 10;
    static constexpr int kBadgeTagOffset = 30;
    static constexpr int kGiftPack = 7;
    static constexpr float kSlide = 0.3f;
    static constexpr float kSlideDistance = 400;

    // Coins, host product code and analytics price of a product; 0 / "" for an unknown one.
    static int coinsFor(int product);
    static std::string codeFor(int product);
    static int priceFor(int product);

    // Opens the shop on the running scene with its slide-in; nothing when one is already open.
    static void show();
    static GameShopBoy* shareShop();
    // Closes the open shop as its close button does; logs when none is open.
    static void close();
    // Credits the pending product; run once for each purchase the host confirms.
    static void buySu();

    bool init() override;
    ~GameShopBoy() override;

    engine::Menu* getMenu() const { return menu_; }
    // Drops the gift-pack entry and the gift-pack dialog opened from the shop.
    void removeBut();

    void _shopButton(engine::Ref* sender);
    void _chaozhi(engine::Ref* sender);
    void _VideoButton(engine::Ref* sender);
    void _closeHander(engine::Ref* sender);

  private:
    static GameShopBoy* create();
    void addProductRow(int product, float y);
    // The first-purchase bonus is used up for the row: badge gone, amount text moved to its place.
    void markFirstPurchaseUsed(int product);

    engine::Menu* menu_ = nullptr;
};
