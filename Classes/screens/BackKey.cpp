#include "screens/BackKey.h"

#include <algorithm>
#include <functional>
#include <vector>

#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/Button.h"
#include "engine/ui/MessageBox.h"
#include "play/BoardPropsBar.h"
#include "screens/GameAttent.h"
#include "screens/GameExchange.h"
#include "screens/GameFail.h"
#include "screens/GameLogic.h"
#include "screens/GameMenuN.h"
#include "screens/GamePause.h"
#include "screens/GameRecharge.h"
#include "screens/GameSelectDes.h"
#include "screens/GameSelectLevel.h"
#include "screens/GameShare.h"
#include "screens/GameShopBoy.h"
#include "screens/ToolsTip.h"
#include "tutorial/TutorialController.h"

using engine::Node;

namespace screens {

namespace {

void press(engine::Button* button) {
    if (button) button->performClick();
}

// What the back key does on each panel: what its close button (or, without one, its way out) does.
// Every panel the player can open is listed here; a panel missing from the list lets the key through.
std::function<void()> closerOf(Node* node) {
    if (node->getName() == engine::MessageBox::kNodeName)
        return [node] { node->removeFromParentAndCleanup(true); };
    if (auto* p = dynamic_cast<GamePause*>(node)) return [p] { p->_resumeHandle(nullptr); };
    if (auto* p = dynamic_cast<GameFail*>(node)) return [p] { p->_leaveHandle(nullptr); };
    if (auto* p = dynamic_cast<GameShare*>(node)) return [p] { p->toMenu(nullptr); };
    if (auto* p = dynamic_cast<GameShopBoy*>(node)) return [p] { p->_closeHander(nullptr); };
    if (auto* p = dynamic_cast<GameRecharge*>(node)) return [p] { p->_closeHandle(nullptr); };
    if (auto* p = dynamic_cast<GameExchange*>(node)) return [p] { press(p->getCloseButton()); };
    if (auto* p = dynamic_cast<GameAttent*>(node)) return [p] { press(p->getCloseButton()); };
    if (auto* p = dynamic_cast<GameLogic*>(node)) return [p] { p->_closeHander(); };
    if (auto* p = dynamic_cast<GameSelectDes*>(node)) return [p] { press(p->getCloseButton()); };
    if (auto* p = dynamic_cast<GameSelectLevel*>(node)) return [p] { press(p->getCloseButton()); };
    if (auto* p = dynamic_cast<ToolsTip*>(node)) return [p] { press(p->getButton()); };
    // The continue prompt has no cancel button; back dismisses it and leaves the saved game as it is.
    if (auto* p = dynamic_cast<GameMenuN*>(node)) return [p] { p->removeFromParentAndCleanup(true); };
    if (dynamic_cast<BoardPropsBar*>(node)) return [] { BoardPropsBar::close(); };
    // A lesson waits for its highlighted control; the back key must not open anything beneath it.
    if (dynamic_cast<TutorialController*>(node)) return [] {};
    return nullptr;
}

// Depth first in drawing order, so the last panel found is the one drawn on top.
void search(Node* node, Node*& top) {
    if (!node->isVisible()) return;
    if (closerOf(node)) top = node;
    std::vector<Node*> children(node->getChildren().begin(), node->getChildren().end());
    std::stable_sort(children.begin(), children.end(),
                     [](Node* a, Node* b) { return a->getLocalZOrder() < b->getLocalZOrder(); });
    for (Node* child : children) search(child, top);
}

}  // namespace

Node* topmostBackPanel() {
    Node* top = nullptr;
    if (engine::Scene* scene = engine::Director::getInstance()->getRunningScene()) search(scene, top);
    return top;
}

bool closeTopmostPanel() {
    Node* top = topmostBackPanel();
    if (!top) return false;
    if (auto close = closerOf(top)) close();
    return true;
}

}  // namespace screens
