/*
 * Turns an action's progress into a frame index and puts that frame on a sprite when the index
 * changes. Frames, delay and loop count live in the animation object, while the target sprite, its
 * earlier picture and the index shown last belong to the action playing it. Starting resets that
 * state, and stopping may give the picture back.
 */
#include "engine/anim/Animation.h"

#include <algorithm>
#include <cmath>

#include "engine/render/TextureCache.h"
#include "engine/sprite/Sprite.h"

namespace engine {

Animation* Animation::create() { return createWithInit<Animation>(); }

Animation* Animation::createWithSpriteFrames(const std::vector<SpriteFrame*>& frames, float delayPerUnit,
                                             unsigned loops) {
    Animation* a = create();
    for (SpriteFrame* f : frames) a->addSpriteFrame(f);
    a->delayPerUnit_ = delayPerUnit;
    a->loops_ = loops;
    return a;
}

void Animation::addSpriteFrame(SpriteFrame* frame) {
    if (frame) frames_.push_back(frame);
}

void Animation::addSpriteFrameWithFile(const std::string& filename) {
    Texture2D* t = TextureCache::getInstance().addImage(filename);
    if (t) addSpriteFrame(SpriteFrame::createWithTexture(t, Rect(Vec2(), t->getContentSize())));
}

Animate* Animate::create(Animation* animation) {
    if (!animation) return nullptr;
    return createWithInit<Animate>(animation);
}

bool Animate::init(Animation* animation) {
    animation_ = animation;
    // A loop count of 0 plays as 1, here and in update. The length is fixed at this point, so
    // frames or a delay set later do not change it.
    return initWithDuration(animation->getDuration() * float(std::max(1u, animation->getLoops())));
}

void Animate::startWithTarget(Node* target) {
    ActionInterval::startWithTarget(target);
    sprite_ = dynamic_cast<Sprite*>(target);
    original_ = sprite_ ? sprite_->getSpriteFrame() : nullptr;
    // -1 matches no frame, so the first update sets a picture.
    shown_ = -1;
}

void Animate::update(float t) {
    const auto& frames = animation_->getFrames();
    if (!sprite_ || frames.empty()) return;
    const int n = int(frames.size());
    const float loops = float(std::max(1u, animation_->getLoops()));
    // Position within the current loop; the last frame holds to the very end.
    float units = std::clamp(t, 0.0f, 1.0f) * loops * float(n);
    // With 4 frames and 2 loops, t = 0.625 gives units = 5 and index 5 % 4 = 1. At t = 1 units
    // would be 8 and wrap to frame 0, hence the separate case. The small addend keeps a product
    // just under a whole number from showing the previous frame.
    int index = t >= 1.0f ? n - 1 : int(std::floor(units + 1e-4f)) % n;
    if (index != shown_) {
        sprite_->setSpriteFrame(frames[size_t(index)].get());
        shown_ = index;
    }
}

void Animate::stop() {
    if (sprite_ && original_ && animation_->getRestoreOriginalFrame())
        sprite_->setSpriteFrame(original_.get());
    sprite_ = nullptr;
    ActionInterval::stop();
}

}  // namespace engine
