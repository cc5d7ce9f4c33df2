/*
 * Connects game-thread calls to a mixer that runs in SDL's audio callback. An effect goes from
 * file to decoded samples in the device's format, perhaps to a resampled copy, and then into a
 * voice slot; the callback mixes the slots and pulls music from its stream through addMusic.
 * Voices and music_ are shared with the callback, so they change under DeviceLock, while
 * musicState_ and the path belong to the game thread alone. File reading and decoding of effects
 * happen before the lock is taken, so they cannot hold up the sound.
 */
#include "engine/audio/AudioEngine.h"

#include <SDL.h>

#include <algorithm>
#include <climits>
#include <cmath>
#include <cstdlib>
#include <cstring>
#include <filesystem>
#include <memory>
#include <string>

#include "engine/audio/Mp3Stream.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {
namespace {

constexpr int kWantedRate = 44100;
constexpr int kWantedChannels = 2;
constexpr int kDeviceFrames = 1024;

std::unique_ptr<AudioEngine>& instance() {
    static std::unique_ptr<AudioEngine> p;
    return p;
}

// NaN needs its own test because std::clamp would hand it back unchanged, and it would then spread
// through the mix.
float clamp01(float v) { return std::isnan(v) ? 0.0f : std::clamp(v, 0.0f, 1.0f); }

// Holds the audio callback off while the game thread changes what it reads.
class DeviceLock {
  public:
    // Device 0 means none was opened; locking is then skipped, so callers need not check first.
    explicit DeviceLock(SDL_AudioDeviceID device) : device_(device) {
        if (device_) SDL_LockAudioDevice(device_);
    }
    ~DeviceLock() {
        if (device_) SDL_UnlockAudioDevice(device_);
    }
    DeviceLock(const DeviceLock&) = delete;
    DeviceLock& operator=(const DeviceLock&) = delete;

  private:
    SDL_AudioDeviceID device_;
};

// Linear interpolation between neighbouring input frames. With step 1.5, output frame 1 reads
// position 1.5, halfway between input frames 1 and 2. inFrames must be at least 1, or inFrames - 1
// wraps around.
void resample(const int16_t* in, size_t inFrames, int16_t* out, size_t outFrames, int channels, double step) {
    for (size_t f = 0; f < outFrames; ++f) {
        double pos = static_cast<double>(f) * step;
        size_t i0 = std::min(static_cast<size_t>(pos), inFrames - 1);
        // Past the last input frame both neighbours are that frame, so slowed-down sound holds its
        // final value: 100 frames at step 0.5 end at position 99.5, with i0 and i1 both 99.
        size_t i1 = std::min(i0 + 1, inFrames - 1);
        double t = pos - static_cast<double>(i0);
        for (int c = 0; c < channels; ++c) {
            double a = in[i0 * channels + c];
            double b = in[i1 * channels + c];
            out[f * channels + c] = static_cast<int16_t>(a + (b - a) * t);
        }
    }
}

// Converts decoded audio to the device's rate and channel count with SDL's converter.
bool toDeviceFormat(const audio::DecodedAudio& in, int rate, int channels, std::vector<int16_t>& out,
                    std::string& error) {
    size_t bytes = in.samples.size() * sizeof(int16_t);
    // SDL takes the byte count as an int, so a larger buffer is refused before the cast below
    // could overflow.
    if (bytes > static_cast<size_t>(INT_MAX)) {
        error = "too long for an effect";
        return false;
    }
    SDL_AudioStream* stream = SDL_NewAudioStream(AUDIO_S16SYS, static_cast<Uint8>(in.channels), in.rate,
                                                 AUDIO_S16SYS, static_cast<Uint8>(channels), rate);
    if (!stream) {
        error = SDL_GetError();
        return false;
    }
    // The flush tells the converter that no more input follows, so it releases the tail it holds
    // back for resampling; without it the end of the effect would be cut off.
    bool ok = SDL_AudioStreamPut(stream, in.samples.data(), static_cast<int>(bytes)) == 0 &&
              SDL_AudioStreamFlush(stream) == 0;
    if (ok) {
        int available = SDL_AudioStreamAvailable(stream);
        size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels);
        out.assign(static_cast<size_t>(std::max(available, 0)) / sizeof(int16_t), 0);
        int got = SDL_AudioStreamGet(stream, out.data(), available);
        ok = got >= 0;
        // Rounds down to whole frames: in stereo a frame is 4 bytes, so 10 bytes would give 2
        // frames, or 4 samples.
        out.resize(static_cast<size_t>(std::max(got, 0)) / frameBytes * static_cast<size_t>(channels));
    }
    if (!ok) error = SDL_GetError();
    SDL_FreeAudioStream(stream);
    // An empty result counts as a failure, so the buffers that reach a voice hold at least one
    // frame.
    if (ok && out.empty()) {
        error = "no audio frames";
        ok = false;
    }
    return ok;
}

bool readBytes(const std::string& path, std::vector<uint8_t>& bytes) {
    std::string data;
    if (!FileUtils::getInstance()->readFile(path, data)) return false;
    bytes.assign(data.begin(), data.end());
    return true;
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
    // With the error code, a missing /dev/snd gives an empty loop instead of an exception. Only
    // names starting with "pcm" count, since the directory can also hold control and timer nodes
    // that play nothing.
    for (const fs::directory_entry& entry : fs::directory_iterator("/dev/snd", ec)) {
        if (entry.path().filename().string().rfind("pcm", 0) == 0) return true;
    }
    return false;
}

}  // namespace

AudioEngine* AudioEngine::getInstance() {
    auto& p = instance();
    if (!p) p.reset(new AudioEngine());
    return p.get();
}

void AudioEngine::reset() { instance().reset(); }

AudioEngine::AudioEngine() {
    if (!SDL_WasInit(SDL_INIT_AUDIO)) {
        // An explicit SDL_AUDIODRIVER is the user's choice and wins.
        if (!std::getenv("SDL_AUDIODRIVER") && !soundOutputMayExist()) {
            log("AudioEngine: no sound card; sounds are recorded, not played");
            SDL_SetHint(SDL_HINT_AUDIODRIVER, "dummy");
        }
        if (SDL_InitSubSystem(SDL_INIT_AUDIO) != 0) {
            log("AudioEngine: no audio (%s); sounds are recorded, not played", SDL_GetError());
            return;
        }
        // Remembered so that the destructor shuts the subsystem down only if it was started here,
        // not by another part of the program.
        ownsSubsystem_ = true;
    }
    SDL_AudioSpec want{};
    want.freq = kWantedRate;
    want.format = AUDIO_S16SYS;
    want.channels = kWantedChannels;
    want.samples = kDeviceFrames;
    want.callback = &AudioEngine::deviceCallback;
    want.userdata = this;
    SDL_AudioSpec have{};
    // Only the rate may differ: SDL converts sample format and channel layout itself, so the mixer
    // and the decoders always work in 16-bit stereo.
    device_ = SDL_OpenAudioDevice(nullptr, 0, &want, &have, SDL_AUDIO_ALLOW_FREQUENCY_CHANGE);
    if (device_ == 0) {
        log("AudioEngine: no audio device (%s); sounds are recorded, not played", SDL_GetError());
        return;
    }
    deviceOpen_ = true;
    deviceRate_ = have.freq;
    deviceChannels_ = have.channels;
    // SDL opens a device paused. It is started last because the callback divides by the channel
    // count stored just above.
    SDL_PauseAudioDevice(device_, 0);
}

AudioEngine::~AudioEngine() {
    // Closing waits for a running callback; only then may the samples and the stream go.
    if (deviceOpen_) SDL_CloseAudioDevice(device_);
    if (ownsSubsystem_) SDL_QuitSubSystem(SDL_INIT_AUDIO);
}

// Turns SDL's byte length into frames: 4096 bytes of 16-bit stereo are 1024 frames. Leftover bytes
// that do not fill a frame are set to silence.
void AudioEngine::deviceCallback(void* self, uint8_t* stream, int len) {
    auto* engine = static_cast<AudioEngine*>(self);
    size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(engine->deviceChannels_);
    size_t frames = static_cast<size_t>(len) / frameBytes;
    // SDL holds the device lock around the callback.
    engine->mix(reinterpret_cast<int16_t*>(stream), frames);
    std::memset(stream + frames * frameBytes, 0, static_cast<size_t>(len) - frames * frameBytes);
}

// The caller must hold the device lock. The lambda lets the mixer ask for music block by block
// without knowing this class.
void AudioEngine::mix(int16_t* out, size_t frames) {
    const int channels = deviceChannels_;
    // The music's decoding buffer holds two channels.
    if (channels < 1 || channels > 2) {
        std::fill(out, out + frames * static_cast<size_t>(std::max(channels, 0)), int16_t{0});
        return;
    }
    auto music = [](void* self, float* acc, size_t n) { static_cast<AudioEngine*>(self)->addMusic(acc, n); };
    audio::mixVoices(out, frames, channels, voices_.data(), voices_.size(), {music, this});
}

// Runs inside the callback, so it reports trouble through flags instead of logging. decoded has
// room for kBlockFrames stereo frames, and frames must not exceed that.
void AudioEngine::addMusic(float* acc, size_t frames) {
    Music& m = music_;
    if (!m.stream || !m.active || m.paused || m.ended) return;
    const auto ch = static_cast<size_t>(deviceChannels_);
    int16_t decoded[audio::kBlockFrames * 2];
    size_t got = 0;
    bool rewound = false;
    while (got < frames) {
        size_t n = m.stream->read(decoded + got * ch, frames - got);
        got += n;
        if (got == frames) break;
        // Sound after a rewind clears the flag, so a very short looping track may wrap several
        // times in one block. Asked for 512 frames with 200 left, the loop takes those 200,
        // rewinds and reads up to 312 more.
        if (n > 0) rewound = false;
        if (m.stream->failed()) {
            m.broken = true;
            m.ended = true;
            break;
        }
        // The loop restarts within the same block, so no gap of silence is heard; a track that
        // gives nothing right after a rewind ends instead of spinning.
        if (!m.loop || rewound || !m.stream->rewind()) {
            m.ended = true;
            break;
        }
        rewound = true;
    }
    // Only the frames obtained are added, so a track that ends mid-block still plays its last part
    // and the rest of the block has no music.
    audio::addScaled(acc, decoded, got * ch, m.gain);
}

void AudioEngine::render(int16_t* out, size_t frames) {
    DeviceLock lock(device_);
    mix(out, frames);
}

void AudioEngine::holdDevice(bool hold) {
    if (deviceOpen_) SDL_PauseAudioDevice(device_, hold ? 1 : 0);
}

// Returns the cached buffer or decodes and caches it. The pointer stays good as the map grows,
// since the map owns each buffer through a unique_ptr, and lasts until unloadEffect. Failures are
// not cached, so a bad file is tried again on the next call.
const AudioEngine::Samples* AudioEngine::loadSamples(const std::string& path) {
    auto it = samples_.find(path);
    if (it != samples_.end()) return it->second.get();
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        logWarning("AudioEngine: sound file not found: \"%s\"", path.c_str());
        return nullptr;
    }
    // Without a device there is no rate or channel count to convert to. This is why playEffect and
    // preloadEffect handle that case before they get here.
    if (!deviceOpen_) return nullptr;
    std::vector<uint8_t> bytes;
    if (!readBytes(path, bytes)) return nullptr;
    audio::DecodedAudio decoded;
    std::string error;
    auto samples = std::make_unique<Samples>();
    if (!audio::decodeMp3(bytes, decoded, error) ||
        !toDeviceFormat(decoded, deviceRate_, deviceChannels_, *samples, error)) {
        logWarning("AudioEngine: cannot decode \"%s\": %s", path.c_str(), error.c_str());
        return nullptr;
    }
    const Samples* result = samples.get();
    samples_[path] = std::move(samples);
    return result;
}

const AudioEngine::Samples* AudioEngine::pitchedSamples(const std::string& path, const Samples* original,
                                                        float pitch) {
    // Rounding keeps the number of cached copies bounded: 1.234 becomes 123 and shares a copy with
    // 1.23, while 1.004 becomes 100 and uses the original.
    int hundredths = static_cast<int>(std::lround(std::clamp(pitch, 0.5f, 2.0f) * 100.0f));
    if (hundredths == 100) return original;
    std::string key = path + "@" + std::to_string(hundredths);
    auto it = samples_.find(key);
    if (it != samples_.end()) return it->second.get();

    const auto ch = static_cast<size_t>(deviceChannels_);
    size_t inFrames = original->size() / ch;
    if (inFrames == 0) return original;
    double step = hundredths / 100.0;
    // A higher pitch gives a shorter copy: 300 frames at 1.5 become 200. At least one frame is
    // kept, even for a tiny effect.
    size_t outFrames = std::max<size_t>(1, static_cast<size_t>(static_cast<double>(inFrames) / step));
    auto pitched = std::make_unique<Samples>(outFrames * ch);
    resample(original->data(), inFrames, pitched->data(), outFrames, deviceChannels_, step);
    const Samples* result = pitched.get();
    samples_[key] = std::move(pitched);
    return result;
}

// A stopped slot keeps its old id, so active must be tested as well. The caller holds the device
// lock, because the callback works on the same voices.
audio::Voice* AudioEngine::voiceOf(int id) {
    for (audio::Voice& v : voices_) {
        if (v.active && v.id == id) return &v;
    }
    return nullptr;
}

const audio::Voice* AudioEngine::voiceOf(int id) const {
    for (const audio::Voice& v : voices_) {
        if (v.active && v.id == id) return &v;
    }
    return nullptr;
}

// Drops the entries of effects that no longer have an active voice. Nothing tells the game thread
// when an effect runs out, so playEffect calls this under the lock to keep the map from growing.
void AudioEngine::forgetFinished() {
    for (auto it = effects_.begin(); it != effects_.end();)
        it = voiceOf(it->first) ? std::next(it) : effects_.erase(it);
}

audio::Voice* AudioEngine::freeVoice() {
    for (audio::Voice& v : voices_) {
        if (!v.active) return &v;
    }
    // Every voice is busy: the oldest one-shot effect is the least missed.
    audio::Voice* oldest = nullptr;
    for (audio::Voice& v : voices_) {
        // Ids only go up, so the lowest id is the oldest effect. Loops are never taken; if they
        // fill every slot the result is null and playEffect refuses the new sound.
        if (!v.loop && (!oldest || v.id < oldest->id)) oldest = &v;
    }
    return oldest;
}

void AudioEngine::record(const std::string& path) {
    // Half the record goes at a time, so a game played for hours neither grows nor shifts the list
    // on every effect.
    if (played_.size() >= 2 * kMaxRecorded)
        played_.erase(played_.begin(), played_.begin() + static_cast<std::ptrdiff_t>(kMaxRecorded));
    played_.push_back(path);
}

int AudioEngine::playEffect(const std::string& path, bool loop, float pitch, float pan, float gain) {
    if (!deviceOpen_) {
        if (FileUtils::getInstance()->fullPathForFilename(path).empty()) {
            logWarning("AudioEngine: sound file not found: \"%s\"", path.c_str());
            return kInvalidId;
        }
        record(path);
        // The id is real but has no voice behind it, so isEffectPlaying is false for it, and
        // pausing or stopping it does nothing.
        return nextId_++;
    }
    const Samples* samples = loadSamples(path);
    if (!samples) return kInvalidId;
    samples = pitchedSamples(path, samples, std::isnan(pitch) ? 1.0f : pitch);

    // Taken only after loading and resampling, which may be slow and would otherwise block the
    // callback and leave a gap in the sound.
    DeviceLock lock(device_);
    forgetFinished();
    audio::Voice* voice = freeVoice();
    if (!voice) {
        log("AudioEngine: cannot play \"%s\": all %zu voices play looping effects", path.c_str(), kVoices);
        return kInvalidId;
    }
    // The id is taken only once a voice is certain, so a refused effect uses none up.
    int id = nextId_++;
    Effect e;
    // The effect's own gain is stored apart from the volume, so that setEffectsVolume can work out
    // the product afresh: gain 0.5 at volume 0.8 plays at 0.4, and returning the volume to 1
    // restores 0.5.
    e.gain = clamp01(gain);
    *voice = audio::Voice{};
    voice->samples = samples->data();
    voice->frames = samples->size() / static_cast<size_t>(deviceChannels_);
    voice->gain = clamp01(e.gain * effectsVolume_);
    voice->pan = audio::panGains(pan);
    voice->loop = loop;
    voice->active = true;
    voice->id = id;
    effects_[id] = e;
    record(path);
    return id;
}

void AudioEngine::pauseEffect(int id) {
    DeviceLock lock(device_);
    if (audio::Voice* v = voiceOf(id)) v->paused = true;
}

void AudioEngine::resumeEffect(int id) {
    DeviceLock lock(device_);
    if (audio::Voice* v = voiceOf(id)) v->paused = false;
}

void AudioEngine::stopEffect(int id) {
    DeviceLock lock(device_);
    if (audio::Voice* v = voiceOf(id)) v->active = false;
    effects_.erase(id);
}

void AudioEngine::pauseAllEffects() {
    DeviceLock lock(device_);
    // Copies active into paused, so free slots are left unpaused. Effects started later are not
    // affected and play at once.
    for (audio::Voice& v : voices_) v.paused = v.active;
}

void AudioEngine::resumeAllEffects() {
    DeviceLock lock(device_);
    for (audio::Voice& v : voices_) v.paused = false;
}

void AudioEngine::stopAllEffects() {
    DeviceLock lock(device_);
    for (audio::Voice& v : voices_) v.active = false;
    effects_.clear();
}

bool AudioEngine::isEffectPlaying(int id) const {
    DeviceLock lock(device_);
    return voiceOf(id) != nullptr;
}

bool AudioEngine::isEffectPaused(int id) const {
    DeviceLock lock(device_);
    const audio::Voice* v = voiceOf(id);
    return v && v->paused;
}

bool AudioEngine::preloadEffect(const std::string& path) {
    if (!deviceOpen_) return !FileUtils::getInstance()->fullPathForFilename(path).empty();
    return loadSamples(path) != nullptr;
}

// For "a.mp3" this also removes pitched copies such as "a.mp3@150". The lock is held throughout,
// so the callback cannot read a buffer between the check of the voices and the erase.
void AudioEngine::unloadEffect(const std::string& path) {
    DeviceLock lock(device_);
    std::string prefix = path + "@";
    for (auto it = samples_.begin(); it != samples_.end();) {
        if (it->first == path || it->first.compare(0, prefix.size(), prefix) == 0) {
            // Samples must not be freed while a voice still plays them.
            for (audio::Voice& v : voices_) {
                if (v.active && v.samples == it->second->data()) {
                    v.active = false;
                    effects_.erase(v.id);
                }
            }
            it = samples_.erase(it);
        } else {
            ++it;
        }
    }
}

void AudioEngine::setEffectsVolume(float volume) {
    DeviceLock lock(device_);
    effectsVolume_ = clamp01(volume);
    for (auto& [id, e] : effects_) {
        if (audio::Voice* v = voiceOf(id)) v->gain = clamp01(e.gain * effectsVolume_);
    }
}

bool AudioEngine::loadMusic(const std::string& path) {
    // The same track is kept as it is, position included; playBackgroundMusic does the rewind.
    // Without a device there is no stream, so this test fails and the steps below run again.
    if (musicStream_ && musicPath_ == path) return true;
    std::string full = FileUtils::getInstance()->fullPathForFilename(path);
    if (full.empty()) {
        logWarning("AudioEngine: music file not found: \"%s\"", path.c_str());
        return false;
    }
    if (deviceOpen_) {
        std::vector<uint8_t> bytes;
        if (!readBytes(path, bytes)) return false;
        // The file's bytes stay in memory and are decoded as the track plays.
        auto stream = std::make_unique<audio::Mp3Stream>();
        std::string error;
        // The new stream is opened before the old one is dropped, so a file that cannot be read or
        // decoded leaves the current music playing.
        if (!stream->open(std::move(bytes), deviceRate_, deviceChannels_, error)) {
            logWarning("AudioEngine: cannot decode music \"%s\": %s", path.c_str(), error.c_str());
            return false;
        }
        stopBackgroundMusic(true);
        musicStream_ = std::move(stream);
    } else {
        stopBackgroundMusic(true);
    }
    musicPath_ = path;
    return true;
}

bool AudioEngine::preloadBackgroundMusic(const std::string& path) { return loadMusic(path); }

void AudioEngine::playBackgroundMusic(const std::string& path, bool loop) {
    if (!loadMusic(path)) return;
    musicLoop_ = loop;
    if (deviceOpen_) {
        DeviceLock lock(device_);
        // Must come before music_ is replaced below, which would wipe the broken flag and lose the
        // warning.
        reportBrokenMusic();
        // Rewinding needs the lock because the callback may still be reading this same stream.
        if (!musicStream_->rewind()) {
            logWarning("AudioEngine: cannot play music \"%s\": cannot seek to its start", path.c_str());
            music_.active = false;
            musicState_ = MusicState::Stopped;
            return;
        }
        music_ = Music{};
        music_.stream = musicStream_.get();
        music_.gain = musicVolume_;
        music_.loop = loop;
        music_.active = true;
    }
    musicState_ = MusicState::Playing;
}

// Logs on the game thread what the callback could only flag, and clears the flag so that it is
// logged once. Call it with the device locked and while musicPath_ still names the track that
// broke.
void AudioEngine::reportBrokenMusic() {
    if (!music_.broken) return;
    logWarning("AudioEngine: music \"%s\" stopped: corrupt audio data", musicPath_.c_str());
    music_.broken = false;
}

void AudioEngine::stopBackgroundMusic(bool releaseData) {
    {
        DeviceLock lock(device_);
        reportBrokenMusic();
        music_.active = false;
        // The callback's pointer is cleared under the lock first; only then is the stream
        // destroyed below, so the callback cannot touch a freed one.
        if (releaseData) music_.stream = nullptr;
    }
    musicState_ = MusicState::Stopped;
    if (releaseData) {
        musicStream_.reset();
        musicPath_.clear();
    }
}

void AudioEngine::pauseBackgroundMusic() {
    // Only playing music can be paused, so a pause after a stop does not make a later resume start
    // it again.
    if (musicState_ != MusicState::Playing) return;
    DeviceLock lock(device_);
    music_.paused = true;
    musicState_ = MusicState::Paused;
}

void AudioEngine::resumeBackgroundMusic() {
    if (musicState_ != MusicState::Paused) return;
    DeviceLock lock(device_);
    music_.paused = false;
    musicState_ = MusicState::Playing;
}

void AudioEngine::rewindBackgroundMusic() {
    if (musicPath_.empty()) return;
    // The copy is needed: without a device loadMusic goes on to clear musicPath_ before it stores
    // the path, and a reference to the member would then be empty.
    std::string path = musicPath_;
    playBackgroundMusic(path, musicLoop_);
}

bool AudioEngine::willPlayBackgroundMusic() const { return !musicPath_.empty(); }

bool AudioEngine::isBackgroundMusicPlaying() const {
    if (musicState_ != MusicState::Playing) return false;
    // With no callback running, nothing ever reaches the end of a track, so the requested state is
    // the whole answer.
    if (!deviceOpen_) return true;
    DeviceLock lock(device_);
    // The callback sets ended without touching musicState_, so a track that played out still has
    // the state Playing and must be checked here.
    return music_.active && !music_.ended && !music_.paused;
}

void AudioEngine::setBackgroundMusicVolume(float volume) {
    DeviceLock lock(device_);
    musicVolume_ = clamp01(volume);
    // Takes effect on the current track at once; musicVolume_ keeps the value for the next start,
    // which builds music_ anew.
    music_.gain = musicVolume_;
}

}  // namespace engine
