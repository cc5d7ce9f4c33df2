/*
 * Logs and records each message, then adds a MessageBoxLayer to the running scene if in-game
 * display is on. The record and the switch live in one process-wide state, and the record grows
 * until clearShown().
 */
#include "engine/ui/MessageBox.h"

#include "engine/base/Log.h"
#include "engine/scene/Director.h"
#include "engine/scene/Scene.h"
#include "engine/ui/MessageBoxLayer.h"

namespace engine {

namespace {
struct State {
    std::vector<MessageBox::Record> shown;
    bool inGame = false;
};
State& state() {
    // Built on first use, so it is ready even for a call made during static initialisation.
    static State s;
    return s;
}
}  // namespace

void MessageBox::show(const std::string& text, const std::string& title) {
    logLine("MessageBox: " + title + ": " + text);
    state().shown.push_back({text, title});
    if (!state().inGame) return;
    Scene* scene = Director::getInstance()->getRunningScene();
    if (!scene) return;
    if (auto* box = MessageBoxLayer::create(text, title)) scene->addChild(box, kZOrder, kNodeName);
}

const std::vector<MessageBox::Record>& MessageBox::shown() { return state().shown; }
void MessageBox::clearShown() { state().shown.clear(); }
void MessageBox::setShowInGame(bool enabled) { state().inGame = enabled; }
bool MessageBox::isShowInGame() { return state().inGame; }

}  // namespace engine
