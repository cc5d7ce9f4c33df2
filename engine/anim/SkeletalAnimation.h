#pragma once
// The skeletal-animation node, reduced to what the game needs: an animation exported as
// "<folder>/<name>.ExportJson" (a name, the atlas plist next to it, and movements, each a frame
// sequence with its fps and loop flag) played as a sequence of sprite frames. Load the data once with
// SkeletalAnimationCache::addFile, then create nodes by name. update(dt) advances the movement every
// frame while the node runs.

#include <map>
#include <string>
#include <vector>

#include "engine/sprite/Sprite.h"

namespace engine {

struct SkeletalMovement {
    std::string name;
    float fps = 24;
    bool loop = true;
    std::vector<std::string> frames;  // sprite frame names in the atlas
};

struct SkeletalAnimationData {
    std::string name;
    std::vector<SkeletalMovement> movements;
    std::string file;   // the ExportJson it came from
    std::string atlas;  // its atlas plist; loaded when the first node is made
};

class SkeletalAnimationCache {
  public:
    static SkeletalAnimationCache& getInstance();
    static void reset() { getInstance().data_.clear(); }

    // Reads the ExportJson; its atlas goes into the sprite-frame cache only when the first node is
    // made, so an animation that is never shown costs no picture memory. False (and a log line) when
    // the file or its movements are unusable. Loading a name again replaces it.
    bool addFile(const std::string& exportJson);
    const SkeletalAnimationData* getData(const std::string& name) const;
    void removeData(const std::string& name) { data_.erase(name); }

  private:
    std::map<std::string, SkeletalAnimationData> data_;
};

class SkeletalAnimation : public Sprite {
  public:
    // nullptr (and a log line) when no data of that name was loaded or its atlas cannot be loaded.
    static SkeletalAnimation* create(const std::string& name);
    bool initWithName(const std::string& name);

    // Starts a movement from its first frame at its own fps and loop flag; an unknown index or name
    // logs and leaves the node as it is.
    void playWithIndex(int index);
    void play(const std::string& movementName);
    void stop() { playing_ = false; }
    bool isPlaying() const { return playing_; }
    int getCurrentMovementIndex() const { return movement_; }
    int getCurrentFrameIndex() const { return frame_; }
    const SkeletalAnimationData& getData() const { return data_; }

    void update(float dt) override;

  private:
    void showFrame(int index);

    SkeletalAnimationData data_;
    int movement_ = -1;
    int frame_ = 0;
    double time_ = 0;
    bool playing_ = false;
};

}  // namespace engine
