#pragma once
// The game's sound service: short effects, each playing under an id, and one background music
// track, all MP3. Our own mixer (Mixer.h) runs in the callback of an SDL audio device opened at
// 16-bit stereo (SDL converts to what the hardware takes; only the rate follows the device), and
// libmpg123 decodes (Mp3Stream.h). It opens SDL's audio subsystem itself on first use. Headless runs
// set SDL_AUDIODRIVER=dummy, which mixes into nothing at real-time pace; when no audio device opens
// at all, the service logs once and keeps working without sound: calls still succeed for existing
// files and are recorded.
//
// Effects are decoded once, whole, and converted to the device's format with SDL's converter. Music
// streams: its file's bytes are read into memory when it is loaded and decoded in the callback a
// chunk at a time, straight into the device's format, so a track minutes long never sits decoded, a
// loop wraps inside one callback without a gap, and a slow game frame cannot starve it. The callback
// allocates nothing, logs nothing and reads no file; the game thread changes what it mixes only with
// the device locked, and learns of a track that broke off when it next touches the music.
//
// Every effect that is started is recorded by the path it was asked for (playedEffects), so tests
// can see what the game played; a long run keeps the latest kMaxRecorded or more of them, not all.
// A file that cannot be found or decoded is logged and gives the id kInvalidId (-1); played effects
// get ids from 1 upwards, never reused in a run. At most kVoices effects sound at once; past that
// the oldest one-shot effect gives way.
//
// Pitch is realised by resampling the effect (speed changes with pitch, as on a tape), clamped to
// 0.5..2 and rounded to hundredths so resampled copies can be cached. Pan runs from -1 (left) to 1
// (right) with a linear law (Mixer.h); gain and volumes from 0 to 1. Called on the game thread only.

#include <array>
#include <cstddef>
#include <cstdint>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

namespace engine {

namespace audio {
class Mp3Stream;
}

class AudioEngine {
  public:
    static constexpr int kInvalidId = -1;

    static AudioEngine* getInstance();
    // Stops all sound, frees every loaded file and closes the audio device (and the audio
    // subsystem if this service opened it). The next getInstance starts afresh.
    static void reset();

    ~AudioEngine();
    AudioEngine(const AudioEngine&) = delete;
    AudioEngine& operator=(const AudioEngine&) = delete;

    int playEffect(const std::string& path, bool loop = false, float pitch = 1.0f, float pan = 0.0f,
                   float gain = 1.0f);
    void pauseEffect(int id);
    void resumeEffect(int id);
    void stopEffect(int id);
    void pauseAllEffects();
    void resumeAllEffects();
    void stopAllEffects();
    // Decodes the file now so the first play does not stall; false when it cannot be loaded.
    bool preloadEffect(const std::string& path);
    // Stops every effect playing this file and frees its data.
    void unloadEffect(const std::string& path);
    // True while the effect is audible or paused (false without an audio device).
    bool isEffectPlaying(int id) const;
    bool isEffectPaused(int id) const;

    bool preloadBackgroundMusic(const std::string& path);
    // Starts the track from its beginning (a track already playing is replaced).
    void playBackgroundMusic(const std::string& path, bool loop = true);
    // Stops the music; with releaseData its decoded data is freed too.
    void stopBackgroundMusic(bool releaseData = false);
    void pauseBackgroundMusic();
    void resumeBackgroundMusic();
    // Starts the current track again from the beginning.
    void rewindBackgroundMusic();
    // True while a music track is loaded, whether playing or not.
    bool willPlayBackgroundMusic() const;
    // True while the music is started and not paused or stopped (a track that played to its end
    // without looping counts as stopped when a device plays it).
    bool isBackgroundMusicPlaying() const;
    // The path of the loaded track, or "".
    const std::string& getBackgroundMusicPath() const { return musicPath_; }

    float getBackgroundMusicVolume() const { return musicVolume_; }
    void setBackgroundMusicVolume(float volume);
    float getEffectsVolume() const { return effectsVolume_; }
    // Applies to playing effects as well as to later ones.
    void setEffectsVolume(float volume);

    static constexpr size_t kMaxRecorded = 4096;
    const std::vector<std::string>& playedEffects() const { return played_; }
    void clearPlayedEffects() { played_.clear(); }
    // Whether sound actually reaches an audio device (false: record only).
    bool hasDevice() const { return deviceOpen_; }
    // The device's rate and channel count (0 without a device); samples are signed 16-bit.
    int deviceRate() const { return deviceRate_; }
    int deviceChannels() const { return deviceChannels_; }

    // What the device callback does: mixes `frames` frames of everything playing into `out`
    // (frames * deviceChannels samples) and advances it. Tests call it with the device held.
    void render(int16_t* out, size_t frames);
    // Holds the device (no callbacks, so nothing advances) or lets it run again.
    void holdDevice(bool hold);

    static constexpr size_t kVoices = 32;

  private:
    AudioEngine();
    struct Effect {
        float gain = 1.0f;
    };
    // The music as the callback sees it; changed by the game thread only with the device locked.
    struct Music {
        audio::Mp3Stream* stream = nullptr;
        float gain = 1.0f;
        bool active = false;  // started and not stopped; paused keeps it
        bool paused = false;
        bool loop = true;
        bool ended = false;   // played out without looping, or broke off
        bool broken = false;  // a decoding error while playing
    };
    using Samples = std::vector<int16_t>;

    static void deviceCallback(void* self, uint8_t* stream, int len);
    void mix(int16_t* out, size_t frames);
    void addMusic(float* acc, size_t frames);
    const Samples* loadSamples(const std::string& path);
    const Samples* pitchedSamples(const std::string& path, const Samples* original, float pitch);
    audio::Voice* voiceOf(int id);
    const audio::Voice* voiceOf(int id) const;
    void forgetFinished();
    audio::Voice* freeVoice();
    bool loadMusic(const std::string& path);
    void reportBrokenMusic();
    void record(const std::string& path);

    bool deviceOpen_ = false;
    bool ownsSubsystem_ = false;
    uint32_t device_ = 0;
    int deviceRate_ = 0;
    int deviceChannels_ = 0;
    int nextId_ = 1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    // Decoded effects by path as asked; pitched copies by "path@pitch". Voices point into them, so
    // one is freed only after the voices playing it are stopped.
    std::map<std::string, std::unique_ptr<Samples>> samples_;
    std::map<int, Effect> effects_;  // effects started and not yet seen finished
    std::array<audio::Voice, kVoices> voices_{};
    std::vector<std::string> played_;

    std::unique_ptr<audio::Mp3Stream> musicStream_;
    Music music_;
    std::string musicPath_;
    bool musicLoop_ = true;
    enum class MusicState { Stopped, Playing, Paused } musicState_ = MusicState::Stopped;
};

}  // namespace engine
