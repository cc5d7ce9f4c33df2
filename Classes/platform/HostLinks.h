#pragma once
// Where the host's reports and the launch start-up reach into parts of the game that the bridge does
// not own. Each owner connects its link once it exists (the play scene, the player record, the main
// menu, the shop, the online clients); an empty link means that part is not there, and the bridge then
// takes the fallback its caller documents. Links are set and called on the game thread.

#include <functional>

struct HostLinks {
    // The play scene's rating reward (it waits 1 s, adds 10 coins, logs and alerts). Answers false when
    // no play scene exists, so the bridge grants the reward itself.
    std::function<bool()> playSceneRateReward;
    // Adds coins to the player record, through its coin-change path.
    std::function<void(int coins)> addCoins;
    // Arms the main menu's back key again after the host's exit dialog closed without exiting.
    std::function<void()> armBackKey;
    // Credits the shop product whose purchase was requested last.
    std::function<void()> creditPendingPurchase;
    // Starts the online-parameter fetch and creates the cross-promotion client at launch.
    std::function<void()> startOnlineServices;

    static HostLinks& get();
    // Disconnects every link (tests).
    static void reset();
};
