/*
 * Owns the running actions through one entry per target, with a map beside the list for lookup by
 * node. Removing an action only empties its slot and stops it; compact() later erases empty slots
 * and then entries left without actions. While update() is stepping, the removal methods leave
 * that erasing to the end of the pass, so the indexes and entry pointers in use stay valid.
 * Outside a pass they compact at once.
 */
#include "engine/actions/ActionManager.h"

#include <algorithm>

#include "engine/actions/Action.h"
#include "engine/base/Log.h"
#include "engine/scene/Node.h"

namespace engine {

ActionManager::ActionManager() = default;

ActionManager::~ActionManager() {
    for (auto& e : entries_)
        for (auto& a : e->actions)
            if (a) a->stop();
}

ActionManager::Entry* ActionManager::find(const Node* target) const {
    auto it = byTarget_.find(target);
    return it == byTarget_.end() ? nullptr : it->second;
}

void ActionManager::addAction(Action* action, Node* target, bool paused) {
    if (!action || !target) return;
    // startWithTarget sets the target and stop clears it, so one instance runs on one node at a
    // time and can be added again after it has stopped.
    if (action->getTarget()) {
        log("ActionManager: action is already running; run a clone instead");
        return;
    }
    Entry* e = find(target);
    if (!e) {
        // Entries are allocated one by one, so the pointers held in the map and by a running pass
        // survive growth of the list. The paused argument counts only for a new entry; an existing
        // one keeps its state.
        entries_.push_back(std::make_unique<Entry>(Entry{target, {}, paused}));
        e = entries_.back().get();
        byTarget_[target] = e;
    }
    e->actions.emplace_back(action);
    action->startWithTarget(target);
}

void ActionManager::removeSlot(Entry& e, size_t index) {
    // The slot is emptied before stop() runs, so code called from stop() no longer finds the
    // action, while the local reference keeps it alive until stop() returns.
    RefPtr<Action> action = std::move(e.actions[index]);
    e.actions[index] = nullptr;
    needsCompact_ = true;
    if (action) action->stop();
}

void ActionManager::removeAction(Action* action) {
    if (!action) return;
    // The original target is used because it outlives stop(), which clears the current one.
    if (Entry* e = find(action->getOriginalTarget())) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i].get() == action) {
                removeSlot(*e, i);
                break;
            }
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeActionByTag(int tag, Node* target) {
    if (Entry* e = find(target)) {
        for (size_t i = 0; i < e->actions.size(); ++i) {
            if (e->actions[i] && e->actions[i]->getTag() == tag) {
                removeSlot(*e, i);
                break;
            }
        }
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsByTag(int tag, Node* target) {
    if (Entry* e = find(target)) {
        for (size_t i = 0; i < e->actions.size(); ++i)
            if (e->actions[i] && e->actions[i]->getTag() == tag) removeSlot(*e, i);
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActionsFromTarget(Node* target) {
    if (Entry* e = find(target)) {
        for (size_t i = 0; i < e->actions.size(); ++i) removeSlot(*e, i);
    }
    if (!updating_) compact();
}

void ActionManager::removeAllActions() {
    for (auto& e : entries_)
        for (size_t i = 0; i < e->actions.size(); ++i) removeSlot(*e, i);
    if (!updating_) compact();
}

Action* ActionManager::getActionByTag(int tag, const Node* target) const {
    if (Entry* e = find(target)) {
        for (auto& a : e->actions)
            if (a && a->getTag() == tag) return a.get();
    }
    return nullptr;
}

size_t ActionManager::getNumberOfRunningActionsInTarget(const Node* target) const {
    Entry* e = find(target);
    if (!e) return 0;
    return static_cast<size_t>(std::count_if(e->actions.begin(), e->actions.end(),
                                             [](const auto& a) { return a.get() != nullptr; }));
}

size_t ActionManager::getNumberOfRunningActions() const {
    size_t n = 0;
    for (auto& e : entries_) n += getNumberOfRunningActionsInTarget(e->target);
    return n;
}

bool ActionManager::hasActiveActions() const {
    for (auto& e : entries_) {
        if (e->paused) continue;
        for (auto& a : e->actions)
            if (a) return true;
    }
    return false;
}

void ActionManager::pauseTarget(Node* target) {
    // A node without an entry leaves no record of the pause; its next addAction decides by its own
    // argument.
    if (Entry* e = find(target)) e->paused = true;
}

void ActionManager::resumeTarget(Node* target) {
    if (Entry* e = find(target)) e->paused = false;
}

void ActionManager::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    for (auto& e : entries_) std::erase_if(e->actions, [](const auto& a) { return a.get() == nullptr; });
    std::erase_if(entries_, [this](const std::unique_ptr<Entry>& e) {
        if (!e->actions.empty()) return false;
        byTarget_.erase(e->target);
        return true;
    });
}

void ActionManager::update(float dt) {
    updating_ = true;
    // Actions run during the pass, on any target, wait for the next frame.
    const size_t entryCount = entries_.size();
    // If a node starts the pass with 2 actions and the first one adds a third, the count stays 2
    // and the third is first stepped in the next frame.
    passCounts_.resize(entryCount);
    for (size_t i = 0; i < entryCount; ++i) passCounts_[i] = entries_[i]->actions.size();
    for (size_t i = 0; i < entryCount; ++i) {
        Entry* e = entries_[i].get();
        // A target destroyed earlier in this pass leaves only empty slots; never touch it.
        if (e->paused ||
            std::none_of(e->actions.begin(), e->actions.end(), [](auto& a) { return a.get() != nullptr; }))
            continue;
        // Without this reference, an action that removes the node from its parent could destroy it
        // while its remaining actions still have to step.
        RefPtr<Node> keep(e->target);
        const size_t actionCount = passCounts_[i];
        // The pause flag is read again before each action, so an action that pauses its own node
        // also holds back the later ones in this frame.
        for (size_t j = 0; j < actionCount && !e->paused; ++j) {
            Action* raw = e->actions[j].get();
            if (!raw) continue;
            // Keeps the action alive through its own step, even if that step empties the slot.
            RefPtr<Action> action(raw);
            action->step(dt);
            // The step may have removed the action (or everything on the node) already.
            if (e->actions[j].get() == raw && action->isDone()) removeSlot(*e, j);
        }
    }
    updating_ = false;
    compact();
}

}  // namespace engine
