#include "platform/GameThread.h"

#include <utility>

#include "engine/base/Ref.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scheduler.h"

namespace {

// Scheduler target of one delayed task; the timer's callback owns it, so it goes with the timer.
class DelayedTask : public engine::Ref {};

}  // namespace

void postToGameThread(std::function<void()> task) {
    engine::Director::getInstance()->postTask(std::move(task));
}

void runAfterGameTime(float seconds, std::function<void()> task) {
    auto* raw = new DelayedTask;
    engine::RefPtr<DelayedTask> target(raw);
    raw->release();
    engine::Director::getInstance()->getScheduler()->schedule(
        [target, task = std::move(task)](float) { task(); }, target.get(), 0, 0, seconds, false,
        "host.delayedTask");
}
