/*
 * Gives each game test the state of a freshly installed, offline game: a temporary writable
 * directory holding its own store, English text and reset process-wide objects. SetUp creates the
 * directory first because the store is opened inside it. TearDown goes the other way: objects that
 * may use the store go first, then the store, then the directory.
 */
#include "game/support/GameTest.h"

#include <cstdlib>
#include <filesystem>

#include "APLib/APSound.h"
#include "APLib/GameBase.h"
#include "DataManager/DataController.h"
#include "engine/audio/AudioEngine.h"
#include "engine/platform/Language.h"
#include "engine/storage/FileUtils.h"
#include "engine/storage/UserDefault.h"
#include "online/GameParam.h"
#include "online/GeneralizeServer.h"
#include "online/OnlineSettings.h"
#include "platform/HostLinks.h"
#include "platform/toolsAN.h"
#include "play/SaveNotice.h"

namespace game::testing {

void GameTest::SetUp() {
    // SDL reads this variable when its audio starts, so it is set before the base fixture runs;
    // tests then need no sound device.
    setenv("SDL_AUDIODRIVER", "dummy", 1);
    HeadlessTest::SetUp();
    // mkdtemp writes the unique name over the six X characters, so this must be a writable array
    // and not a pointer to a literal. The slash is added because file names are appended directly.
    char pattern[] = "/tmp/tilefall-test-XXXXXX";
    dataDir_ = std::string(mkdtemp(pattern)) + "/";
    auto* files = engine::FileUtils::getInstance();
    files->setWritablePath(dataDir_);
    files->clearAssetArchive();
    files->setSearchPaths({std::string(TILEFALL_BINARY_DIR) + "/assets/", std::string(TILEFALL_SOURCE_DIR) + "/assets/"});
    engine::UserDefault::openAt(dataDir_ + engine::UserDefault::kFileName);
    engine::Language::setCurrentCode("en");
    toolsAN::setPhoneLanguage("en");
    GameBase::resetMissingKeyLog();
    DataController::destroyInstance();
    engine::AudioEngine::getInstance()->clearPlayedEffects();
    GameParam::reset();
    // No test reaches a server unless it points the settings at its own.
    OnlineSettings offline = OnlineSettings::shipped();
    offline.offline = true;
    OnlineSettings::setActive(offline);
}

void GameTest::TearDown() {
    GeneralizeServer::destroyInstance();
    DataController::destroyInstance();
    APSound::end();
    HostLinks::reset();
    savenotice::reset();
    GameParam::reset();
    OnlineSettings::reset();
    HeadlessTest::TearDown();
    engine::UserDefault::reset();
    // With an error code, remove_all reports a failed deletion without throwing, so leftover files
    // don't fail the test.
    std::error_code ignored;
    std::filesystem::remove_all(dataDir_, ignored);
}

// The record goes before the store it belongs to, and the same file is opened again, so values
// read afterwards must have been saved. The directory, settings and running scene stay; pointers
// to the old DataController are no longer valid.
void GameTest::restartProcess() {
    DataController::destroyInstance();
    engine::UserDefault::reset();
    engine::UserDefault::openAt(dataDir_ + engine::UserDefault::kFileName);
}

}  // namespace game::testing
