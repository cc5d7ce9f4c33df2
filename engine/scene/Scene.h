#pragma once
// The root of a screen's node tree, as big as the design area. The director runs one scene at a
// time; replacing it exits and cleans up the old one.

#include "engine/scene/Node.h"

namespace engine {

class Scene : public Node {
public:
    static Scene* create();
    bool init() override;
};

}  // namespace engine
