#pragma once
// Keeps the running actions of every node and steps them once per frame, targets in the order they
// first got an action, each target's actions in the order they were run. Targets are retained while
// their actions step, so an action may remove its own node. Actions run or removed during a pass take
// effect from the next one (a removed action is never stepped again).

#include <cstddef>
#include <memory>
#include <unordered_map>
#include <vector>

#include "engine/base/Ref.h"

namespace engine {

class Action;
class Node;

class ActionManager {
public:
    ActionManager();
    ~ActionManager();
    ActionManager(const ActionManager&) = delete;
    ActionManager& operator=(const ActionManager&) = delete;

    void addAction(Action* action, Node* target, bool paused);
    void removeAction(Action* action);
    void removeActionByTag(int tag, Node* target);
    void removeAllActionsByTag(int tag, Node* target);
    void removeAllActionsFromTarget(Node* target);
    void removeAllActions();
    Action* getActionByTag(int tag, const Node* target) const;
    size_t getNumberOfRunningActionsInTarget(const Node* target) const;
    size_t getNumberOfRunningActions() const;
    // Whether the next update would step any action (one on a target that is not paused).
    bool hasActiveActions() const;

    void pauseTarget(Node* target);
    void resumeTarget(Node* target);

    void update(float dt);

private:
    struct Entry {
        Node* target;
        std::vector<RefPtr<Action>> actions;  // null slots are removed actions awaiting compaction
        bool paused;
    };

    Entry* find(const Node* target) const;
    void removeSlot(Entry& entry, size_t index);
    void compact();

    std::vector<std::unique_ptr<Entry>> entries_;
    std::unordered_map<const Node*, Entry*> byTarget_;
    std::vector<size_t> passCounts_;  // actions per entry when the current pass began
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
