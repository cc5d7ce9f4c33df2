/*
 * Waits on a repeating timer for a recommended game's pictures and then shows its icon as a
 * button. showGame borrows a game from the client, notes the client's generation and starts the
 * timer. tick then either shows the icon and stops, or gives up after a fixed number of tries and
 * starts over with showGame. The game pointer belongs to the client, so it is checked through
 * getCurrentGame before later use. A tap hands this layer to the popup, which calls showGame again
 * when it closes.
 */
#include "online/RecommendGame.h"

#include "engine/actions/Actions.h"
#include "engine/scene/Director.h"
#include "engine/sprite/SpriteFrame.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/ui/Button.h"
#include "online/GameParam.h"
#include "online/GeneralizeServer.h"
#include "online/RecommendLayer.h"
#include "screens/ScreenHooks.h"

namespace {
constexpr const char* kTickKey = "recommendTick";
}  // namespace

RecommendGame* RecommendGame::create(const engine::Vec2& iconPosition) {
    auto* view = new RecommendGame();
    if (view->init(iconPosition)) {
        view->autorelease();
        return view;
    }
    delete view;
    return nullptr;
}

void RecommendGame::installScreenHook() {
    ScreenHooks::get().addRecommendGame = [](engine::Node* parent, float x, float y, int z) {
        if (RecommendGame* view = RecommendGame::create({x, y})) parent->addChild(view, z);
    };
}

bool RecommendGame::init(const engine::Vec2& iconPosition) {
    if (!Layer::init()) return false;
    current_ = nullptr;
    ticks_ = 0;
    iconPosition_ = iconPosition;
    showGame();
    return true;
}

void RecommendGame::showGame() {
    GeneralizeServer* client = GeneralizeServer::getInstance();
    // Without a client there is nothing to wait for (its absence has been reported once).
    if (!client) return;
    // May be null; tick then asks again. The generation is read right after it, so the two
    // describe the same client.
    current_ = client->GetMoreGameInfo();
    clientGeneration_ = GeneralizeServer::getGeneration();
    schedule([this](float) { tick(); }, kTickInterval, kTickKey);
    ticks_ = 0;
}

void RecommendGame::tick() {
    GeneralizeServer* client = GeneralizeServer::peekInstance();
    if (!client) {
        unschedule(kTickKey);
        return;
    }
    current_ = getCurrentGame();
    if (!current_) {
        // Reached without a game or after the client was replaced. The pictures are checked from
        // the next tick on, and this tick still counts towards the limit.
        current_ = client->GetMoreGameInfo();
        clientGeneration_ = GeneralizeServer::getGeneration();
    } else if (client->isImageExsit(current_->fullImagePath) &&
               client->isImageExsit(current_->fullIconButton)) {
        // A file that exists but gives no frame falls through to the counter, so a broken picture
        // also ends in a change of game.
        if (engine::SpriteFrame* icon = client->GetSpriteFromWriteablePath(current_->fullIconButton)) {
            // The button finds its picture by frame name, so the frame must be in the cache before
            // showIconButton runs.
            engine::SpriteFrameCache::getInstance().addSpriteFrame(icon, current_->fullIconButton);
            showIconButton();
            unschedule(kTickKey);
            return;
        }
    }
    if (++ticks_ >= kTicksPerGame) {
        // Stops the timer first, because showGame schedules a new one under the same key.
        unschedule(kTickKey);
        showGame();
    }
}

// Compares generations without touching the pointer, so a game of a destroyed client is never
// dereferenced here.
const tagMOREGAMEINFO* RecommendGame::getCurrentGame() const {
    return clientGeneration_ == GeneralizeServer::getGeneration() ? current_ : nullptr;
}

void RecommendGame::showIconButton() {
    // Comes before the switch is read, so an old icon disappears even when "recommend" is off.
    removeChildByTag(kIconTag, true);
    if (GameParam::getInstance()->getParamInt("recommend") != 1) return;
    const std::string& frame = current_->fullIconButton;
    engine::Button* icon = engine::Button::create(frame, frame, "", engine::Button::TextureResType::Plist);
    if (!icon) return;
    icon->setPosition(iconPosition_);
    addChild(icon, kIconZ, kIconTag);
    icon->setScale(kIconScale);
    // One pulse takes 1.5 + 1.0 = 2.5 s and ends at the starting scale, so the repeat has no jump.
    icon->runAction(engine::RepeatForever::create(
        engine::Sequence::create(engine::ScaleTo::create(kIconGrowTime, kIconPulseScale),
                                 engine::ScaleTo::create(kIconShrinkTime, kIconScale))));
    icon->addClickEventListener([this](engine::Ref*) { iconHandler(); });
}

void RecommendGame::iconHandler() {
    removeChildByTag(kIconTag, true);
    GeneralizeServer* client = GeneralizeServer::getInstance();
    RecommendLayer* popup = RecommendLayer::create();
    const tagMOREGAMEINFO* game = getCurrentGame();
    if (!client || !game || !popup) return;
    popup->createIcon(client->GetSpriteFromWriteablePath(game->fullImagePath), game->downloadUrl, this,
                      game->appId);
    popup->setPosition(0, 0);
    addChild(popup, kPopupZ);
}
