#pragma once
// Connects the menu's open ends (ScreenHooks) to the dialogs of this folder: the daily reward and the
// stage select. The application calls it at launch, after installPlayHooks; tests call it in set-up.

namespace screens {
void installDialogHooks();
}  // namespace screens
