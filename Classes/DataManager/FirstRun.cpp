#include "DataManager/FirstRun.h"

#include <cstdio>
#include <string>

#include "DataManager/DataController.h"
#include "DataManager/StoredKeys.h"
#include "engine/storage/UserDefault.h"

using engine::UserDefault;

namespace firstrun {
namespace {

void writeFirstRunValues(UserDefault* s) {
    // The order is part of the contract with older builds reading the same store.
    s->setBoolForKey(keys::kExsit, true);
    s->setBoolForKey(keys::kIsEnable, false);
    s->setIntegerForKey(keys::kMagic, 0);
    s->setIntegerForKey(keys::kReplay, 0);
    s->setIntegerForKey(keys::kGuan, 1);
    s->setIntegerForKey(keys::kHighScore, 0);
    s->setIntegerForKey(keys::kScore, 0);
    s->setIntegerForKey(keys::kLastScore, 0);
    s->setBoolForKey(keys::kSoundSwitch, true);
    s->setDoubleForKey(keys::kRankPercent, 0.0);
    s->setBoolForKey(keys::kIsTwo, true);
    s->setIntegerForKey(keys::kTotalPlayNum, 0);
    s->setBoolForKey(keys::kIsHighScore, false);
    s->setIntegerForKey(keys::kNumOfTimes, 1);
    s->setBoolForKey(keys::kIrateForMe37, false);
    s->setBoolForKey(keys::kIsBuy, false);
    s->setBoolForKey(keys::kStageComple, false);
    s->setIntegerForKey(keys::kCoinsNum, 20);
    s->setIntegerForKey(keys::kTutorialStage, 0);
    s->setBoolForKey(keys::kNewTeacher1, true);
    s->setIntegerForKey(keys::kWatchLevel, 1);
    s->setIntegerForKey(keys::kWatchScore, 0);
}

void convertLegacyCounter(UserDefault* s, const char* key) {
    int legacy = s->getIntegerForKey(key, 0);
    if (legacy > 0) {
        s->setIntegerForKey(keys::kCoinsNum, s->getIntegerForKey(keys::kCoinsNum, 0) + legacy);
        s->setIntegerForKey(key, 0);
    }
}

void migrateLegacyBoard(UserDefault* s) {
    s->setBoolForKey(keys::kNewTeacher1, true);
    s->setIntegerForKey(keys::kTutorialStage, 5);
    std::string board;
    char key[32];
    for (int i = 0; i < 100; ++i) {
        std::snprintf(key, sizeof key, keys::kLegacyCellFormat, i);
        board += std::to_string(s->getIntegerForKey(key, 0) + 1);
        board += ',';
    }
    s->setStringForKey(keys::kChessData, board);
}

}  // namespace

void initData() {
    UserDefault* s = UserDefault::getInstance();
    // One commit for the whole block: a start killed half way must not leave "exsit" without the
    // values it vouches for, and one sync instead of one per key keeps the first start quick.
    UserDefault::Batch batch(s);
    if (!s->getBoolForKey(keys::kExsit, false)) writeFirstRunValues(s);
    convertLegacyCounter(s, keys::kMagic);
    convertLegacyCounter(s, keys::kReplay);
    DataController::getInstance()->updateData();
    if (!s->getBoolForKey(keys::kNewTeacher1, false)) migrateLegacyBoard(s);
}

}  // namespace firstrun
