#pragma once
// The game's sound service: short effects, each playing under an id, and one background music
// track, decoded and mixed by SDL_mixer (MP3 and the other formats it reads). It opens SDL's audio
// subsystem itself on first use. Headless runs set SDL_AUDIODRIVER=dummy, which mixes into nothing
// at real-time pace; when no audio device opens at all, the service logs once and keeps working
// without sound: calls still succeed for existing files and are recorded.
//
// Every effect that is started is recorded by the path it was asked for (playedEffects), so tests
// can see what the game played; a long run keeps the latest kMaxRecorded or more of them, not all. A file that cannot be found or decoded is logged and gives the id
// kInvalidId (-1); played effects get ids from 1 upwards, never reused in a run.
//
// Pitch is realised by resampling the effect (speed changes with pitch, as on a tape), clamped to
// 0.5..2 and rounded to hundredths so resampled copies can be cached. Pan runs from -1 (left) to 1
// (right); gain and volumes from 0 to 1. Used on the game thread only.

#include <map>
#include <string>
#include <vector>

struct Mix_Chunk;
typedef struct _Mix_Music Mix_Music;

namespace engine {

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

  private:
    AudioEngine();
    struct Effect {
        int channel = -1;
        float gain = 1.0f;
        bool loop = false;
        bool paused = false;
        std::string path;
    };

    Mix_Chunk* loadChunk(const std::string& path);
    Mix_Chunk* pitchedChunk(const std::string& path, Mix_Chunk* original, float pitch);
    const Effect* liveEffect(int id) const;
    void forgetFinished();
    int startOnChannel(Mix_Chunk* chunk, bool loop);
    void applyVolume(const Effect& e) const;
    bool loadMusic(const std::string& path);

    bool deviceOpen_ = false;
    bool ownsSubsystem_ = false;
    int deviceFormat_ = 0;
    int deviceChannels_ = 0;
    int nextId_ = 1;
    float effectsVolume_ = 1.0f;
    float musicVolume_ = 1.0f;
    std::map<std::string, Mix_Chunk*> chunks_;  // by path as asked; pitched copies by "path@pitch"
    std::map<int, Effect> effects_;
    std::vector<int> channelOwner_;  // effect id per mixer channel
    void record(const std::string& path);
    std::vector<std::string> played_;

    Mix_Music* music_ = nullptr;
    std::string musicPath_;
    bool musicLoop_ = true;
    enum class MusicState { Stopped, Playing, Paused } musicState_ = MusicState::Stopped;
};

}  // namespace engine
