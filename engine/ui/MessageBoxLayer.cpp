/*
 * Builds the whole box once, in initWithText(): a backdrop over the full window, a panel sized to
 * its text, and the OK button. Text is measured before the panel is created, because the panel's
 * height depends on it. Afterwards the layer only waits for the button's click, which calls
 * close().
 */
#include "engine/ui/MessageBoxLayer.h"

#include <algorithm>

#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"
#include "engine/ui/Button.h"

namespace engine {

namespace {
constexpr float kPadding = 24;
constexpr float kTitleSize = 34;
constexpr float kTextSize = 28;
const Size kOkSize(160, 64);
}  // namespace

MessageBoxLayer* MessageBoxLayer::create(const std::string& text, const std::string& title) {
    auto* layer = new MessageBoxLayer();
    if (!layer->initWithText(text, title)) {
        delete layer;
        return nullptr;
    }
    layer->autorelease();
    return layer;
}

bool MessageBoxLayer::initWithText(const std::string& text, const std::string& title) {
    Director* director = Director::getInstance();
    Size visible = director->getVisibleSize();
    Vec2 origin = director->getVisibleOrigin();
    if (!LayerColor::initWithColor(Color4B(0, 0, 0, 100), director->getWinSize().width,
                                   director->getWinSize().height)) {
        return false;
    }

    // At most 560 wide, with 20 points left free on either side of a narrow screen: a visible
    // width of 480 gives 440.
    float panelW = std::min(560.0f, visible.width - 40);
    Label* titleLabel = Label::createWithSystemFont(title, "Arial", kTitleSize);
    Label* textLabel = Label::createWithSystemFont(text, "Arial", kTextSize);
    if (!titleLabel || !textLabel) return false;
    // The wrap width has to be set before the height is read below, or a long text would be
    // measured as unwrapped.
    textLabel->setMaxLineWidth(panelW - 2 * kPadding);
    textLabel->setHorizontalAlignment(TextHAlignment::Center);
    float titleH = title.empty() ? 0 : titleLabel->getContentSize().height;
    float textH = textLabel->getContentSize().height;
    // An empty title takes neither height nor gap: a text 30 high then gives 24 + 30 + 24 + 64 +
    // 24 = 166.
    float panelH =
        kPadding + titleH + (titleH > 0 ? kPadding / 2 : 0) + textH + kPadding + kOkSize.height + kPadding;

    auto* panel = LayerColor::create(Color4B(48, 52, 64, 240), panelW, panelH);
    panel->setPosition(origin.x + (visible.width - panelW) / 2, origin.y + (visible.height - panelH) / 2);
    addChild(panel, 1);

    // y is the top edge of the next piece and moves downwards; the labels are anchored at their
    // top middle to hang from it.
    float y = panelH - kPadding;
    if (titleH > 0) {
        titleLabel->setAnchorPoint(Vec2(0.5f, 1));
        titleLabel->setPosition(panelW / 2, y);
        titleLabel->setColor(Color3B{255, 220, 120});
        panel->addChild(titleLabel);
        y -= titleH + kPadding / 2;
    }
    textLabel->setAnchorPoint(Vec2(0.5f, 1));
    textLabel->setPosition(panelW / 2, y);
    panel->addChild(textLabel);

    ok_ = Button::create();
    ok_->setNormalImage(LayerColor::create(Color4B(90, 150, 240, 255), kOkSize.width, kOkSize.height));
    ok_->setPressedImage(LayerColor::create(Color4B(60, 110, 200, 255), kOkSize.width, kOkSize.height));
    ok_->setTitleFontSize(30);
    ok_->setTitleText("OK");
    // The middle is at 24 + 32 = 56, which leaves one padding below the button and one between it
    // and the text.
    ok_->setPosition(panelW / 2, kPadding + kOkSize.height / 2);
    ok_->addClickEventListener([this](Ref*) { close(); });
    panel->addChild(ok_);

    // Nothing beneath the box reacts while it is shown.
    auto* swallow = EventListenerTouchOneByOne::create();
    swallow->setSwallowTouches(true);
    // Returning true claims each touch offered to this listener, and swallowing then keeps it from
    // listeners further down.
    swallow->onTouchBegan = [](Touch*, Event*) { return true; };
    director->getEventDispatcher()->addEventListenerWithSceneGraphPriority(swallow, this);
    return true;
}

// Removal may drop the last reference to the layer, so nothing may use its members after this
// call.
void MessageBoxLayer::close() { removeFromParentAndCleanup(true); }

}  // namespace engine
