#pragma once
// The host's reports to the game, whatever carries them (the exported JNI functions, the desktop host).
// Each may be called on any thread: it only queues its effect, which runs on the game thread in the next
// frame.

#include <string>

class HostInbound {
  public:
    HostInbound() = delete;

    // The player rated the game: store the rated flag and grant the rating reward.
    static void rateWithTip3();
    // The exit dialog closed without exiting: arm the main menu's back key again.
    static void closeGameEndFrame();
    // A purchase succeeded: credit the pending shop product.
    static void orderSuccess(std::string code);
};
