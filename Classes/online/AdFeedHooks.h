#pragma once
// Connects the play scene's ad panel (banner refresh, banner and interstitial clicks) to the first ad
// feed. The application calls it at launch; tests that want the feed behind the panel call it too.

void installAdFeedHooks();
