#pragma once
// The desktop host's alerts (the touch-mode switch, the rating reward) in the window: the game's own
// small message box on top of the running scene, which the player closes with its button. The host
// still logs and records every alert; headless runs show nothing.

#include <string>

class ToolsTip;

namespace desktop {

constexpr int kHostAlertZ = 9000;
// Shows the alert on the running scene; null without one.
ToolsTip* showHostAlert(const std::string& text);

}  // namespace desktop
