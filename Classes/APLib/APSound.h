#pragma once
// The single way the game plays sound. It reads the player's switches from the store on every call,
// so a switch flipped by a sound button applies to the very next effect.

#include <string>

class APSound {
public:
    static APSound* getInstance();
    static void end();

    // Silent (returns 0) while "soundswitch" is off.
    unsigned playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                        float gain = 1.0f);
    // Stops the music (keeping its data) while "musicswitch" is off.
    void playBackgroundMusic(const std::string& path, bool loop = false);

    void preloadBackgroundMusic(const std::string& path);
    void stopBackgroundMusic(bool release = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    void rewindBackgroundMusic();
    bool willPlayBackgroundMusic();
    float getBackgroundMusicVolume();
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume();
    void setEffectsVolume(float volume);
    void pauseEffect(unsigned id);
    void pauseAllEffects();
    void resumeEffect(unsigned id);
    void resumeAllEffects();
    void stopEffect(unsigned id);
    void preloadEffect(const std::string& path);
    void unloadEffect(const std::string& path);

private:
    APSound() = default;
};
