#pragma once
// Runs per-frame updates and keyed timers for targets (usually nodes). The director calls update(dt)
// once per tick; updates run first, in the order they were scheduled, then the timers in the order
// they were created. Targets are retained while their callbacks run, so a callback may remove its own
// node; timers removed or added during a pass take effect from the next one.

#include <functional>
#include <memory>
#include <string>
#include <unordered_map>
#include <vector>

namespace engine {

class Ref;

class Scheduler {
public:
    using Callback = std::function<void(float)>;
    static constexpr unsigned kRepeatForever = 0xfffffffe;

    Scheduler();
    ~Scheduler();
    Scheduler(const Scheduler&) = delete;
    Scheduler& operator=(const Scheduler&) = delete;

    // Calls back after `delay`, then every `interval` (0: every frame), repeat + 1 times in all.
    // The callback receives the time since its previous call. An existing key on the target is replaced.
    void schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay, bool paused,
                  const std::string& key);
    void unschedule(const std::string& key, Ref* target);
    bool isScheduled(const std::string& key, const Ref* target) const;
    void scheduleUpdate(Ref* target, Callback callback, bool paused);
    void unscheduleUpdate(Ref* target);
    void unscheduleAllForTarget(Ref* target);
    void unscheduleAll();

    void pauseTarget(Ref* target);
    void resumeTarget(Ref* target);
    bool isTargetPaused(const Ref* target) const;

    void update(float dt);

    // Seconds of update time until the next callback is due: 0 while a per-frame update or an
    // every-frame timer is live, infinity when nothing is scheduled. Paused targets do not count.
    double timeUntilNextCall() const;

private:
    struct Timer {
        Callback callback;
        Ref* target;
        std::string key;
        double interval;
        double delay;
        double elapsed = 0;  // since the last call (or since scheduling, during the delay)
        unsigned repeat;
        unsigned timesCalled = 0;
        bool inDelay;
        bool dead = false;
    };
    struct Updater {
        Callback callback;
        Ref* target;
        bool dead = false;
    };

    bool paused(const Ref* target) const;
    void compact();
    void runTimer(Timer& timer, float dt);

    std::vector<std::unique_ptr<Timer>> timers_;
    std::vector<std::unique_ptr<Updater>> updaters_;
    std::unordered_map<const Ref*, bool> pausedTargets_;  // targets with paused = true
    bool updating_ = false;
    bool needsCompact_ = false;
};

}  // namespace engine
