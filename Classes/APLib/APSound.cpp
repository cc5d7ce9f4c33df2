/*
 * Forwards sound calls to the engine's AudioEngine through one shared object. Only playEffect and
 * playBackgroundMusic look at the stored switches; the other calls go straight through, so
 * resuming or changing the volume works the same whatever the switches say. The object holds no
 * state of its own.
 */
#include "APLib/APSound.h"

#include "DataManager/StoredKeys.h"
#include "engine/audio/AudioEngine.h"
#include "engine/storage/UserDefault.h"

using engine::AudioEngine;

namespace {
// Created on first use and kept until end().
APSound* g_sound = nullptr;

// A switch that was never stored reads as off.
bool switchOn(const char* key) { return engine::UserDefault::getInstance()->getBoolForKey(key, false); }
}  // namespace

APSound* APSound::getInstance() {
    if (!g_sound) g_sound = new APSound();
    return g_sound;
}

// Pointers taken from getInstance() earlier are invalid after this; the next getInstance() makes a
// new object. Calling it twice is harmless, since deleting null does nothing.
void APSound::end() {
    delete g_sound;
    g_sound = nullptr;
}

unsigned APSound::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!switchOn(keys::kSoundSwitch)) return 0;
    int id = AudioEngine::getInstance()->playEffect(path, loop, pitch, pan, gain);
    // Negative ids from the engine become 0, the same value a switched-off effect gives, so
    // callers can't tell the two apart.
    return id < 0 ? 0u : static_cast<unsigned>(id);
}

void APSound::playBackgroundMusic(const std::string& path, bool loop) {
    if (switchOn(keys::kMusicSwitch)) {
        AudioEngine::getInstance()->playBackgroundMusic(path, loop);
    } else {
        // Asking for a track with the switch off also ends the one already playing.
        AudioEngine::getInstance()->stopBackgroundMusic(false);
    }
}

void APSound::preloadBackgroundMusic(const std::string& path) {
    AudioEngine::getInstance()->preloadBackgroundMusic(path);
}
void APSound::stopBackgroundMusic(bool release) { AudioEngine::getInstance()->stopBackgroundMusic(release); }
void APSound::pauseBackgroundMusic() { AudioEngine::getInstance()->pauseBackgroundMusic(); }
void APSound::resumeBackgroundMusic() { AudioEngine::getInstance()->resumeBackgroundMusic(); }
void APSound::rewindBackgroundMusic() { AudioEngine::getInstance()->rewindBackgroundMusic(); }
bool APSound::willPlayBackgroundMusic() { return AudioEngine::getInstance()->willPlayBackgroundMusic(); }
float APSound::getBackgroundMusicVolume() { return AudioEngine::getInstance()->getBackgroundMusicVolume(); }
void APSound::setBackgroundMusicVolume(float v) { AudioEngine::getInstance()->setBackgroundMusicVolume(v); }
float APSound::getEffectsVolume() { return AudioEngine::getInstance()->getEffectsVolume(); }
void APSound::setEffectsVolume(float v) { AudioEngine::getInstance()->setEffectsVolume(v); }
// Takes the id playEffect returned, cast back to the engine's signed type.
void APSound::pauseEffect(unsigned id) { AudioEngine::getInstance()->pauseEffect(static_cast<int>(id)); }
void APSound::pauseAllEffects() { AudioEngine::getInstance()->pauseAllEffects(); }
void APSound::resumeEffect(unsigned id) { AudioEngine::getInstance()->resumeEffect(static_cast<int>(id)); }
void APSound::resumeAllEffects() { AudioEngine::getInstance()->resumeAllEffects(); }
void APSound::stopEffect(unsigned id) { AudioEngine::getInstance()->stopEffect(static_cast<int>(id)); }
void APSound::preloadEffect(const std::string& path) { AudioEngine::getInstance()->preloadEffect(path); }
void APSound::unloadEffect(const std::string& path) { AudioEngine::getInstance()->unloadEffect(path); }
