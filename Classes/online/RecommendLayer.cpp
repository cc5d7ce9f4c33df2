/*
 * Shows one recommended game's picture in a modal dialog and turns the first tap into either a
 * download or a dismissal. create builds the sliding holder, and createIcon must follow to supply
 * the picture, the address and the owner. Both kinds of tap end in closeButtonCall, which restarts
 * the owner and closes the dialog.
 */
#include "online/RecommendLayer.h"

#include "engine/actions/Actions.h"
#include "engine/base/Log.h"
#include "engine/events/Touch.h"
#include "engine/scene/Director.h"
#include "engine/sprite/Sprite.h"
#include "online/GeneralizeServer.h"
#include "online/RecommendGame.h"
#include "platform/tools.h"

RecommendLayer* RecommendLayer::create() {
    auto* popup = new RecommendLayer();
    if (popup->init()) {
        popup->autorelease();
        return popup;
    }
    delete popup;
    return nullptr;
}

bool RecommendLayer::init() {
    if (!initDialog(kBackdropAlpha)) return false;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    holder_ = engine::Node::create();
    // The holder starts one window height up and ends at (0, 0), where its coordinates match the
    // window's and the picture is centred.
    holder_->setPosition(0, win.height);
    addChild(holder_, 1, kHolderTag);
    // Drops in from above and overshoots a little.
    holder_->runAction(engine::EaseBackOut::create(engine::MoveTo::create(kSlideTime, {0, 0})));
    return true;
}

void RecommendLayer::createIcon(engine::SpriteFrame* picture, const std::string& downloadUrl,
                                RecommendGame* owner, const std::string& recommendedId) {
    // Stored before the picture is checked, so a popup without a picture can still be dismissed
    // and move its owner on.
    downloadUrl_ = downloadUrl;
    owner_ = owner;
    recommendedId_ = recommendedId;
    if (!picture) return;
    picture_ = engine::Sprite::createWithSpriteFrame(picture);
    if (!picture_) return;
    engine::Size win = engine::Director::getInstance()->getWinSize();
    picture_->setPosition(win.width / 2, win.height / 2);
    holder_->addChild(picture_, 1, kPictureTag);
}

void RecommendLayer::onDialogTouchBegan(engine::Touch* touch) {
    engine::logLine("StartLayer touch layer ");
    // One answer per popup: a second tap while it closes changes nothing.
    if (closing_) return;
    // The holder may still be sliding, so the picture's box is measured where it is now.
    engine::Vec2 point = holder_->convertToNodeSpace(touch->getLocation());
    // The bounding box is in the holder's coordinates, hence the converted point.
    if (picture_ && picture_->getBoundingBox().containsPoint(point)) {
        playButtonCall();
        return;
    }
    // Set at once rather than after the delay, so taps during the wait are ignored.
    closing_ = true;
    runAction(engine::Sequence::create(engine::DelayTime::create(kCloseDelay),
                                       engine::CallFunc::create([this] { closeButtonCall(); })));
}

void RecommendLayer::playButtonCall() {
    closing_ = true;
    if (GeneralizeServer* client = GeneralizeServer::getInstance()) client->GameRecommed(recommendedId_, 0);
    tools::openUrl(downloadUrl_);
    closeButtonCall();
}

void RecommendLayer::closeButtonCall() {
    // The owner is told first, and no member is used after close().
    if (owner_) owner_->showGame();
    close();
}
