/*
 * Fills the callback slots of the menu, the play scene and the host bridge with functions that
 * open or close this folder's dialogs. The lambdas capture nothing, so they can outlive whichever
 * scene is running, and a second call just assigns the same slots again. Where a dialog cannot be
 * created, its opener leaves the parent unchanged.
 */
#include "screens/DialogHooks.h"

#include "engine/scene/Node.h"
#include "platform/HostLinks.h"
#include "play/PlayHooks.h"
#include "screens/BackKey.h"
#include "screens/GameExchange.h"
#include "screens/GameLogic.h"
#include "screens/GameRecharge.h"
#include "screens/GameSelectLevel.h"
#include "screens/GameShopBoy.h"
#include "screens/ScreenHooks.h"

namespace screens {

void installDialogHooks() {
    ScreenHooks& hooks = ScreenHooks::get();
    hooks.openDaily = [](engine::Node* parent, int z, double dayStart, int day) {
        GameLogic* dialog = GameLogic::create(day);
        if (!dialog) return;
        parent->addChild(dialog, z);
        // The date is filled in after the dialog has joined its parent; the stage select below
        // follows the same order with initList().
        dialog->setDate(dayStart, day);
    };
    hooks.openStageSelect = [](engine::Node* parent, int z, int bestStage) {
        GameSelectLevel* select = GameSelectLevel::create();
        if (!select) return;
        parent->addChild(select, z);
        select->initList(bestStage);
    };
    hooks.openGiftPack = [](engine::Node* parent, int z, int tag) {
        // The caller's tag goes on the dialog so that the caller can find it again among the
        // parent's children.
        if (GameRecharge* gift = GameRecharge::create()) parent->addChild(gift, z, tag);
    };
    hooks.openExchange = [](engine::Node* parent, int z) {
        if (GameExchange* exchange = GameExchange::create()) parent->addChild(exchange, z);
    };
    PlayHooks::get().openShop = [] { GameShopBoy::show(); };
    PlayHooks::get().backKey = [] { return closeTopmostPanel(); };
    HostLinks::get().creditPendingPurchase = [] { GameShopBoy::buySu(); };
}

}  // namespace screens
