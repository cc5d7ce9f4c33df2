#pragma once
// Fills every open end the game leaves between its folders, in one place: the play scene's dialogs,
// shop, menu, tutorial and ad panel (PlayHooks), the menu's stage select and daily reward
// (ScreenHooks) and the host bridge's purchase crediting (HostLinks). The application calls installGameHooks() once at
// launch; a test fills only the parts its screens need. Calling them again just refills the same
// functions.
//
// The cross-promotion view is the exception: its hook is filled by tools::Init only when the game
// runs its own promotion client, and stays empty when the host runs the online services.

void installGameHooks();

namespace hooks {
// The play scene's pause, fail and result dialogs, the shop and the menu it returns to.
void installPlayScreens();
// The play scene's lessons, run by the tutorial manager.
void installTutorial();
// The menu's stage select and daily reward, and the host's crediting of confirmed purchases.
void installMenuDialogs();
}  // namespace hooks
