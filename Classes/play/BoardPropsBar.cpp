/*
 * Runs the recolour panel that slides in over the play scene: the player picks a colour swatch,
 * then a board cell, and ChessCore::boyChange receives both. At most one panel is current, but a
 * closed one lives on until its slide out ends, so an old and a new panel can exist together. The
 * panel consumes each touch that reaches it, and picked_, 0 for none, decides what a touch on the
 * board means. The coin line is compared with DataController every frame and redrawn when the
 * number changes.
 */
#include "play/BoardPropsBar.h"

#include "APLib/APLabel.h"
#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "DataManager/DataController.h"
#include "board/ChessCore.h"
#include "engine/actions/Actions.h"
#include "engine/base/CheckedFormat.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"
#include "engine/ui/MessageBox.h"
#include "platform/tools.h"
#include "play/ChessBoard.h"
#include "play/PlayHooks.h"
#include "play/PlayTables.h"

using namespace engine;

namespace {

// The panel whose coin pop-up is connected; a closing panel may outlive the pointer above.
BoardPropsBar* s_coinOwner = nullptr;

constexpr const char* kFont = "font/Marker Felt";
constexpr int kPanelZ = 11;
constexpr float kSwatchRowFromTop = 120;
// The coin line and picture end here, clear of the panel's right rim.
constexpr float kRowRight = 620;
constexpr float kSwatchHalf = 32;
constexpr float kCoinGap = 6;
constexpr float kCoinLineSize = 40;
constexpr float kCoinLineMinSize = 22;
// Touches below this distance from the top are on the board, not on the panel.
constexpr float kPanelBottomFromTop = 155;
constexpr float kPickedScale = 1.15f;

}  // namespace

BoardPropsBar* BoardPropsBar::create() { return createWithInit<BoardPropsBar>(); }

BoardPropsBar* BoardPropsBar::getInstance() { return current(); }

void BoardPropsBar::show(Node* parent) {
    // A second request while a panel is current does nothing. A panel that is sliding out is no
    // longer current and does not block a new one.
    if (!parent || current()) return;
    BoardPropsBar* panel = create();
    if (!panel) return;
    parent->addChild(panel, kPanelZ);
    // Starts one slide length above its place and moves down by the same length, so it comes to
    // rest at y 0.
    panel->setPosition(Vec2(0, play::timing::kPanelSlide));
    panel->runAction(MoveBy::create(play::timing::kPanelIn, Vec2(0, -play::timing::kPanelSlide)));
    if (const auto& lesson = PlayHooks::get().tutorialCreate) lesson(2);
}

void BoardPropsBar::close() {
    if (!current()) {
        logError("Error::GameProps界面不能有重复关闭的情况");
        return;
    }
    BoardPropsBar* panel = current();
    // Given up before the slide starts, so getInstance() stops answering this panel at once and
    // show() can open another during the animation.
    panel->releaseCurrent();
    panel->_close();
}

bool BoardPropsBar::init() {
    if (!Layer::init()) return false;
    becomeCurrent();
    const Size size = Director::getInstance()->getVisibleSize();
    const Vec2 origin = Director::getInstance()->getVisibleOrigin();
    const float m = ipadAdaptation;
    const float row = size.height - kSwatchRowFromTop;

    if (Sprite* background = GameBase::createSprite("play/addboy.png", 1, "", 1, 0, 0)) {
        background->setAnchorPoint(Vec2(0.5f, 1));
        background->setPosition(Vec2(origin.x + size.width / 2, origin.y + size.height));
        addChild(background, 0);
        const Size bg = background->getContentSize();
        const std::string tip = GameBase::getCString("magictip1") + GameBase::getCString("magictip3");
        if (Label* label = APLabel::create(1, kFont, tip, 25, false)) {
            label->setAnchorPoint(Vec2(0.5f, 0.5f));
            label->setPosition(Vec2(bg.width / 2, 0.8f * bg.height));
            background->addChild(label);
        }
        if (Label* label = APLabel::create(1, kFont, GameBase::getCString("close"), 40, false)) {
            label->setPosition(Vec2(bg.width / 2, 40));
            background->addChild(label);
        }
    }

    // The swatches share the tile atlas, which may not be loaded yet when the panel opens first.
    SpriteFrameCache::getInstance().addSpriteFramesWithFile("play/unit.plist", "play/unit.png");
    // The whole recolour choice depends on this batch: without it getSwatch() finds nothing and no
    // colour can be picked.
    swatches_ = SpriteBatchNode::create("play/unit.png", 29);
    if (swatches_) {
        addChild(swatches_, 2, kSwatchBatchTag);
        for (int i = 1; i <= kColours; ++i) {
            Sprite* swatch = Sprite::createWithSpriteFrameName("unit_" + std::to_string(i) + ".png");
            if (!swatch) continue;
            swatch->setAnchorPoint(Vec2(0.5f, 0.5f));
            // Centres are 68 apart: colour 1 at m + 65, colour 2 at m + 133.
            swatch->setPosition(Vec2(m + 68 * i - 3, row));
            // The tag is the colour number itself; getSwatch() and picked_ rely on that.
            swatches_->addChild(swatch, 1, i);
        }
    }

    // Builds a new action per call, since one action instance cannot run on two nodes.
    auto pulse = [] {
        return RepeatForever::create(Sequence::create(ScaleTo::create(play::timing::kShopPulse, 1.0f),
                                                      ScaleTo::create(play::timing::kShopPulse, 1.2f)));
    };
    if (auto* shop = MenuItemImage::create("play/add.png", "play/add_1.png", "play/add_1.png",
                                           [this](Ref*) { _shopHander(); })) {
        shop->setAnchorPoint(Vec2(0.5f, 0.5f));
        shop->setPosition(Vec2(m + 570, row));
        shop->setVisible(false);
        shop->runAction(pulse());
        Menu* menu = Menu::create();
        menu->setPosition(Vec2(0, 0));
        menu->addChild(shop);
        addChild(menu, 2, kShopMenuTag);
    }
    if (Sprite* spin = Sprite::create("play/zhuan.png")) {
        spin->setPosition(Vec2(m + 570, row));
        spin->setVisible(false);
        spin->runAction(pulse());
        addChild(spin, 2);
    }

    // The coin line and its picture share the free end of the swatch row, the line shrinking to fit
    // between the last swatch and the picture: at the picture's own place (m + 460) the line ran over
    // the swatches in every language and the picture covered its last digit.
    Sprite* coin = Sprite::create("logic/coinimage.png");
    // Without the picture the width counts as 0 and the line moves right into its place.
    const float coinWidth = coin ? coin->getContentSize().width : 0;
    const float coinLeft = m + kRowRight - coinWidth;
    if (coin) {
        coin->setAnchorPoint(Vec2(0, 0.5f));
        coin->setPosition(Vec2(coinLeft, row));
        addChild(coin, 2, kCoinImageTag);
    }
    coinLine_ = APLabel::create(1, kFont, "", kCoinLineSize, false);
    if (coinLine_) {
        coinLine_->setAnchorPoint(Vec2(1, 0.5f));
        coinLine_->setAlignment(TextHAlignment::Right);
        coinLine_->setPosition(Vec2(coinLeft - kCoinGap, row));
        // Space from the right edge of the last swatch, plus a gap, to the line's own right end. m
        // cancels out, leaving 620 - coinWidth - 6 - (68 * kColours + 35), the same on every
        // screen.
        coinLineRoom_ = coinLeft - kCoinGap - (m + 68 * kColours - 3 + kSwatchHalf + kCoinGap);
        addChild(coinLine_, 2, kCoinLineTag);
    }
    // Fills the empty label now so the panel does not slide in without its number.
    refreshCoinLine();
    scheduleUpdate();

    // Takes the pop-up over from any panel still sliding out; its destructor then sees another
    // owner and leaves the connection alone.
    s_coinOwner = this;
    DataController::getInstance()->setCoinDisplay(DataController::CoinDisplay::PropsBar,
                                                  [this](int change) { coinBlink(change); });
    return true;
}

BoardPropsBar::~BoardPropsBar() {
    // The callback captures this, so the owner must disconnect it. If a newer panel has taken
    // over, clearing it here would silence that panel instead.
    if (s_coinOwner == this) {
        s_coinOwner = nullptr;
        DataController::getInstance()->setCoinDisplay(DataController::CoinDisplay::PropsBar, nullptr);
    }
}

// The listener exists only while the panel is in a running scene; onExit() removes it, so entering
// again does not leave two.
void BoardPropsBar::onEnter() {
    Layer::onEnter();
    listener_ = EventListenerTouchOneByOne::create();
    // Together with onTouchBegan() always answering true, this keeps touches from listeners below
    // the panel.
    listener_->setSwallowTouches(true);
    listener_->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch->getLocation()); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener_, this);
}

void BoardPropsBar::onExit() {
    if (listener_) {
        Director::getInstance()->getEventDispatcher()->removeEventListener(listener_);
        listener_ = nullptr;
    }
    Layer::onExit();
}

void BoardPropsBar::update(float) { refreshCoinLine(); }

void BoardPropsBar::refreshCoinLine() {
    const int coins = DataController::getInstance()->getCoinsNum();
    // Returns on most frames, so text and fit are worked out only when the number changes.
    if (!coinLine_ || coins == shownCoins_) return;
    shownCoins_ = coins;
    const float scale = coinLine_->getScaleX();
    if (coinLine_->getKind() == Label::Kind::BMFont) {
        // The first pass finds no stored scale and remembers the label's own; later passes go back
        // to it. Without this, a line shrunk for a long number would stay small after the number
        // got shorter.
        coinLine_->setScale(coinLineScale_ > 0 ? coinLineScale_ : scale);
        coinLineScale_ = coinLine_->getScaleX();
    } else {
        coinLine_->setSystemFontSize(kCoinLineSize);
    }
    coinLine_->setString(GameBase::getFormatted("magictip2", {coins}));
    // Comes last because the fit needs the new text at full size; it has to fit coinLineRoom_
    // across and 64 in height.
    fitLabel(coinLine_, coinLineRoom_, kSwatchHalf * 2, kCoinLineMinSize);
}

Sprite* BoardPropsBar::getSwatch(int colour) const {
    // Null when the batch failed to load or this colour's frame was missing, so callers must
    // check.
    return swatches_ ? dynamic_cast<Sprite*>(swatches_->getChildByTag(colour)) : nullptr;
}

bool BoardPropsBar::onTouchBegan(const Vec2& point) {
    log("props pos (%f ,%f)", point.x, point.y);
    // A panel on its way out still shields the board but no longer reacts.
    if (closing_) return true;
    for (int i = 1; i <= kColours; ++i) {
        Sprite* swatch = getSwatch(i);
        // A swatch's bounding box is in the batch's coordinates, so the touch is converted there
        // first.
        if (!swatch || !swatch->getBoundingBox().containsPoint(swatches_->convertToNodeSpace(point)))
            continue;
        // Affordability is checked when the colour is picked; this method itself takes no coins.
        if (DataController::getInstance()->getCoinsNum() >= play::kRecolourPrice) {
            if (const auto& controller = PlayHooks::get().tutorialCreateController) controller(2);
            // The old pick is cleared first, because _boyChange() only adds a marker and
            // overwrites picked_; the earlier swatch would stay enlarged and marked.
            _boyRes();
            _boyChange(i);
        } else {
            // Too few coins closes the panel and stops at once, so the same touch cannot go on to
            // the board part below.
            close();
            MessageBox::show("你的金币不足", "提示");
            return true;
        }
    }
    const float height = Director::getInstance()->getVisibleSize().height;
    // The swatch row's centre is 120 from the top and half a swatch is 32, so its lower edge at
    // 152 stays just inside the 155 that belongs to the panel.
    if (point.y < height - kPanelBottomFromTop) {
        // With no colour picked, a touch on the board means the player is done with the panel.
        if (picked_ == 0) {
            close();
            return true;
        }
        // A recolour while a turn is still running would unlock the board in the middle of it.
        ChessBoard* board = ChessBoard::getInstance();
        // The pick is kept, so the player can tap the cell again once the turn is over.
        if (board && !board->isBoardTouchEnabled()) return true;
        if (ChessCore* core = ChessCore::getInstance())
            core->boyChange(ChessBoard::gridPointAt(point), picked_);
        // One pick serves one tap; the panel stays open and another colour can be chosen.
        _boyRes();
    }
    return true;
}

void BoardPropsBar::_boyChange(int colour) {
    Sprite* swatch = getSwatch(colour);
    // Leaves picked_ untouched, so a missing swatch never counts as a pick.
    if (!swatch) return;
    APSound::getInstance()->playEffect("music/selectboy.mp3");
    swatch->setScale(kPickedScale);
    if (Sprite* marker = Sprite::createWithSpriteFrameName("unit_select.png")) {
        const Size s = swatch->getContentSize();
        // Given in the swatch's own coordinates, so the marker sits at its middle and grows with
        // it.
        marker->setPosition(Vec2(s.width / 2, s.height / 2));
        swatch->addChild(marker, 1, kMarkerTag);
    }
    picked_ = colour;
}

void BoardPropsBar::_boyRes() {
    if (picked_ == 0) return;
    if (Sprite* swatch = getSwatch(picked_)) {
        swatch->setScale(1.0f);
        // Must use the tag _boyChange() gave the marker, and run before picked_ is reset, which is
        // how the swatch is found.
        swatch->removeChildByTag(kMarkerTag, true);
    }
    picked_ = 0;
}

void BoardPropsBar::_shopHander() {
    APSound::getInstance()->playEffect("music/clik.mp3");
    // On a panel already sliding out, close() would log an error or shut a newer panel instead.
    if (isCurrent()) close();
    if (const auto& open = PlayHooks::get().openShop) open();
    tools::UmengUpdateNum("button", "道具加号按钮");
}

void BoardPropsBar::_close() {
    // Set before the slide: until removal the panel still swallows touches, and this flag keeps
    // them from picking or recolouring.
    closing_ = true;
    // The removal is the last step of the sequence, so the panel leaves the scene only after it
    // has moved back up by the length it came down.
    runAction(Sequence::create(MoveBy::create(play::timing::kPanelOut, Vec2(0, play::timing::kPanelSlide)),
                               CallFunc::create([this] { _closeHander(); })));
}

void BoardPropsBar::_closeHander() { removeFromParentAndCleanup(true); }

void BoardPropsBar::coinBlink(int change) {
    const float height = Director::getInstance()->getVisibleSize().height;
    // Starts the coin animation at a fixed point near the coin line, 100 below the top, and passes
    // this panel along with it.
    DataController::getInstance()->coinsAnimate(change, Vec2(ipadAdaptation + 490, height - 100), this);
}
