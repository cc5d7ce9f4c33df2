#pragma once
// Hands work to the game thread. The host may report from its own threads, while everything its reports
// touch (the store, the scenes, the player record) belongs to the game thread.

#include <functional>

// Thread-safe; the task runs on the game thread during the next frame.
void postToGameThread(std::function<void()> task);
// Game thread only; the task runs once the given game time has passed.
void runAfterGameTime(float seconds, std::function<void()> task);
