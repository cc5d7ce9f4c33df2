/*
 * Shows the coin shop and credits what is bought in it. A tap on a product row, or on the buy
 * button of the gift dialog, records the product in g_index and sends its code to the host; buySu
 * later reads g_index, looks the product up in kProducts and adds the coins. UserDefault remembers
 * which first-purchase bonuses and whether the gift pack have been used, and this decides both
 * what init draws and what buySu credits. show() registers the shop as the current one, which is
 * how close() and buySu find it, and _closeHander releases it again.
 */
#include "screens/GameShopBoy.h"

#include <cstdio>

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/actions/Move.h"
#include "engine/base/Log.h"
#include "engine/base/Ref.h"
#include "engine/base/Saturate.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/sprite/Sprite.h"
#include "engine/storage/UserDefault.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"
#include "screens/GameFail.h"
#include "screens/GameMenu.h"
#include "screens/GameRecharge.h"

using engine::Director;
using engine::Label;
using engine::Size;
using engine::Sprite;
using engine::UserDefault;
using engine::Vec2;

// The product of the latest order, kept outside the shop because the gift dialog sets it too. It
// holds one order at a time; 0 matches no product, so buySu credits nothing before an order is
// placed.
int g_index = 0;

namespace {

constexpr const char* kRowFont = "font/Marker Felt";
// Heights of rows 1 to 3 relative to the centre line, 105.6 apart, indexed by product number minus
// one.
constexpr float kRowY[3] = {192.0f, 86.4f, -19.2f};

// One purchasable pack. The number doubles as the row's tag in the menu and as the suffix of its
// text and storage keys. The price here goes to the statistics, while the row shows the
// "shopprice" string, so a price change has to be made in both.
struct Product {
    int number;
    const char* code;
    int coins;
    int price;
};
constexpr Product kProducts[] = {
    {1, "001", 12, 6}, {2, "002", 40, 18}, {3, "003", 88, 30}, {GameShopBoy::kGiftPack, "005", 40, 1}};

// Returns a pointer into the static table, or null for an unknown number, which the public lookups
// turn into 0 or an empty string.
const Product* product(int number) {
    for (const Product& p : kProducts)
        if (p.number == number) return &p;
    return nullptr;
}

std::string keyed(const char* base, int number) { return base + std::to_string(number); }

std::string storeBuyKey(int number) {
    char key[32];
    std::snprintf(key, sizeof key, "%s%d", keys::kStoreBuyPrefix, number);
    return key;
}

// Decides both whether a row shows the bonus badge and whether buySu doubles the coins, so the
// offer and the credit agree. It is false in review builds and once the product's flag is stored.
bool firstPurchaseOpen(int number) {
    return tools::IsNotAppReview() &&
           !UserDefault::getInstance()->getBoolForKey(storeBuyKey(number).c_str(), false);
}

// The share of the gift plate its two lines may each cover.
constexpr float kPlateTextWidth = 0.9f;
constexpr float kPlateLineHeight = 0.3f;

Label* rowText(const std::string& text, float size) {
    return Label::createWithSystemFont(text, kRowFont, size);
}

void place(engine::Node* parent, engine::Node* child, float fx, float fy, int z = 0, int tag = -1) {
    if (!parent || !child) return;
    Size size = parent->getContentSize();
    child->setPosition(size.width * fx, size.height * fy);
    parent->addChild(child, z, tag);
}

}  // namespace

int GameShopBoy::coinsFor(int number) {
    const Product* p = product(number);
    return p ? p->coins : 0;
}

std::string GameShopBoy::codeFor(int number) {
    const Product* p = product(number);
    return p ? p->code : "";
}

int GameShopBoy::priceFor(int number) {
    const Product* p = product(number);
    return p ? p->price : 0;
}

GameShopBoy* GameShopBoy::create() { return engine::createWithInit<GameShopBoy>(); }

// Does nothing while a shop is already current or when no scene is running. The shop is registered
// here rather than in init, so one made with create() alone is not found by shareShop() or
// close().
void GameShopBoy::show() {
    if (current()) return;
    engine::Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    GameShopBoy* shop = create();
    if (!shop) return;
    shop->becomeCurrent();
    const Vec2 rest = shop->getPosition();
    // Starts below its resting place by the distance the action then moves it up, so it ends
    // exactly at rest.
    shop->setPosition(rest.x, rest.y - kSlideDistance);
    scene->addChild(shop);
    shop->runAction(engine::MoveBy::create(kSlide, Vec2(0, kSlideDistance)));
}

GameShopBoy* GameShopBoy::shareShop() { return current(); }

void GameShopBoy::close() {
    // With no current shop, as on a second close, this logs an error and returns.
    if (!current()) {
        engine::logError("Error::GameShop有重复关闭的的情况");
        return;
    }
    current()->_closeHander(nullptr);
}

GameShopBoy::~GameShopBoy() = default;

bool GameShopBoy::init() {
    if (!initDialog(kBackdropAlpha)) return false;
    Director* director = Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const Vec2 centre(origin.x + size.width / 2, origin.y + size.height / 2);

    Sprite* back = Sprite::create("shopboy/shop_11.png");
    if (!back) return false;
    back->setPosition(centre);
    addChild(back);

    menu_ = engine::Menu::create();
    menu_->setPosition(Vec2(0, 0));
    addChild(menu_, 1, kMenuTag);

    auto* closeButton = engine::MenuItemImage::create("shopboy/backtomenu.png", "shopboy/backtomenu.png",
                                                      [this](engine::Ref* sender) { _closeHander(sender); });
    if (!closeButton) return false;
    closeButton->setPosition(origin.x + size.width * 0.92f, centre.y + 374.4f);
    menu_->addChild(closeButton);

    // The gift pack can be bought once: buySu sets this flag, and later shops open without the
    // entry.
    if (!UserDefault::getInstance()->getBoolForKey(keys::kIsBuy, false)) {
        const std::string picture = GameBase::languagePicture("shopboy/chaozhi%s.png");
        if (auto* gift = engine::MenuItemImage::create(picture, picture,
                                                       [this](engine::Ref* sender) { _chaozhi(sender); })) {
            gift->setPosition(centre.x, centre.y + 316.8f);
            // Each line keeps to its own half of the plate, whatever the language's line height.
            const Size plate = gift->getContentSize();
            Label* title = APLabel::create(1, kRowFont, GameBase::getCString("chaozhi1"), 35, true);
            Label* subtitle = APLabel::create(1, kRowFont, GameBase::getCString("chaozhi2"), 25, true);
            fitLabel(title, plate.width * kPlateTextWidth, plate.height * kPlateLineHeight, 20);
            fitLabel(subtitle, plate.width * kPlateTextWidth, plate.height * kPlateLineHeight, 16);
            // A line fitted to 0.3 of the plate's height covers 0.50 to 0.80 here, and the
            // subtitle below 0.20 to 0.50, so they meet in the middle without overlapping.
            place(gift, title, 0.5f, 0.65f);
            place(gift, subtitle, 0.5f, 0.35f);
            menu_->addChild(gift, 0, kGiftEntryTag);
        }
    }

    for (int number = 1; number <= 3; ++number) addProductRow(number, centre.y + kRowY[number - 1]);

    if (tools::IsNotAppReview()) {
        auto* video = engine::MenuItemImage::create("menu/buttype1.png", "menu/buttype1_.png",
                                                    [this](engine::Ref* sender) { _VideoButton(sender); });
        if (video) {
            video->setPosition(centre.x, centre.y - 268.8f);
            engine::Label* caption = rowText(GameBase::getCString("freecoins"), 40);
            // Beside the coin picture, inside the button's rim, in every language.
            if (caption)
                fitLabel(caption, video->getContentSize().width * 0.6f, video->getContentSize().height * 0.6f, 20);
            place(video, caption, 0.57f, 0.5f);
            place(video, Sprite::create("award/awardcoin.png"), 0.15f, 0.5f);
            menu_->addChild(video, 1, kVideoTag);
        }
    }
    return true;
}

void GameShopBoy::addProductRow(int number, float y) {
    char picture[48];
    std::snprintf(picture, sizeof picture, "shopboy/buyboy%d.png", number == 3 ? 2 : 1);
    auto* row =
        engine::MenuItemImage::create(picture, picture, [this](engine::Ref* sender) { _shopButton(sender); });
    if (!row) return;
    row->setPosition(
        Director::getInstance()->getVisibleOrigin().x + Director::getInstance()->getVisibleSize().width / 2,
        y);
    // The tag is the product number; _shopButton reads it to place the order and
    // markFirstPurchaseUsed uses it to find the row.
    menu_->addChild(row, 1, number);

    place(row, Sprite::create("shopboy/jinbi.png"), 0.12f, 0.5f);
    const bool bonus = firstPurchaseOpen(number);
    // The amount moves left to 0.42 to make room for the bonus badge. The 0.46 used without a
    // badge is repeated in markFirstPurchaseUsed, and the two must stay equal.
    place(row, rowText(GameBase::getCString(keyed("shopbut", number)), 30), bonus ? 0.42f : 0.46f, 0.5f, 1,
          number + kAmountTagOffset);
    if (bonus) {
        if (Sprite* badge = Sprite::create("shopboy/shouchong.png")) {
            engine::Label* text =
                APLabel::create(1, kRowFont, GameBase::getCString(keyed("shouchong", number)), 25, true);
            // "+12 in regalo" and the like run longer than the badge drawn for the English text.
            if (text)
                fitLabel(text, badge->getContentSize().width * 0.8f, badge->getContentSize().height * 0.8f, 14);
            place(badge, text, 0.5f, 0.5f);
            place(row, badge, 0.62f, 0.8f, 2, number + kBadgeTagOffset);
        }
    }
    // Pack 1 costs 6 / 12 = 0.5 per coin, pack 2 18 / 40 = 0.45 and pack 3 30 / 88, about 0.34.
    // The larger two are thus cheaper per coin, at 90% and roughly 68% of pack 1's rate, and carry
    // a discount badge.
    if (number >= 2) {
        if (Sprite* discount = Sprite::create("shopboy/zhe.png")) {
            discount->setRotation(-45);
            place(discount,
                  APLabel::create(1, kRowFont, GameBase::getCString(number == 2 ? "9zhe" : "7zhe"), 20, true),
                  0.5f, 0.5f);
            // Low enough on the row that the turned badge stays clear of the row above.
            place(row, discount, 0.06f, 0.6f, 2);
        }
    }
    if (number == 3) place(row, Sprite::create("shopboy/HOT.png"), 0.95f, 0.8f, 2);
    place(row, rowText(GameBase::getCString(keyed("shopprice", number)), 30), 0.8f, 0.5f, 1);
}

// Brings an open shop up to date without rebuilding it: the badge goes and the amount moves to
// where addProductRow puts it without a bonus.
void GameShopBoy::markFirstPurchaseUsed(int number) {
    engine::Node* row = menu_ ? menu_->getChildByTag(number) : nullptr;
    if (!row) return;
    row->removeChildByTag(number + kBadgeTagOffset);
    if (engine::Node* amount = row->getChildByTag(number + kAmountTagOffset)) {
        Size size = row->getContentSize();
        amount->setPosition(size.width * 0.46f, size.height * 0.5f);
    }
}

// Takes away both the gift entry in the menu and the gift dialog, which is a child of the shop
// itself, if it is open.
void GameShopBoy::removeBut() {
    if (menu_) menu_->removeChildByTag(kGiftEntryTag);
    removeChildByTag(kGiftDialogTag);
}

// Credits the product in g_index. With 5 coins, a first purchase of product 2 gives 5 + 40 + 40 =
// 85, a repeat 45. The gift pack takes the other branch and is never doubled. The sums saturate,
// so a huge balance stops at the limit instead of wrapping negative.
void GameShopBoy::buySu() {
    engine::log("buySu is go,g_index is %d", g_index);
    APSound::getInstance()->playEffect("music/gold.mp3", false, 1, 0, 1);
    const int number = g_index;
    const Product* p = product(number);
    if (!p) return;
    DataController* record = DataController::getInstance();
    int coins = engine::addSaturated(record->getCoinsNum(), p->coins);
    UserDefault* store = UserDefault::getInstance();

    if (number == kGiftPack) {
        // Stored in review builds too; just the removal of the entries from open screens depends
        // on the check below.
        store->setBoolForKey(keys::kIsBuy, true);
        if (tools::IsNotAppReview()) {
            if (GameMenu* menu = GameMenu::getInstance()) menu->removeBut();
            if (GameFail* fail = GameFail::getInstance()) fail->removeBut();
            if (GameShopBoy* shop = current()) shop->removeBut();
        }
    } else if (firstPurchaseOpen(number)) {
        // Must follow the firstPurchaseOpen test, which reads this same key; stored earlier, it
        // would cancel the bonus being granted.
        store->setBoolForKey(storeBuyKey(number).c_str(), true);
        if (GameShopBoy* shop = current()) shop->markFirstPurchaseUsed(number);
        coins = engine::addSaturated(coins, p->coins);
    }
    record->setCoinsNum(coins);
    tools::uMengPayCoin(p->price, 1, coins);
}

void GameShopBoy::_shopButton(engine::Ref* sender) {
    auto* row = dynamic_cast<engine::Node*>(sender);
    if (!row) return;
    const int number = row->getTag();
    if (!product(number) || number == kGiftPack) return;
    // Set before the order goes out, because buySu relies on it to know what to credit. The gift
    // pack is turned away above, as it is ordered from its own dialog.
    g_index = number;
    toolsAN::orderWithId(codeFor(number));
    char label[32];
    std::snprintf(label, sizeof label, "商店按钮%d", number);
    tools::UmengUpdateNum("button", label);
}

void GameShopBoy::_chaozhi(engine::Ref*) {
    // The tag lets removeBut find and remove this dialog once the pack is bought.
    if (GameRecharge* gift = GameRecharge::create()) addChild(gift, kGiftDialogZ, kGiftDialogTag);
    tools::UmengUpdateNum("button", "商店礼包按钮");
}

void GameShopBoy::_VideoButton(engine::Ref*) {
    tools::UmengUpdateNum("button", "商店看视频按钮");
    toolsAN::showVideo();
}

void GameShopBoy::_closeHander(engine::Ref*) {
    // Releasing first makes current() empty, so show() can open a new shop. The base call below
    // needs its qualifier: a plain close() would pick this class's own, find no current shop, log
    // the error and leave the dialog open.
    releaseCurrent();
    ModalDialog::close();
}
