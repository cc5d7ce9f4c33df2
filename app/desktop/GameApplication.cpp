// The runner starts the game: the game's application object, talking to the desktop host activity in
// place of the phone's. Options such as --start, --stage and --continue reach the game through
// RunnerOptions::active().

#include <memory>

#include "AppDelegate.h"
#include "ApplicationFactory.h"
#include "desktop/DesktopHost.h"
#include "engine/platform/Application.h"
#include "engine/platform/RunnerOptions.h"
#include "platform/HostChannel.h"

namespace {

class DesktopGame : public AppDelegate {
  public:
    DesktopGame() {
        const std::string& lang = engine::RunnerOptions::active().language;
        HostChannel::install(std::make_shared<DesktopHost>(DesktopHost::languageFromEnvironment(
            lang.empty() ? std::nullopt : std::optional<std::string>(lang))));
    }
    ~DesktopGame() override { HostChannel::install(nullptr); }
};

}  // namespace

std::unique_ptr<engine::Application> createApplication() { return std::make_unique<DesktopGame>(); }
