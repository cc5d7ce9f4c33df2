/*
 * Keeps SDL_mixer's channels and music in step with the ids and states the game sees. An effect
 * goes from cached chunk, through an optional resampled copy, to a mixer channel, and is then
 * entered in both effects_ and channelOwner_. Channels are reused, so an id counts as live only
 * while its channel still names it as owner and the mixer reports that channel as playing. Music
 * holds a single track whose state is tracked separately from the mixer. When no device opened,
 * effects_ and chunks_ stay empty, and file lookup alone decides whether a call succeeds.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>
#include <SDL_mixer.h>

#include <algorithm>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

constexpr int kChannels = 32;

std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> p;
    return p;
}

// std::clamp lets NaN through because its comparisons with it are false, and lround of NaN has no
// defined result, so NaN becomes silence here.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

int mixVolume(float v) { return static_cast<int>(std::lround(clamp01(v) * MIX_MAX_VOLUME)); }

// Linear interpolation between neighbouring input frames, each channel on its own. With step 1.5,
// output frame 1 reads position 1.5, halfway between input frames 1 and 2. inFrames must be at
// least 1, otherwise inFrames - 1 wraps around; pitchedChunk checks this before calling.
template <typename Sample>
void resample(const Sample* in, size_t inFrames, Sample* out, size_t outFrames, int channels, double step) {
    for (size_t f = 0; f < outFrames; ++f) {
        double pos = static_cast<double>(f) * step;
        size_t i0 = std::min(static_cast<size_t>(pos), inFrames - 1);
        // At the last input frame both indices coincide, so b - a is 0 and the final sample is
        // held instead of reading past the buffer.
        size_t i1 = std::min(i0 + 1, inFrames - 1);
        double t = pos - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            double a = in[i0 * channels + c];
            double b = in[i1 * channels + c];
            out[f * channels + c] = static_cast<Sample>(a + (b - a) * t);
        }
    }
}

// Whether any audio output could exist: a sound server's socket or an ALSA device node. Without
// one, SDL's ALSA back end prints raw library errors to stderr before failing, so we go straight
// to the silent driver instead.
bool soundOutputMayExist() {
    namespace fs = std::filesystem;
    std::error_code ec;
    if (std::getenv("PULSE_SERVER")) return true;
    if (const char* runtime = std::getenv("XDG_RUNTIME_DIR")) {
        const std::string dir = runtime;
        if (fs::exists(dir + "/pulse/native", ec) || fs::exists(dir + "/pipewire-0", ec)) return true;
    }
    // With the error_code overload a missing /dev/snd gives an empty range instead of an
    // exception. Only names starting with "pcm" count, because that directory also holds control
    // and timer nodes.
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/snd", ec)) {
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    }
    return false;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& p = instance();
    // The constructor is private, so std::make_unique could not reach it.
    if (!p) p.reset(new AudioEngine());
    return p.get();
}

void AudioEngine::reset() { instance().reset(); }

// Each early return leaves deviceOpen_ false, which is what puts the other methods into
// record-only mode.
AudioEngine::AudioEngine() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // An explicit SDL_AUDIODRIVER is the user's choice and wins.
        if (!std::getenv("SDL_AUDIODRIVER") && !soundOutputMayExist()) {
            log("AudioEngine: no sound card; sounds are recorded, not played");
            // SDL reads this hint while the subsystem starts, so it has to be set before
            // SDL_InitSubSystem.
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("AudioEngine: no audio (%s); sounds are recorded, not played", SDL_GetError());
            return;
        }
        // Set only when the subsystem was started here, so the destructor does not shut down audio
        // that other code had already initialised.
        ownsSubsystem_ = true;
    }
    // A missing MP3 decoder is not fatal: the device still opens and other formats can play.
    if ((Mix_Init(MIX_INIT_MP3) & MIX_INIT_MP3) == 0)
        log("AudioEngine: MP3 decoder unavailable: %s", Mix_GetError());
    if (Mix_OpenAudio(44100, MIX_DEFAULT_FORMAT, 2, 1024) != 0) {
        log("AudioEngine: no audio device (%s); sounds are recorded, not played", Mix_GetError());
        return;
    }
    deviceOpen_ = true;
    int frequency = 0;
    Uint16 format = 0;
    // The device may run with a different layout than requested, and pitchedChunk needs the real
    // sample format and channel count to step through raw buffers.
    Mix_QuerySpec(&frequency, &format, &deviceChannels_);
    deviceFormat_ = format;
    Mix_AllocateChannels(kChannels);
    // 0 means no owner; it cannot match an effect because ids start at 1.
    channelOwner_.assign(kChannels, 0);
}

// The order matters: playback stops before chunks and music are freed, and the device closes
// before the subsystem it depends on. Each chunk appears once in chunks_, since pitchedChunk never
// stores the original under a second key, so nothing is freed twice.
AudioEngine::~AudioEngine() {
    if (deviceOpen_) {
        Mix_HaltChannel(-1);
        Mix_HaltMusic();
    }
    for (auto& [path, chunk] : chunks_) Mix_FreeChunk(chunk);
    if (music_) Mix_FreeMusic(music_);
    if (deviceOpen_) Mix_CloseAudio();
    Mix_Quit();
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Returns a chunk owned by chunks_, or nullptr. Failures are not cached, so a later call tries the
// file again.
Mix_Chunk* AudioEngine::loadChunk(const std::string& path) {
    auto it = chunks_.find(path);
    if (it != chunks_.end()) return it->second;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("AudioEngine: sound file not found: \"%s\"", path.c_str());
        return nullptr;
    }
    if (!deviceOpen_) return nullptr;
    SDL_RWops* rw = FileUtils::getInstance()->openAsset(path);
    if (!rw) return nullptr;
    // The 1 hands the stream to SDL_mixer, which closes it even when decoding fails.
    Mix_Chunk* chunk = Mix_LoadWAV_RW(rw, 1);
    if (!chunk) {
        log("AudioEngine: cannot decode \"%s\": %s", path.c_str(), Mix_GetError());
        return nullptr;
    }
    chunks_[path] = chunk;
    return chunk;
}

// Returns a cached or new resampled copy, or the original when no change is needed or possible.
// Pitch 1.5 on 44100 frames gives key "path@150", step 1.5 and 29400 frames, so the sound is
// shorter and higher. A pitch of 1.004 rounds to 100 and uses the original.
Mix_Chunk* AudioEngine::pitchedChunk(const std::string& path, Mix_Chunk* original, float pitch) {
    int hundredths = static_cast<int>(std::lround(std::clamp(pitch, 0.5f, 2.0f) * 100.0f));
    if (hundredths == 100) return original;
    std::string key = path + "@" + std::to_string(hundredths);
    auto it = chunks_.find(key);
    if (it != chunks_.end()) return it->second;

    size_t sampleBytes = 0;
    if (deviceFormat_ == AUDIO_S16SYS) sampleBytes = 2;
    if (deviceFormat_ == AUDIO_F32SYS) sampleBytes = 4;
    size_t frameBytes = sampleBytes * static_cast<size_t>(deviceChannels_);
    // frameBytes is 0 for sample formats other than the two handled above; such sounds play at
    // normal pitch. The length check guarantees resample at least one whole frame.
    if (frameBytes == 0 || original->alen < frameBytes) return original;
    size_t inFrames = original->alen / frameBytes;
    double step = hundredths / 100.0;
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(inFrames) / step));

    // Mix_FreeChunk releases both allocations with SDL_free when `allocated` is set.
    auto* chunk = static_cast<Mix_Chunk*>(SDL_malloc(sizeof(Mix_Chunk)));
    auto* buffer = static_cast<Uint8*>(SDL_malloc(outFrames * frameBytes));
    if (!chunk || !buffer) {
        SDL_free(chunk);
        SDL_free(buffer);
        return original;
    }
    if (sampleBytes == 2) {
        resample(reinterpret_cast<const Sint16*>(original->abuf), inFrames, reinterpret_cast<Sint16*>(buffer),
                 outFrames, deviceChannels_, step);
    } else {
        resample(reinterpret_cast<const float*>(original->abuf), inFrames, reinterpret_cast<float*>(buffer),
                 outFrames, deviceChannels_, step);
    }
    chunk->allocated = 1;
    chunk->abuf = buffer;
    chunk->alen = static_cast<Uint32>(outFrames * frameBytes);
    chunk->volume = MIX_MAX_VOLUME;
    chunks_[key] = chunk;
    return chunk;
}

// Drops entries whose sound has ended or whose channel now belongs to another id. Checking the
// owner first matters, because Mix_Playing alone would report the newer sound on a reused channel.
void AudioEngine::forgetFinished() {
    for (auto it = effects_.begin(); it != effects_.end();) {
        const Effect& e = it->second;
        bool alive = e.channel >= 0 && channelOwner_[e.channel] == it->first && Mix_Playing(e.channel);
        it = alive ? std::next(it) : effects_.erase(it);
    }
}

// The gate for acting on an id: a stale id yields nullptr, so it cannot pause or halt the effect
// that took over its channel. Paused channels still count as playing in SDL_mixer, so paused
// effects remain live.
const AudioEngine::Effect* AudioEngine::liveEffect(int id) const {
    auto it = effects_.find(id);
    if (it == effects_.end()) return nullptr;
    const Effect& e = it->second;
    if (e.channel < 0 || channelOwner_[e.channel] != id || !Mix_Playing(e.channel)) return nullptr;
    return &e;
}

// Returns the channel used, or -1 when all of them are taken by looping effects. Call
// forgetFinished first, otherwise a stale entry could name a channel that now carries a different
// sound.
int AudioEngine::startOnChannel(Mix_Chunk* chunk, bool loop) {
    int channel = Mix_PlayChannel(-1, chunk, loop ? -1 : 0);
    if (channel >= 0) return channel;
    // Every channel is busy: the oldest one-shot effect is the least missed.
    for (auto& [id, e] : effects_) {
        // effects_ is ordered by id and ids only grow, so the first match is the oldest. Its entry
        // stays in the map for now, but is no longer live once playEffect records the new owner.
        if (!e.loop && e.channel >= 0) {
            Mix_HaltChannel(e.channel);
            return Mix_PlayChannel(e.channel, chunk, loop ? -1 : 0);
        }
    }
    return -1;
}

// The effect's own gain and the global volume multiply: 0.5 and 0.5 give 0.25, which is 32 on the
// mixer's scale of 128.
void AudioEngine::applyVolume(const Effect& e) const {
    Mix_Volume(e.channel, mixVolume(e.gain * effectsVolume_));
}

// At 8192 entries the oldest 4096 are dropped, and adding the new path leaves 4097.
void AudioEngine::record(const std::string& path) {
    // Half the record goes at a time, so a game played for hours neither grows nor shifts the list
    // on every effect.
    if (played_.size() >= 2 * kMaxRecorded)
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kMaxRecorded));
    played_.push_back(path);
}

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    // The id handed out here has no entry in effects_, so pausing, resuming or stopping it later
    // does nothing.
    if (!deviceOpen_) {
        if (FileUtils::getInstance()->fullPathForFilename(path).empty()) {
            log("AudioEngine: sound file not found: \"%s\"", path.c_str());
            return kInvalidId;
        }
        record(path);
        return nextId_++;
    }
    Mix_Chunk* chunk = loadChunk(path);
    if (!chunk) return kInvalidId;
    chunk = pitchedChunk(path, chunk, std::isnan(pitch) ? 1.0f : pitch);
    forgetFinished();
    int channel = startOnChannel(chunk, loop);
    if (channel < 0) {
        log("AudioEngine: cannot play \"%s\": %s", path.c_str(), Mix_GetError());
        return kInvalidId;
    }
    Mix_Resume(channel);  // a reused channel must not inherit a pause
    int id = nextId_++;
    Effect e;
    e.channel = channel;
    e.gain = clamp01(gain);
    e.loop = loop;
    e.path = path;
    // Volume and panning are per channel and outlive the previous effect on it, so both are set
    // on every start.
    applyVolume(e);
    float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    // Panning only lowers the far side. Pan 0 gives 255 and 255; pan -0.5 gives left 255 and right
    // 128.
    auto left = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f - p)));
    auto right = static_cast<Uint8>(std::lround(255.0f * std::min(1.0f, 1.0f + p)));
    Mix_SetPanning(channel, left, right);
    // From here on the previous effect on this channel fails the owner test in liveEffect.
    channelOwner_[channel] = id;
    effects_[id] = e;
    record(path);
    return id;
}

void AudioEngine::pauseEffect(int id) {
    if (const Effect* e = liveEffect(id)) {
        Mix_Pause(e->channel);
        effects_[id].paused = true;
    }
}

void AudioEngine::resumeEffect(int id) {
    if (const Effect* e = liveEffect(id)) {
        Mix_Resume(e->channel);
        effects_[id].paused = false;
    }
}

void AudioEngine::stopEffect(int id) {
    if (const Effect* e = liveEffect(id)) Mix_HaltChannel(e->channel);
    effects_.erase(id);
}

void AudioEngine::pauseAllEffects() {
    if (!deviceOpen_) return;
    Mix_Pause(-1);
    for (auto& [id, e] : effects_) e.paused = true;
}

void AudioEngine::resumeAllEffects() {
    if (!deviceOpen_) return;
    Mix_Resume(-1);
    for (auto& [id, e] : effects_) e.paused = false;
}

void AudioEngine::stopAllEffects() {
    if (deviceOpen_) Mix_HaltChannel(-1);
    effects_.clear();
}

bool AudioEngine::isEffectPlaying(int id) const { return liveEffect(id) != nullptr; }

bool AudioEngine::isEffectPaused(int id) const {
    const Effect* e = liveEffect(id);
    return e && e->paused;
}

bool AudioEngine::preloadEffect(const std::string& path) {
    if (!deviceOpen_) return !FileUtils::getInstance()->fullPathForFilename(path).empty();
    return loadChunk(path) != nullptr;
}

void AudioEngine::unloadEffect(const std::string& path) {
    // A chunk must not be freed while a channel still mixes it.
    for (auto it = effects_.begin(); it != effects_.end();) {
        if (it->second.path == path) {
            // The live test keeps a stale entry for this file from halting a different sound that
            // now uses the same channel.
            if (liveEffect(it->first)) Mix_HaltChannel(it->second.channel);
            it = effects_.erase(it);
        } else {
            ++it;
        }
    }
    // The pitched copies carry keys such as "path@150" and must go along with the original.
    std::string prefix = path + "@";
    for (auto it = chunks_.begin(); it != chunks_.end();) {
        if (it->first == path || it->first.compare(0, prefix.size(), prefix) == 0) {
            Mix_FreeChunk(it->second);
            it = chunks_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    effectsVolume_ = clamp01(volume);
    for (auto& [id, e] : effects_) {
        // Without the live test a finished effect's gain could be applied to the newer sound on
        // its channel.
        if (liveEffect(id)) applyVolume(e);
    }
}

// Loads the new track before releasing the old one, so a missing or undecodable file leaves the
// current music untouched. On success the music is stopped and ready to start.
bool AudioEngine::loadMusic(const std::string& path) {
    if (music_ && musicPath_ == path) return true;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        log("AudioEngine: music file not found: \"%s\"", path.c_str());
        return false;
    }
    if (deviceOpen_) {
        SDL_RWops* rw = FileUtils::getInstance()->openAsset(path);
        if (!rw) return false;
        // Music streams from its source while it plays; freeing the music closes the stream.
        Mix_Music* music = Mix_LoadMUS_RW(rw, 1);
        if (!music) {
            log("AudioEngine: cannot decode music \"%s\": %s", path.c_str(), Mix_GetError());
            return false;
        }
        stopBackgroundMusic(true);
        music_ = music;
    } else {
        stopBackgroundMusic(true);
    }
    musicPath_ = path;
    return true;
}

// There is room for one track only, so successfully preloading a different file stops and frees
// the current one.
bool AudioEngine::preloadBackgroundMusic(const std::string& path) { return loadMusic(path); }

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!loadMusic(path)) return;
    musicLoop_ = loop;
    if (deviceOpen_) {
        Mix_VolumeMusic(mixVolume(musicVolume_));
        // Unlike Mix_PlayChannel, where 0 means once, Mix_PlayMusic counts plays, so 1 is a single
        // pass.
        if (Mix_PlayMusic(music_, loop ? -1 : 1) != 0) {
            log("AudioEngine: cannot play music \"%s\": %s", path.c_str(), Mix_GetError());
            musicState_ = MusicState::Stopped;
            return;
        }
    }
    musicState_ = MusicState::Playing;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    if (deviceOpen_) Mix_HaltMusic();
    musicState_ = MusicState::Stopped;
    // Without releaseData the track and its path stay, so rewindBackgroundMusic can start it
    // again.
    if (releaseData) {
        if (music_) Mix_FreeMusic(music_);
        music_ = nullptr;
        musicPath_.clear();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    if (musicState_ != MusicState::Playing) return;
    if (deviceOpen_) Mix_PauseMusic();
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    if (musicState_ != MusicState::Paused) return;
    if (deviceOpen_) Mix_ResumeMusic();
    musicState_ = MusicState::Playing;
}

void AudioEngine::rewindBackgroundMusic() {
    if (musicPath_.empty()) return;
    // The copy is needed because loadMusic may clear musicPath_ through stopBackgroundMusic before
    // it reads its argument; a reference to the member would then be empty.
    std::string path = musicPath_;
    playBackgroundMusic(path, musicLoop_);
}

bool AudioEngine::willPlayBackgroundMusic() const { return !musicPath_.empty(); }

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (musicState_ != MusicState::Playing) return false;
    // musicState_ stays Playing when a track runs out by itself, so the mixer has to be asked.
    // Without a device the state alone decides.
    return !deviceOpen_ || (Mix_PlayingMusic() && !Mix_PausedMusic());
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    musicVolume_ = clamp01(volume);
    if (deviceOpen_) Mix_VolumeMusic(mixVolume(musicVolume_));
}

}  // namespace engine
