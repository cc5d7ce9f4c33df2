#include "screens/ScreenHooks.h"

#include "play/PlayHooks.h"
#include "screens/GameFail.h"
#include "screens/GameMenu.h"
#include "screens/GamePause.h"
#include "screens/GameShare.h"

ScreenHooks& ScreenHooks::get() {
    static ScreenHooks hooks;
    return hooks;
}

void ScreenHooks::reset() { get() = ScreenHooks{}; }

namespace screens {

void installPlayHooks() {
    PlayHooks& hooks = PlayHooks::get();
    hooks.openPause = [](engine::Node* board, int z) {
        if (GamePause* pause = GamePause::create()) board->addChild(pause, z);
    };
    hooks.openFail = [](engine::Node* board, int z) {
        if (GameFail* fail = GameFail::create()) board->addChild(fail, z);
    };
    hooks.openResult = [](engine::Node* board, int z) {
        if (GameShare* share = GameShare::create()) board->addChild(share, z);
    };
    hooks.createMenuScene = [] { return GameMenu::scene(); };
}

}  // namespace screens
