/*
 * Shows a coin change as a label that blinks three times in one second, then removes itself from
 * the parent.
 */
#include <string>

#include "DataManager/DataController.h"
#include "engine/actions/Actions.h"
#include "engine/label/Label.h"

void DataController::coinsAnimate(int amount, const engine::Vec2& position, engine::Node* parent) {
    if (!parent) return;
    // to_string supplies the minus sign, so only positive amounts need a prefix: 12 gives "+12",
    // -40 gives "-40".
    std::string text = (amount >= 1 ? "+" : "") + std::to_string(amount);
    engine::Label* label = engine::Label::createWithBMFont("font/wenzi.fnt", text);
    if (!label) return;
    label->setPosition(position);
    parent->addChild(label, 10);
    label->setScale(0.5f);
    label->runAction(engine::Sequence::create(engine::Blink::create(1.0f, 3), engine::RemoveSelf::create()));
}
