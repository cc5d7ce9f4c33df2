// Stand-ins for the play scene and its effects layer, until they land. The
// effects layer leaves a label with the points for every flying and big score, so tests can find
// them the way they will on the real layer.

#include <string>

#include "engine/actions/Actions.h"
#include "engine/events/EventListenerKeyboard.h"
#include "engine/label/Label.h"
#include "play/ChessBoard.h"
#include "play/EffectManager.h"

namespace {
// Set by init() and cleared by the destructor, so getInstance() returns null until a board has
// been initialised and again after the current one is gone.
ChessBoard* s_board = nullptr;
EffectManager* s_effects = nullptr;
}  // namespace

ChessBoard* ChessBoard::create() { return engine::createWithInit<ChessBoard>(); }
ChessBoard* ChessBoard::getInstance() { return s_board; }
bool ChessBoard::init() {
    s_board = this;
    return engine::Layer::init();
}
ChessBoard::~ChessBoard() {
    // With two boards alive the later init() owns the pointer; the check keeps the older board's
    // destruction from clearing it.
    if (s_board == this) s_board = nullptr;
}
void ChessBoard::succGameHandle() { ++succCalls; }
void ChessBoard::failGameHandle() { ++failCalls; }

EffectManager* EffectManager::create() { return engine::createWithInit<EffectManager>(); }
EffectManager* EffectManager::getInstance() { return s_effects; }
bool EffectManager::init() {
    s_effects = this;
    return engine::Layer::init();
}
EffectManager::~EffectManager() {
    if (s_effects == this) s_effects = nullptr;
}
void EffectManager::particleRemove(const engine::Vec2&, int) {}
void EffectManager::scoreAnimate(const engine::Vec2& position, int points) {
    auto* label = engine::Label::createWithTTF(std::to_string(points), "font/Arial.ttf", 50);
    label->setPosition(position);
    addChild(label, 1);
}
// Builds the same label as scoreAnimate() but at local order 3 instead of 1, so a big score draws
// over the flying ones.
void EffectManager::bigScoreJump(const engine::Vec2& position, int points) {
    auto* label = engine::Label::createWithTTF(std::to_string(points), "font/Arial.ttf", 50);
    label->setPosition(position);
    addChild(label, 3);
}
void EffectManager::fontParticle(int removed) { praiseQueue_.push_back(removed); }
void EffectManager::showBigFontPart() {}
void EffectManager::showStarAddPart() {}
// Runs the callback after 2.2 s, the banner's 0.5 + 1.3 + 0.4 in PlayTables.h; both numbers are
// ignored.
void EffectManager::startLabelPart(std::function<void()> callback, int, int) {
    runAction(engine::Sequence::create(engine::DelayTime::create(2.2f), engine::CallFunc::create(callback)));
}
void EffectManager::endGameLabel(int) {}
// Shares praiseQueue_ with fontParticle(), which queues plain tile counts; the added 100000 tells
// the two apart, so a bonus of 500 is queued as 100500.
void EffectManager::updateLabel(int bonus) { praiseQueue_.push_back(100000 + bonus); }
void EffectManager::endLabelPart(std::function<void()> callback) {
    runAction(engine::Sequence::create(engine::DelayTime::create(0.81f), engine::CallFunc::create(callback)));
}
void EffectManager::cleanLayer() { removeAllChildren(); }
void EffectManager::removeSelf(engine::Node* node) { node->removeFromParent(); }
