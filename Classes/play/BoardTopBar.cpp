/*
 * Builds the row of captions and numbers above the board and rewrites the numbers on request.
 * init() creates two captions and four number labels, all starting at "0", and gives each number
 * its own tag. The public setters all go through setNumber(), which finds the label by that tag,
 * so no label pointers are kept as members.
 */
#include "play/BoardTopBar.h"

#include <cstdio>

#include "APLib/APLabel.h"
#include "APLib/GameBase.h"
#include "APLib/Layout.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/label/Label.h"
#include "engine/scene/Director.h"

using namespace engine;

namespace {

constexpr const char* kNumberFont = "font/Marker Felt";

}  // namespace

BoardTopBar* BoardTopBar::create() { return createWithInit<BoardTopBar>(); }

BoardTopBar* BoardTopBar::getInstance() { return current(); }

bool BoardTopBar::init() {
    if (!Layer::init()) return false;
    becomeCurrent();
    const float m = ipadAdaptation;
    const float h = Director::getInstance()->getVisibleSize().height;

    // Each caption ends 5 points before the number it introduces.
    struct Caption {
        const char* key;
        Vec2 position;
    };
    const Caption captions[] = {{"backshow1", {m + 130, 0.95f * h}}, {"backshow2", {m + 325, 0.95f * h}}};
    for (const Caption& caption : captions) {
        // A label that cannot be created is skipped and init() still succeeds; setNumber() then
        // finds no child under that tag and does nothing.
        if (Label* label = APLabel::create(1, "", GameBase::getCString(caption.key), 35, false)) {
            label->setAnchorPoint(Vec2(1, 0.4f));
            label->setPosition(caption.position);
            addChild(label);
        }
    }

    struct Number {
        int tag;
        float size;
        Vec2 anchor;
        Vec2 position;
    };
    // The anchor decides which way a number grows: stage and target grow to the right from their
    // captions, the score spreads from its centre, and the coins, with anchor x 1, keep their
    // right edge at m + 580 and grow to the left.
    const Number numbers[] = {
        {kScoreTag, 60, {0.5f, 0.5f}, {m + 340, 0.87f * h}},
        {kTargetTag, 45, {0, 0.4f}, {m + 330, 0.95f * h}},
        {kStageTag, 45, {0, 0.4f}, {m + 135, 0.95f * h}},
        {kCoinsTag, 45, {1, 0.5f}, {m + 580, 0.96f * h}},
    };
    for (const Number& number : numbers) {
        if (Label* label = APLabel::create(1, kNumberFont, "0", number.size, false)) {
            label->setAnchorPoint(number.anchor);
            label->setPosition(number.position);
            addChild(label, 1, number.tag);
        }
    }
    return true;
}

BoardTopBar::~BoardTopBar() = default;

void BoardTopBar::setNumber(int tag, int value) {
    char text[50];
    std::snprintf(text, sizeof text, "%d", value);
    // The coins are set every frame; lay the text out again only when it changed.
    auto* label = dynamic_cast<Label*>(getChildByTag(tag));
    if (label && label->getString() != text) label->setString(text);
}

void BoardTopBar::setShowScore(int score) { setNumber(kScoreTag, score); }
void BoardTopBar::setTargetScore(int target) { setNumber(kTargetTag, target); }
void BoardTopBar::setStage(int stage) { setNumber(kStageTag, stage); }
void BoardTopBar::setCoins(int coins) { setNumber(kCoinsTag, coins); }
