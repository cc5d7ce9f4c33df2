/*
 * Connects callers to concrete screens by storing lambdas in the shared PlayHooks, ScreenHooks and
 * HostLinks objects, so a caller needs only the hook and not the dialog's class. Installing opens
 * nothing: the lambdas capture nothing and create or look up their target when called, so they
 * hold no pointer that could go stale between scenes.
 */
#include "GameHooks.h"

#include "engine/scene/Node.h"
#include "online/AdFeedHooks.h"
#include "online/GameParam.h"
#include "platform/HostLinks.h"
#include "play/PlayHooks.h"
#include "screens/BackKey.h"
#include "screens/GameFail.h"
#include "screens/GameLogic.h"
#include "screens/GameMenu.h"
#include "screens/GamePause.h"
#include "screens/GameSelectLevel.h"
#include "screens/GameShare.h"
#include "screens/GameShopBoy.h"
#include "screens/ScreenHooks.h"
#include "tutorial/TutorialManager.h"

namespace hooks {

void installPlayScreens() {
    PlayHooks& hooks = PlayHooks::get();
    // A null from create() leaves the board unchanged; otherwise the caller's z sets the dialog's
    // place among the board's children.
    hooks.openPause = [](engine::Node* board, int z) {
        if (GamePause* pause = GamePause::create()) board->addChild(pause, z);
    };
    hooks.openFail = [](engine::Node* board, int z) {
        if (GameFail* fail = GameFail::create()) board->addChild(fail, z);
    };
    hooks.openResult = [](engine::Node* board, int z) {
        if (GameShare* share = GameShare::create()) board->addChild(share, z);
    };
    hooks.openShop = [] { GameShopBoy::show(); };
    hooks.backKey = [] { return screens::closeTopmostPanel(); };
    hooks.createMenuScene = [] { return GameMenu::scene(); };
    hooks.paramInt = [](const std::string& name) { return GameParam::getInstance()->getParamInt(name); };
}

void installTutorial() {
    // The same shared object installPlayScreens fills, but other members of it, so either may run
    // first or alone.
    PlayHooks& hooks = PlayHooks::get();
    // The manager is made on first use, so a run that never opens a lesson never builds one.
    hooks.tutorialInitWithLayer = [](int stage) { TutorialManager::getInstance()->initWithLayer(stage); };
    hooks.tutorialSetLayer = [](engine::Node* layer) { TutorialManager::getInstance()->setLayer(layer); };
    hooks.tutorialCreate = [](int stage) { TutorialManager::getInstance()->create(stage); };
    hooks.tutorialCreateController = [](int stage) {
        TutorialManager::getInstance()->createController(stage);
    };
}

void installMenuDialogs() {
    ScreenHooks& hooks = ScreenHooks::get();
    // The dialog joins the parent before setDate runs, so that call works on a node already in the
    // tree.
    hooks.openDaily = [](engine::Node* parent, int z, double dayStart, int day) {
        GameLogic* dialog = GameLogic::create(day);
        if (!dialog) return;
        parent->addChild(dialog, z);
        dialog->setDate(dayStart, day);
    };
    hooks.openStageSelect = [](engine::Node* parent, int z, int bestStage) {
        GameSelectLevel* select = GameSelectLevel::create();
        if (!select) return;
        parent->addChild(select, z);
        select->initList(bestStage);
    };
    // Sets this one member only: DataController's constructor puts addCoins on the same object,
    // and replacing the whole object would drop it.
    HostLinks::get().creditPendingPurchase = [] { GameShopBoy::buySu(); };
}

}  // namespace hooks

void installGameHooks() {
    hooks::installPlayScreens();
    hooks::installTutorial();
    hooks::installMenuDialogs();
    installAdFeedHooks();
}
