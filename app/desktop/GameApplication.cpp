// The runner starts the game: the game's application object, talking to the desktop host activity in
// place of the phone's. Options such as --start, --stage and --continue reach the game through
// RunnerOptions::active().

#include <memory>
#include <optional>
#include <string>

#include <SDL.h>

#include "AppDelegate.h"
#include "ApplicationFactory.h"
#include "QuitConfirm.h"
#include "desktop/DesktopHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunnerOptions.h"
#include "engine/scene/Director.h"
#include "engine/scene/Node.h"
#include "engine/scene/Scene.h"
#include "engine/scene/Scheduler.h"
#include "engine/ui/MessageBox.h"
#include "online/OnlineSettings.h"
#include "platform/HostChannel.h"

namespace {

// Host alerts (the touch-mode switch of the pause dialog, the rating reward) appear as in-game
// message boxes, and the exit dialog as a quit confirmation; both are checked once a frame.
class DesktopGame : public AppDelegate {
  public:
    DesktopGame() {
        const std::string& lang = engine::RunnerOptions::active().language;
        host_ = std::make_shared<DesktopHost>(DesktopHost::languageFromEnvironment(
            lang.empty() ? std::nullopt : std::optional<std::string>(lang)));
        HostChannel::install(host_);
        OnlineSettings::setActive(OnlineSettings::shipped().withRunnerOptions(engine::RunnerOptions::active()));
    }
    ~DesktopGame() override {
        if (engine::Director* director = engine::Director::peekInstance()) {
            director->getScheduler()->unscheduleAllForTarget(alertPump_.get());
        }
        HostChannel::install(nullptr);
    }

    bool applicationDidFinishLaunching() override {
        if (!AppDelegate::applicationDidFinishLaunching()) return false;
        alertPump_ = engine::Node::create();
        engine::Director::getInstance()->getScheduler()->schedule(
            [this](float) {
                for (const std::string& text : host_->takeAlerts()) engine::MessageBox::show(text, "");
                if (host_->quitConfirmationPending() && !confirmShown_) showQuitConfirm();
            },
            alertPump_.get(), 0, engine::Scheduler::kRepeatForever, 0, false, "desktop.alerts");
        return true;
    }

  private:
    void showQuitConfirm() {
        engine::Scene* scene = engine::Director::getInstance()->getRunningScene();
        QuitConfirm* confirm = scene ? QuitConfirm::create([this](bool quit) {
            confirmShown_ = false;
            host_->answerQuitConfirmation(quit);
            if (quit) {
                // The window loop's own quit path: the game goes to the background and saves first.
                SDL_Event event{};
                event.type = SDL_QUIT;
                SDL_PushEvent(&event);
            }
        })
                                     : nullptr;
        if (!confirm) return;
        scene->addChild(confirm, kQuitConfirmZ);
        confirmShown_ = true;
    }

    static constexpr int kQuitConfirmZ = 10000;
    bool confirmShown_ = false;
    std::shared_ptr<DesktopHost> host_;
    engine::RefPtr<engine::Node> alertPump_;  // the timer's target, outside any scene
};

}  // namespace

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<DesktopGame>(); }
