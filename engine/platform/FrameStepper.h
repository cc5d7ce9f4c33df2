#pragma once
// Turns real elapsed time into whole director ticks of the animation interval, so the game advances
// in the same fixed steps in a window as in tests. Time left over waits for the next call; after a
// long stall (a debugger, a suspended window) at most maxTicksPerCall ticks run and the rest is
// dropped rather than racing to catch up.

namespace engine {

class FrameStepper {
public:
    explicit FrameStepper(int maxTicksPerCall = 5) : maxTicks_(maxTicksPerCall) {}

    // Adds real seconds and ticks the director as often as they allow; returns the ticks run.
    // `sleptSeconds` of them were spent waiting on purpose (nothing was scheduled): those are
    // ticked through in full instead of counting as a stall.
    int advance(double realSeconds, double sleptSeconds = 0);
    // Real time waiting for the next tick.
    double pendingSeconds() const { return pending_; }
    // Ticks that `realSeconds` would run now, without running them.
    int pendingTicks(double realSeconds) const;
    void reset() { pending_ = 0; }

private:
    int maxTicks_;
    double pending_ = 0;
};

}  // namespace engine
