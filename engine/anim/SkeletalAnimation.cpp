/*
 * Turns exported JSON into movement data and shows it as a timed sequence of sprite frames. The
 * cache parses a file into movements under the name the file gives itself; a node then looks that
 * name up, loads the atlas and copies the data. Playing a movement resets the clock, and update
 * turns the elapsed time into a frame index that showFrame resolves to a picture. So addFile must
 * come before create, and a new node shows a still first frame until a movement is played.
 */
#include "engine/anim/SkeletalAnimation.h"

#include <rapidjson/document.h>

#include <cmath>

#include "engine/base/Log.h"
#include "engine/render/AssetPath.h"
#include "engine/sprite/SpriteFrameCache.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/JsonParse.h"

namespace engine {

SkeletalAnimationCache& SkeletalAnimationCache::getInstance() {
    static SkeletalAnimationCache cache;
    return cache;
}

bool SkeletalAnimationCache::addFile(const std::string& exportJson) {
    std::string text;
    if (!FileUtils::getInstance()->readFile(exportJson, text)) {
        log("anim: cannot read %s", exportJson.c_str());
        return false;
    }
    rapidjson::Document doc;
    std::string why;
    if (!parseJson(doc, text, why)) {
        log("anim: %s is not valid JSON: %s", exportJson.c_str(), why.c_str());
        return false;
    }
    if (!doc.IsObject() || !doc.HasMember("name") || !doc["name"].IsString() ||
        !doc.HasMember("movements") || !doc["movements"].IsArray()) {
        log("anim: %s is not a usable animation file", exportJson.c_str());
        return false;
    }
    SkeletalAnimationData data;
    data.name = doc["name"].GetString();
    data.file = exportJson;
    if (doc.HasMember("atlas") && doc["atlas"].IsString())
        data.atlas = assetDirectoryOf(exportJson) + doc["atlas"].GetString();
    for (const auto& m : doc["movements"].GetArray()) {
        if (!m.IsObject()) continue;
        SkeletalMovement mv;
        if (m.HasMember("name") && m["name"].IsString()) mv.name = m["name"].GetString();
        // A missing, zero or negative fps keeps the default of 24, so the step computed in update
        // never stands still or runs backwards.
        if (m.HasMember("fps") && m["fps"].IsNumber() && m["fps"].GetDouble() > 0)
            mv.fps = float(m["fps"].GetDouble());
        if (m.HasMember("loop") && m["loop"].IsBool()) mv.loop = m["loop"].GetBool();
        if (m.HasMember("frames") && m["frames"].IsArray())
            for (const auto& f : m["frames"].GetArray())
                if (f.IsString()) mv.frames.push_back(f.GetString());
        // Movements without frames are dropped, because update divides by the frame count and
        // showFrame indexes the list unchecked. Dropping one moves later movements down: if the
        // second of three is empty, the third gets index 1.
        if (!mv.frames.empty()) data.movements.push_back(std::move(mv));
    }
    if (data.movements.empty()) {
        log("anim: %s has no movement with frames", exportJson.c_str());
        return false;
    }
    // The key is the name inside the JSON, not the path, so two files with the same name share one
    // entry.
    data_[data.name] = std::move(data);
    return true;
}

// The pointer refers to the cache's own entry and is valid only until that name is removed or the
// cache is reset.
const SkeletalAnimationData* SkeletalAnimationCache::getData(const std::string& name) const {
    auto it = data_.find(name);
    return it == data_.end() ? nullptr : &it->second;
}

SkeletalAnimation* SkeletalAnimation::create(const std::string& name) {
    auto* node = new SkeletalAnimation();
    if (node->initWithName(name)) return static_cast<SkeletalAnimation*>(node->autorelease());
    delete node;
    return nullptr;
}

bool SkeletalAnimation::initWithName(const std::string& name) {
    const SkeletalAnimationData* data = SkeletalAnimationCache::getInstance().getData(name);
    if (!data) {
        log("anim: no animation data named %s", name.c_str());
        return false;
    }
    // Loaded once; later nodes find it in the cache.
    if (!data->atlas.empty() && !SpriteFrameCache::getInstance().addSpriteFramesWithFile(data->atlas)) {
        log("anim: %s: atlas %s cannot be loaded", data->file.c_str(), data->atlas.c_str());
        return false;
    }
    if (!Sprite::init()) return false;
    // The node keeps its own copy, so replacing or removing the cache entry does not disturb it.
    // It must be set before showFrame, which reads the movements from it.
    data_ = *data;
    showFrame(0);
    scheduleUpdate();
    return true;
}

void SkeletalAnimation::playWithIndex(int index) {
    if (index < 0 || index >= int(data_.movements.size())) {
        log("anim: %s has no movement %d", data_.name.c_str(), index);
        return;
    }
    movement_ = index;
    time_ = 0;
    playing_ = true;
    showFrame(0);
}

void SkeletalAnimation::play(const std::string& movementName) {
    // When two movements share a name, the first one in the file plays.
    for (size_t i = 0; i < data_.movements.size(); ++i)
        if (data_.movements[i].name == movementName) return playWithIndex(int(i));
    log("anim: %s has no movement %s", data_.name.c_str(), movementName.c_str());
}

void SkeletalAnimation::showFrame(int index) {
    // Before any movement is played movement_ is -1, and the first movement supplies the still
    // picture.
    const SkeletalMovement& mv = data_.movements[size_t(movement_ < 0 ? 0 : movement_)];
    frame_ = index;
    // A frame name unknown to the cache leaves the previous picture up. frame_ has moved on
    // already, so update does not look the name up again on each tick.
    if (SpriteFrame* f = SpriteFrameCache::getInstance().getSpriteFrameByName(mv.frames[size_t(index)]))
        setSpriteFrame(f);
}

void SkeletalAnimation::update(float dt) {
    if (!playing_) return;
    const SkeletalMovement& mv = data_.movements[size_t(movement_)];
    const int n = int(mv.frames.size());
    time_ += dt;
    // A small tolerance so that, under a fixed step, frame k shows exactly from k / fps on.
    long long step = (long long)std::floor(time_ * mv.fps + 1e-6);
    int index;
    if (mv.loop) {
        // With 5 frames at 24 fps, half a second gives step 12, and 12 % 5 shows frame 2.
        index = int(step % n);
    } else if (step >= n - 1) {
        // A one-shot movement stops as soon as its last frame appears: with 5 frames that is step
        // 4. A long dt that skips past the end lands here too, and the last frame stays visible.
        index = n - 1;
        playing_ = false;
    } else {
        index = int(step);
    }
    if (index != frame_) showFrame(index);
}

}  // namespace engine
