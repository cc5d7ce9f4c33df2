/*
 * Draws a lesson step over the board and decides which touches get past it. The setters add the
 * panel, figure, button and highlights; setCourseBar goes before setMenuItem, which places its
 * button by the measured panel, and setPicHighLight goes after the last setHighLightRect, because
 * it draws the veil with the holes collected so far. Touchable highlights also leave an area in
 * touchAreas_. A touch in a tap area runs the callback and passes on, one in a swipe area waits
 * for the right direction, and any other is swallowed.
 */
#include "tutorial/TutorialController.h"

#include <cmath>

#include "APLib/APLabel.h"
#include "engine/actions/Repeat.h"
#include "engine/anim/Animation.h"
#include "engine/anim/SkeletalAnimation.h"
#include "engine/base/Log.h"
#include "engine/events/EventDispatcher.h"
#include "engine/events/EventListenerTouchOneByOne.h"
#include "engine/events/Touch.h"
#include "engine/label/Label.h"
#include "engine/render/TextureCache.h"
#include "engine/scene/Director.h"
#include "engine/sprite/RenderTexture.h"
#include "engine/sprite/Scale9Sprite.h"
#include "engine/sprite/Sprite.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/ui/Menu.h"
#include "engine/ui/MenuItemImage.h"

using namespace engine;

namespace {

// The board is 640 / 64 = 10 columns wide, centred across the screen, with its lowest row starting
// 100 above the bottom.
constexpr float kBoardWidth = 640;
constexpr float kCellSize = 64;
constexpr float kBoardBottom = 100;

constexpr float kVeilAlpha = 0.75f;
constexpr const char* kPanelFont = "font/Marker Felt";
constexpr float kPanelFontSize = 45;
constexpr float kPanelTextInset = 130;  // the panel's width less this is the wrapping width
constexpr int kPanelLineHeight = 48;
constexpr int kPanelPadding = 60;
constexpr float kPanelTextX = 85;
constexpr int kPanelTextTop = 15;

constexpr const char* kFigure = "person/person_2.png";
constexpr const char* kHandPicture = "play/hand.png";
constexpr float kHandFrameTime = 0.2f;
constexpr float kHandScale = 0.7f;
constexpr const char* kEffectName = "XX";
constexpr const char* kEffectFile = "particle/XX/XX.ExportJson";
constexpr const char* kNextFont = "font/en.fnt";
// "Next" buttons come in their Chinese picture only; the suffix is not a file of its own.
constexpr const char* kNextPictureSuffix = "_cn";
constexpr float kSwipeThreshold = 10;

Size screenSize() { return Director::getInstance()->getWinSize(); }

// On a screen 720 wide this is 40.
float boardLeft() { return (screenSize().width - kBoardWidth) / 2; }

// The conversion cuts towards zero, so with a left edge of 40 both x = 30 and x = 50 give column
// 0. These two helpers feed log lines only.
int columnAt(float x) { return int((x - boardLeft()) / kCellSize); }
int rowAt(float y) { return int((y - kBoardBottom) / kCellSize); }

}  // namespace

TutorialController* TutorialController::create() { return createWithInit<TutorialController>(); }

TutorialController* TutorialController::getInstance() { return current(); }

TutorialController::~TutorialController() = default;

bool TutorialController::init() {
    if (!Layer::init()) return false;
    becomeCurrent();
    handShown_ = false;

    const Size screen = screenSize();
    mask_ =
        RenderTexture::create(int(screen.width), int(screen.height), RenderTexture::PixelFormat::RGBA8888);
    menu_ = Menu::create();
    if (!mask_ || !menu_) {
        log("TUTOTIAL LAYER init() CREATE ERROR");
        return false;
    }
    mask_->setPosition(screen.width / 2, screen.height / 2);
    addChild(mask_, kMaskZ);
    menu_->setPosition(0, 0);
    addChild(menu_, kMenuZ);

    auto* listener = EventListenerTouchOneByOne::create();
    // What onTouchBegan returns decides each touch: true keeps it from everything beneath, false
    // lets it travel on. The priority follows drawing order, so nodes in front of the overlay are
    // asked first.
    listener->setSwallowTouches(true);
    listener->onTouchBegan = [this](Touch* touch, Event*) { return onTouchBegan(touch); };
    listener->onTouchMoved = [this](Touch* touch, Event*) { onTouchMoved(touch); };
    Director::getInstance()->getEventDispatcher()->addEventListenerWithSceneGraphPriority(listener, this);
    return true;
}

void TutorialController::setCourseBar(const std::string& text, const std::string& picture, Size size,
                                      Vec2 position) {
    const Size screen = screenSize();
    const Vec2 corner(position.x * screen.width, position.y * screen.height);

    Scale9Sprite* panel = Scale9Sprite::create(picture);
    if (panel) {
        // Anchored at its top left corner, the panel grows downwards when its height is set below.
        panel->setAnchorPoint({0, 1});
        panel->setPosition(corner);
        addChild(panel, kPanelZ);
    }

    Label* label = APLabel::create(1, kPanelFont, text, kPanelFontSize, false);
    int lines = 0;
    if (label) {
        // Bitmap labels are scaled to the asked size, so the wrapping box is given in unscaled units.
        const float scale = label->getScaleX() > 0 ? label->getScaleX() : 1.f;
        // Height 0 leaves the label free to take as many lines as the wrapping needs; their number
        // then sets the panel's height.
        label->setDimensions((size.width - kPanelTextInset) / scale, 0);
        label->setAlignment(TextHAlignment::Center, TextVAlignment::Center);
        label->setAnchorPoint({0, 0.5f});
        addChild(label, kTextZ);
        lines = label->getStringNumLines();
    }

    // The larger of the measured and the asked height wins: 5 lines give 240, so an asked 200
    // becomes 240 and the panel 300 high; 2 lines give 96, so 200 stands and the panel is 260.
    // Both members are kept for setMenuItem.
    textHeight_ = lines * kPanelLineHeight;
    if (size.height > float(textHeight_)) textHeight_ = int(size.height);
    textWidth_ = int(size.width);
    if (panel) panel->setContentSize({size.width, float(textHeight_ + kPanelPadding)});
    // The label is anchored at half its height, so y names its middle: for a text height of 240
    // that is 15 + 120 = 135 below the panel's top.
    if (label) label->setPosition(corner.x + kPanelTextX, corner.y - float(kPanelTextTop + textHeight_ / 2));
}

void TutorialController::setImageShow(const std::string& /*picture*/, Vec2 position) {
    // Every step shows the same guide figure, whatever picture it names.
    Sprite* figure = Sprite::create(kFigure);
    if (!figure) return;
    const Size screen = screenSize();
    // The given position marks a point 18% up from the bottom of the picture, halfway across,
    // rather than its centre.
    figure->setAnchorPoint({0.5f, 0.18f});
    figure->setPosition(position.x * screen.width, position.y * screen.height);
    addChild(figure, kPanelZ);
}

void TutorialController::setMenuItem(const std::string& picture, Vec2 position, MenuItem::Callback callback,
                                     int tag) {
    const std::string file = picture + kNextPictureSuffix + ".png";
    MenuItemImage* item = MenuItemImage::create(file, file, std::move(callback));
    if (!item) return;
    const Size screen = screenSize();
    const float width = item->getContentSize().width;
    // Given the panel's own corner as position, the button's right edge meets the panel's right
    // edge and its centre lies on the bottom edge: with a panel 500 wide and a button 120 wide,
    // the centre is 440 right of the corner. Without an earlier setCourseBar the sizes used here
    // do not belong to this step's panel.
    item->setPosition(position.x * screen.width + float(textWidth_) - width / 2,
                      position.y * screen.height - float(textHeight_) - float(kPanelPadding));
    // The menu sits at (0, 0), so the screen position worked out above needs no conversion.
    menu_->addChild(item, 1, tag);

    Label* caption = Label::createWithBMFont(kNextFont, "NextStep");
    if (caption) {
        const Size box = item->getContentSize();
        caption->setPosition(box.width / 2, box.height / 2 + 8);
        item->addChild(caption);
    }
}

Vec2 TutorialController::resolvePosition(Vec2 position, Vec2 offset) {
    const Size screen = screenSize();
    // Each axis is judged alone: below 1 is a screen fraction plus offset, 1 and up a board cell
    // whose centre is taken and whose offset is ignored. On a screen 720 wide, 0.5 gives 360 plus
    // the offset and 3 gives 40 + 3.5 * 64 = 264; a y of 2 gives 2.5 * 64 + 100 = 260. A value of
    // 0 counts as a fraction.
    const float x =
        position.x < 1 ? position.x * screen.width + offset.x : boardLeft() + (position.x + 0.5f) * kCellSize;
    const float y = position.y < 1 ? position.y * screen.height + offset.y
                                   : (position.y + 0.5f) * kCellSize + kBoardBottom;
    return {x, y};
}

void TutorialController::setHighLightRect(const std::string& picture, Size size, Vec2 position, Vec2 offset,
                                          bool touchable, int touchKind) {
    const Vec2 centre = resolvePosition(position, offset);

    Sprite* hole = Sprite::create(picture);
    if (hole) {
        const Size own = hole->getContentSize();
        hole->setPosition(centre);
        // Stretches the picture to the asked size; a zero-sized picture is left unscaled to avoid
        // dividing by zero.
        if (own.width > 0) hole->setScaleX(size.width / own.width);
        if (own.height > 0) hole->setScaleY(size.height / own.height);
        // Erase makes the picture remove veil instead of adding colour. The sprite never joins the
        // scene: highlights_ holds it until setPicHighLight draws it into the mask.
        hole->setBlendFunc(BlendFunc::Erase);
        highlights_.emplace_back(hole);
    }

    // A highlight that takes no touches still cuts its hole, but with no area recorded
    // onTouchBegan swallows touches there.
    if (!touchable) return;
    // Only the first touchable highlight gets the hand and sparkle, however many follow.
    if (!handShown_) {
        handShown_ = true;
        addPointer(centre);
    }
    // Rect wants the lower left corner: a 128 by 64 highlight centred at (264, 260) starts at
    // (200, 228).
    touchAreas_.push_back(
        {Rect(centre.x - size.width / 2, centre.y - size.height / 2, size.width, size.height), touchKind});
}

void TutorialController::addPointer(Vec2 centre) {
    Texture2D* texture = TextureCache::getInstance().addImage(kHandPicture);
    if (texture) {
        texture->setAliasTexParameters();
        // The picture holds two frames side by side, each half its width; at 0.2 seconds a frame
        // the hand repeats every 0.4 seconds.
        const float frameWidth = float(texture->getPixelsWide()) / 2;
        const float height = float(texture->getPixelsHigh());
        std::vector<SpriteFrame*> frames = {
            SpriteFrame::createWithTexture(texture, Rect(0, 0, frameWidth, height)),
            SpriteFrame::createWithTexture(texture, Rect(frameWidth, 0, frameWidth, height))};
        Sprite* hand = Sprite::createWithSpriteFrame(frames[0]);
        hand->setAnchorPoint({0.9f, 1});
        hand->setPosition(centre);
        hand->setScale(kHandScale);
        hand->setFlippedX(true);
        addChild(hand, kTextZ, kHandTag);
        hand->runAction(RepeatForever::create(
            Animate::create(Animation::createWithSpriteFrames(frames, kHandFrameTime))));
    }

    // The guide's sparkle; its data normally comes with the player record, but the overlay must not
    // lose it when that has not happened yet.
    auto& effects = SkeletalAnimationCache::getInstance();
    if (!effects.getData(kEffectName)) effects.addFile(kEffectFile);
    if (SkeletalAnimation* effect = SkeletalAnimation::create(kEffectName)) {
        effect->setPosition(centre);
        effect->playWithIndex(0);
        addChild(effect, kPanelZ, kEffectTag);
    }
}

void TutorialController::setPicHighLight() {
    // Every call starts again from a plain black veil and cuts all the holes, so calling it after
    // adding another highlight is enough to update the mask. The mask is as large as the screen,
    // so the holes' screen positions fit it with the identity transform.
    mask_->beginWithClear(0, 0, 0, kVeilAlpha);
    for (const RefPtr<Sprite>& hole : highlights_)
        hole->visit(mask_->getRenderer(), AffineTransform::identity());
    mask_->end();
}

bool TutorialController::onTouchBegan(Touch* touch) {
    const Vec2 point = touch->getLocation();
    // Where areas overlap, the one added first decides.
    for (const touchRect& area : touchAreas_) {
        if (!area.rect.containsPoint(point)) continue;
        logDebug("TUTORIAL CONTROLLER RECT CAN TOUCH");
        if (area.kind == kTapKind) {
            // Left unclaimed, the tap goes on to the control under the hole; the callback may remove
            // this overlay meanwhile, so nothing of it is used afterwards.
            if (touchCallback_) {
                // The copy keeps the function alive while it runs, even if the overlay and its
                // touchCallback_ are destroyed by it.
                auto callback = touchCallback_;
                callback();
            }
            return false;
        }
        log(" touch Begin (%d,%d) ", columnAt(point.x), rowAt(point.y));
        swipeStart_ = point;
        swiping_ = true;
        // The kind of a swipe area is also the direction it expects; onTouchMoved compares it with
        // the result of moveDirection.
        swipeKind_ = area.kind;
        // The touch has to be claimed here, since a listener receives moves only for touches it
        // claimed.
        return true;
    }
    logDebug("TUTORIAL CONTROLLER RECT CAN NOT TOUCH");
    return true;
}

void TutorialController::onTouchMoved(Touch* touch) {
    if (!swiping_) return;
    const Vec2 point = touch->getLocation();
    // Up to 10 units on both axes counts as a resting finger, whose direction would be mostly
    // jitter.
    if (std::fabs(point.x - swipeStart_.x) <= kSwipeThreshold &&
        std::fabs(point.y - swipeStart_.y) <= kSwipeThreshold)
        return;
    // A wrong direction does not end the swipe: the finger may still turn, and the direction is
    // always taken from the starting point, not from the last move.
    if (moveDirection(swipeStart_, point) != swipeKind_) return;
    // Cleared before the callback, so further moves of the same finger do not report the swipe
    // again.
    swiping_ = false;
    log(" touch Move (%d,%d) ", columnAt(swipeStart_.x), rowAt(swipeStart_.y));
    if (touchCallback_) {
        auto callback = touchCallback_;
        callback();
    }
}

int TutorialController::moveDirection(Vec2 start, Vec2 end) {
    // The angle runs from -180 to 180 with 0 to the right and 90 up: 10 right and 30 up is about
    // 72, so up. Left straddles the jump between 180 and -180, which is why its test joins two
    // ranges with "or".
    const double angle = std::atan2(double(end.y - start.y), double(end.x - start.x)) * 180.0 / M_PI;
    log("angle is now %f", angle);
    if (angle > -45 && angle < 45) return kSwipeRight;
    if (angle > 45 && angle < 135) return kSwipeUp;
    if (angle > 135 || angle < -135) return kSwipeLeft;
    if (angle > -135 && angle < -45) return kSwipeDown;
    // The comparisons are strict, so an angle of exactly 45 or 135, either sign, belongs to no
    // direction and ends here.
    return 0;
}
