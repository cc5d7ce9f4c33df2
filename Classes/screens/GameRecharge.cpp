#include "screens/GameRecharge.h"

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "engine/base/Ref.h"
#include "engine/label/Label.h"
#include "engine/platform/Language.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "platform/toolsAN.h"
#include "screens/GameShopBoy.h"

using engine::Size;
using engine::Sprite;
using engine::Vec2;

namespace {
constexpr float kTitleSize = 60;
// The close button, from the left of the design area and above the centre line.
constexpr float kCloseX = 512, kCloseAbove = 153.6f;
constexpr float kCloseHalfWidth = 35;  // shopboy/backtomenu.png
constexpr float kCloseGap = 6;
// The buy button sits below the coin line; the design's 192 put its top over the "×40" line.
constexpr float kBuyBelow = 215;
}  // namespace

GameRecharge* GameRecharge::create() { return engine::createWithInit<GameRecharge>(); }

GameRecharge* GameRecharge::getInstance() { return current(); }

GameRecharge::~GameRecharge() = default;

bool GameRecharge::init() {
    // The dimmed backdrop is a child of its own here, darker than most dialogs'.
    if (!initDialog(0)) return false;
    engine::Director* director = engine::Director::getInstance();
    const Size size = director->getVisibleSize();
    const Vec2 origin = director->getVisibleOrigin();
    const Vec2 centre(origin.x + size.width / 2, origin.y + size.height / 2);
    addChild(engine::LayerColor::create(engine::Color4B(0, 0, 0, 150), size.width, size.height));

    Sprite* back = Sprite::create("over/overback.png");
    if (!back) return false;
    back->setPosition(centre);
    addChild(back);
    const Size backSize = back->getContentSize();
    struct Text {
        const char* key;
        float size, x, y;
    };
    const Vec2 closeAt(origin.x + ipadAdaptation + kCloseX, centre.y + kCloseAbove);
    for (Text text : {Text{"libao1", 60, 0.5f, 0.8f}, Text{"libao2", 30, 0.25f, 0.65f},
                      Text{"libao4", 30, 0.5f, 0.37f}, Text{"libao5", 30, 0.57f, 0.29f}}) {
        if (engine::Label* label =
                APLabel::create(1, "Arial", GameBase::getCString(text.key), text.size, true)) {
            if (text.size == kTitleSize) {
                // The close button sits on the title's row: longer titles shrink into the room left of
                // it, on one line, still centred on the panel.
                const float closeLeft = closeAt.x - centre.x - kCloseHalfWidth - kCloseGap;
                fitLabel(label, 2 * closeLeft, label->getContentSize().height * label->getScaleY(),
                         kTitleSize / 2);
            }
            label->setPosition(backSize.width * text.x, backSize.height * text.y);
            back->addChild(label);
        }
    }
    if (Sprite* coin = Sprite::create("logic/coinimage.png")) {
        coin->setPosition(backSize.width * 0.44f, backSize.height * 0.29f);
        back->addChild(coin, 2, kCoinTag);
    }
    if (const std::string suffix = GameBase::wordPictureSuffix(); !suffix.empty()) {
        if (Sprite* amount = Sprite::create("over/glodfnt" + suffix + ".png")) {
            amount->setPosition(backSize.width / 2, backSize.height / 2);
            back->addChild(amount);
        }
    }
    // Other languages have no words of their own for the bundle picture: the dialog's title and the
    // coin line already say it, so it is left out rather than shown in English.

    buy_ = GameBase::createButton(
        "pause/buttype2.png", "pause/buttype2.png", "pause/buttype2.png",
        [this](engine::Ref* sender) { _contiHandle(sender); }, GameBase::getCString("libao"), 1, 1);
    close_ = engine::MenuItemImage::create("shopboy/backtomenu.png", "shopboy/backtomenu.png",
                                           [this](engine::Ref* sender) { _closeHandle(sender); });
    if (!buy_ || !close_) return false;
    buy_->setScale(0.9f);
    buy_->setPosition(centre.x, centre.y - kBuyBelow);
    close_->setPosition(closeAt);
    engine::Menu* menu = engine::Menu::create(buy_, close_);
    menu->setPosition(Vec2(0, 0));
    addChild(menu, 1);
    becomeCurrent();
    return true;
}

void GameRecharge::_contiHandle(engine::Ref*) {
    // Set before the order goes out, so code that runs during orderWithId() already finds the gift
    // pack as the chosen item.
    g_index = GameShopBoy::kGiftPack;
    toolsAN::orderWithId(GameShopBoy::codeFor(GameShopBoy::kGiftPack));
}

void GameRecharge::_closeHandle(engine::Ref*) { close(); }
