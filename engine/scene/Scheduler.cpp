/*
 * Drives per-frame updaters and keyed timers from update(dt), skipping entries whose target is
 * paused. Removal only marks an entry dead; compact() erases the dead ones, at once when no pass
 * is running and otherwise when the pass ends, so the indices and pointers update() works with
 * stay valid. Targets are held as raw pointers and retained only around their callbacks, so a
 * target must be unscheduled before it is destroyed.
 */
#include "engine/scene/Scheduler.h"

#include <algorithm>
#include <limits>

#include "engine/base/Ref.h"

namespace engine {

namespace {
// Under a fixed step, 0.2 s is 12 frames of 1/60 even though the float sum falls a hair short.
constexpr double kTimeEpsilon = 1e-5;
}  // namespace

Scheduler::Scheduler() = default;
Scheduler::~Scheduler() = default;

void Scheduler::schedule(Callback callback, Ref* target, float interval, unsigned repeat, float delay,
                         bool paused, const std::string& key) {
    unschedule(key, target);
    auto timer = std::make_unique<Timer>();
    timer->callback = std::move(callback);
    timer->target = target;
    timer->key = key;
    timer->interval = std::max(0.0f, interval);
    timer->delay = std::max(0.0f, delay);
    timer->repeat = repeat;
    timer->inDelay = delay > 0;
    timers_.push_back(std::move(timer));
    // Passing false does not lift a pause already set: the flag belongs to the target and covers
    // its updater and all its timers.
    if (paused) pausedTargets_[target] = true;
}

void Scheduler::unschedule(const std::string& key, Ref* target) {
    for (auto& t : timers_) {
        if (!t->dead && t->target == target && t->key == key) {
            t->dead = true;
            needsCompact_ = true;
        }
    }
    if (!updating_) compact();
}

bool Scheduler::isScheduled(const std::string& key, const Ref* target) const {
    return std::any_of(timers_.begin(), timers_.end(),
                       [&](const auto& t) { return !t->dead && t->target == target && t->key == key; });
}

void Scheduler::scheduleUpdate(Ref* target, Callback callback, bool paused) {
    unscheduleUpdate(target);
    updaters_.push_back(std::make_unique<Updater>(Updater{std::move(callback), target}));
    if (paused) pausedTargets_[target] = true;
}

void Scheduler::unscheduleUpdate(Ref* target) {
    for (auto& u : updaters_) {
        if (!u->dead && u->target == target) {
            u->dead = true;
            needsCompact_ = true;
        }
    }
    if (!updating_) compact();
}

void Scheduler::unscheduleAllForTarget(Ref* target) {
    for (auto& t : timers_)
        if (t->target == target) t->dead = true;
    for (auto& u : updaters_)
        if (u->target == target) u->dead = true;
    // Pause entries are keyed by address, so one left behind would silence a later object
    // allocated at the same place.
    pausedTargets_.erase(target);
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::unscheduleAll() {
    for (auto& t : timers_) t->dead = true;
    for (auto& u : updaters_) u->dead = true;
    pausedTargets_.clear();
    needsCompact_ = true;
    if (!updating_) compact();
}

void Scheduler::pauseTarget(Ref* target) { pausedTargets_[target] = true; }
void Scheduler::resumeTarget(Ref* target) { pausedTargets_.erase(target); }
bool Scheduler::isTargetPaused(const Ref* target) const { return paused(target); }

bool Scheduler::paused(const Ref* target) const {
    return !pausedTargets_.empty() && pausedTargets_.count(target) != 0;
}

void Scheduler::compact() {
    if (!needsCompact_) return;
    needsCompact_ = false;
    std::erase_if(timers_, [](const auto& t) { return t->dead; });
    std::erase_if(updaters_, [](const auto& u) { return u->dead; });
}

void Scheduler::update(float dt) {
    // While this is set, removals leave the vectors' layout alone. Each Timer and Updater has its
    // own heap allocation, so a pointer to it also survives a push_back that reallocates the
    // vector.
    updating_ = true;
    // Entries added during the pass sit beyond these counts and wait for the next tick.
    const size_t updaterCount = updaters_.size();
    for (size_t i = 0; i < updaterCount; ++i) {
        Updater* u = updaters_[i].get();
        if (u->dead || paused(u->target)) continue;
        // Holds the target through the callback, which may drop the last other reference to it.
        RefPtr<Ref> keep(u->target);
        Callback callback = u->callback;  // the entry may be replaced while it runs
        callback(dt);
    }
    const size_t timerCount = timers_.size();
    for (size_t i = 0; i < timerCount; ++i) {
        Timer* t = timers_[i].get();
        if (t->dead || paused(t->target)) continue;
        RefPtr<Ref> keep(t->target);
        runTimer(*t, dt);
    }
    updating_ = false;
    compact();
}

double Scheduler::timeUntilNextCall() const {
    for (const auto& u : updaters_)
        if (!u->dead && !paused(u->target)) return 0;
    double next = std::numeric_limits<double>::infinity();
    for (const auto& t : timers_) {
        if (t->dead || paused(t->target)) continue;
        const double due = t->inDelay ? t->delay : t->interval;
        // Subtracts the tolerance that runTimer() allows: an interval of 0.2 with 0.15 elapsed
        // gives about 0.04999. An overdue timer yields 0, not a negative wait.
        next = std::min(next, std::max(0.0, due - t->elapsed - kTimeEpsilon));
    }
    return next;
}

void Scheduler::runTimer(Timer& t, float dt) {
    t.elapsed += dt;
    if (t.inDelay) {
        if (t.elapsed + kTimeEpsilon < t.delay) return;
        t.inDelay = false;
        // Time past the delay counts towards the first interval: a delay of 0.5 reached at 0.6
        // carries 0.1 over.
        double carried = t.elapsed - t.delay;
        Callback callback = t.callback;
        ++t.timesCalled;
        // With repeat 2, the third call makes timesCalled 3 and ends the timer. It is marked dead
        // before the callback runs, so isScheduled() is already false there and the callback may
        // schedule the same key anew.
        if (t.repeat != kRepeatForever && t.timesCalled > t.repeat) {
            t.dead = true;
            needsCompact_ = true;
        }
        t.elapsed = std::max(0.0, carried);
        callback(static_cast<float>(t.delay));
        if (t.dead) return;
    }
    // Catch up if one long frame spans several intervals, but never loop on a zero interval.
    while (!t.dead) {
        // With interval 0.1 and 0.25 elapsed, the loop calls twice, passing 0.1 each time, and
        // leaves 0.05 for the next tick. A callback that unschedules its own timer ends the
        // catch-up through the dead flag.
        if (t.interval > 0 && t.elapsed + kTimeEpsilon < t.interval) return;
        double passed = t.interval > 0 ? t.interval : t.elapsed;
        t.elapsed = t.interval > 0 ? std::max(0.0, t.elapsed - t.interval) : 0;
        ++t.timesCalled;
        if (t.repeat != kRepeatForever && t.timesCalled > t.repeat) {
            t.dead = true;
            needsCompact_ = true;
        }
        Callback callback = t.callback;
        callback(static_cast<float>(passed));
        if (t.interval <= 0) return;
    }
}

}  // namespace engine
