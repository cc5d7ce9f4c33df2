/*
 * Moves each host report onto the game thread and applies it there through HostLinks or toolsAN.
 * The public functions only queue; the handlers above them do the work, so the links are read on
 * the game thread alone. A rating is stored first, then rewarded by the play scene or, without
 * one, by a delayed grant to the player record.
 */
#include "platform/HostInbound.h"

#include <utility>

#include "engine/base/Log.h"
#include "engine/storage/UserDefault.h"
#include "platform/GameThread.h"
#include "platform/HostLinks.h"
#include "platform/tools.h"
#include "platform/toolsAN.h"

namespace {

constexpr const char* kRatedKey = "qk_trelm_rate";
// The alert text below spells out this amount, so both must change together.
constexpr int kRatingRewardCoins = 10;
// Same pause as the play scene's own reward, so the player sees one behaviour.
constexpr float kRatingRewardDelay = 1.0f;

void grantRatingRewardWithoutPlayScene() {
    engine::logLine("AndroidrateWithTip: no play scene, the player record grants the reward");
    runAfterGameTime(kRatingRewardDelay, [] {
        // The link is looked up when the delay ends, so a player record that connects or goes away
        // during the wait is taken into account.
        if (auto& addCoins = HostLinks::get().addCoins) {
            addCoins(kRatingRewardCoins);
        } else {
            engine::logLine("AndroidrateWithTip: no player record, reward not granted");
            return;
        }
        engine::logLine("AndroidrateWithTip end");
        tools::Alert("恭喜你获得10金币");
    });
}

void rateReported() {
    engine::logLine("AndroidrateWithTip start");
    engine::UserDefault::getInstance()->setBoolForKey(kRatedKey, true);
    auto& playSceneReward = HostLinks::get().playSceneRateReward;
    // A connected link may still answer false, so both cases lead to the fallback; a true answer
    // must skip it, or the coins would be granted twice.
    if (!playSceneReward || !playSceneReward()) grantRatingRewardWithoutPlayScene();
}

void exitDialogClosed() {
    engine::logLine("closeGameEndFrame start");
    if (auto& arm = HostLinks::get().armBackKey) arm();
    engine::logLine("closeGameEndFrame end");
}

}  // namespace

void HostInbound::rateWithTip3() { postToGameThread(rateReported); }

void HostInbound::closeGameEndFrame() { postToGameThread(exitDialogClosed); }

// The code is moved into the task, which runs after this call has returned.
void HostInbound::orderSuccess(std::string code) {
    postToGameThread([code = std::move(code)] { toolsAN::OrderSuccess(code); });
}
