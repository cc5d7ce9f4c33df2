#include "platform/GameThread.h"

#include <utility>

#include "engine/scene/Director.h"

void postToGameThread(std::function<void()> task) { engine::Director::getInstance()->postTask(std::move(task)); }

void runAfterGameTime(float seconds, std::function<void()> task) {
    (void)seconds;
    (void)task;
}
