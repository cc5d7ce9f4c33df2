#include "DataManager/DataController.h"

#include "DataManager/StoredKeys.h"
#include "engine/anim/SkeletalAnimation.h"
#include "engine/base/Saturate.h"
#include "engine/storage/UserDefault.h"
#include "platform/HostLinks.h"
#include "platform/toolsAN.h"

using engine::UserDefault;

namespace {
DataController* g_instance = nullptr;
}

DataController* DataController::getInstance() {
    if (!g_instance) g_instance = new DataController();
    return g_instance;
}

void DataController::destroyInstance() {
    delete g_instance;
    g_instance = nullptr;
}

DataController::DataController() {
    // The tutorial character's animation, loaded once for the whole run.
    engine::SkeletalAnimationCache::getInstance().addFile("particle/XX/XX.ExportJson");
    updateData();
    // The host's rating reward reaches the coins through the record when no play scene is there.
    HostLinks::get().addCoins = [](int coins) {
        DataController* record = DataController::getInstance();
        record->addCoins(coins);
    };
}

void DataController::updateData() {
    auto* store = UserDefault::getInstance();
    contiEnable_ = store->getBoolForKey(keys::kIsEnable, false);
    setCoinsNum(store->getIntegerForKey(keys::kCoinsNum, 0));
    touchMode_ = store->getBoolForKey(keys::kIsTwo, false);
    maskedBest_ = mask(store->getIntegerForKey(keys::kHighScore, 0));
    watchLevel_ = store->getIntegerForKey(keys::kWatchLevel, 0);
    watchScore_ = store->getIntegerForKey(keys::kWatchScore, 0);
}

void DataController::saveData() {
    auto* store = UserDefault::getInstance();
    // The record and the game in progress commit together, so a continued game never pairs one
    // moment's board with another's score or continue flag.
    UserDefault::Batch batch(store);
    store->setIntegerForKey(keys::kCoinsNum, getCoinsNum());
    store->setBoolForKey(keys::kIsEnable, contiEnable_);
    store->setBoolForKey(keys::kIsTwo, touchMode_);
    store->setIntegerForKey(keys::kHighScore, getBestScore());
    store->setIntegerForKey(keys::kWatchLevel, watchLevel_);
    store->setIntegerForKey(keys::kWatchScore, watchScore_);
    if (gameSaver_) gameSaver_();
}

int DataController::getCoinsNum() const { return mask(maskedCoins_); }

void DataController::setCoinsNum(int value) {
    int current = getCoinsNum();
    if (value == current) return;
    // A display may disconnect or change the balance while being told; work on a copy.
    const int change = engine::saturate(static_cast<long long>(value) - current);
    for (CoinListener listener : displays_) {
        if (listener) listener(change);
    }
    UserDefault::getInstance()->setIntegerForKey(keys::kCoinsNum, value);
    maskedCoins_ = mask(value);
}

void DataController::addCoins(int change) { setCoinsNum(engine::addSaturated(getCoinsNum(), change)); }

int DataController::getBestScore() const { return mask(maskedBest_); }

void DataController::setBestScore(int score) {
    if (score <= getBestScore()) return;
    maskedBest_ = mask(score);
    UserDefault::getInstance()->setBoolForKey(keys::kIsHighScore, true);
    toolsAN::updateScore("tessaly2", score);
}

void DataController::setWatchScore(int value) {
    watchScore_ = value;
    // Wide: a stored level in the thousands would overflow the square.
    const long long threshold = static_cast<long long>(watchLevel_) * watchLevel_ * 1000;
    if (watchScore_ > threshold && watchLevel_ < INT_MAX) {
        ++watchLevel_;
        watchScore_ = 0;
    }
}

void DataController::setCoinDisplay(CoinDisplay display, CoinListener listener) {
    displays_[static_cast<int>(display)] = std::move(listener);
}
