#pragma once
// The back key (Escape on a desktop) closes the topmost open panel of the running scene the way its
// own close button does; only with no panel open do the screens beneath react (the menu's exit dialog,
// the play scene's pause dialog). Installed as the play scene's back hook by hooks::installPlayScreens.

namespace engine {
class Node;
}

namespace screens {

// The topmost panel the back key can close on the running scene, or null.
engine::Node* topmostBackPanel();
// Closes that panel; whether there was one.
bool closeTopmostPanel();

}  // namespace screens
