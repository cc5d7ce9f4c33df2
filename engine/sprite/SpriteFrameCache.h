#pragma once
// Process-wide registry of named sprite frames, filled from atlas property lists ("play/unit.plist":
// a `frames` dictionary of name -> x, y, w, h and a `metadata` dictionary naming the texture next to
// the plist). Sprites made from "#name" or a frame name look frames up here.

#include <map>
#include <set>
#include <string>

#include "engine/sprite/SpriteFrame.h"

namespace engine {

class SpriteFrameCache {
  public:
    static SpriteFrameCache& getInstance();
    static void reset();

    // Loads every frame of an atlas; the texture is the one its metadata names. A second call for
    // the same file does nothing. Returns false (and logs) when the file or its texture is unusable.
    bool addSpriteFramesWithFile(const std::string& plist);
    // The same, with the texture given instead of read from the metadata.
    bool addSpriteFramesWithFile(const std::string& plist, const std::string& textureFile);
    bool isSpriteFramesWithFileLoaded(const std::string& plist) const { return loaded_.count(plist) > 0; }
    void addSpriteFrame(SpriteFrame* frame, const std::string& name);
    // nullptr and a log line when no frame has that name.
    SpriteFrame* getSpriteFrameByName(const std::string& name) const;
    void removeSpriteFrameByName(const std::string& name) { frames_.erase(name); }
    void removeSpriteFramesFromFile(const std::string& plist);
    void removeSpriteFrames();

  private:
    bool load(const std::string& plist, const std::string* textureFile);

    std::map<std::string, RefPtr<SpriteFrame>> frames_;
    std::map<std::string, std::set<std::string>> framesOfFile_;
    std::set<std::string> loaded_;
};

}  // namespace engine
