#pragma once
// Connects the open ends of the menu (ScreenHooks), the play scene (PlayHooks) and the host bridge
// (HostLinks) to the dialogs of this folder: the daily reward, the stage select, the exchange code, the
// gift pack, the shop and its crediting of confirmed purchases. The application calls it at launch, after
// installPlayHooks; tests call it in set-up.

namespace screens {
void installDialogHooks();
}  // namespace screens
