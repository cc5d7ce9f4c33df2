#pragma once
// The short notice the player sees the first time in a run that the game cannot be saved (a full
// disk, a storage error): one line over the running screen for a few seconds. The store keeps the
// last good save; the notice only says that newer progress is not kept. Installed once at launch.

namespace savenotice {

inline constexpr int kTag = 7301;
inline constexpr int kZOrder = 100000;
inline constexpr float kShowFor = 3.0f;

void install();
// Whether the notice has been shown in this run (tests).
bool wasShown();
// Forgets that it was shown and drops the store's listener (tests).
void reset();

}  // namespace savenotice
