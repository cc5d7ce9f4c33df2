#pragma once
// Connects the play scene's ad panel (banner refresh, banner and interstitial clicks) to the first ad
// feed. The application calls it at launch; tests that want the feed behind the panel call it too.

void installAdFeedHooks();

// Nothing in the game asks the ad feed for an ad; the desktop runner's --ad-demo does, once, so a
// person can see the panel filled. The body names the stored "adviewidkey" and asks for one ad.
void askForDemoAd();
