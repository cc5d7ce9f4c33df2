#include <gtest/gtest.h>

#include <algorithm>
#include <chrono>
#include <cstdint>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <iterator>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/audio/Mp3Stream.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace {

// data/beep.mp3: 0.3 s of 880 Hz, mono (sox -n -r 44100 -c 1 -C 64 beep.mp3 synth 0.3 sine 880).
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileUtils::getInstance()->setSearchPaths({TILEFALL_SOURCE_DIR "/tests/engine/data"});
        previousSink_ = setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        AudioEngine::reset();
        if (!scratch_.empty()) std::filesystem::remove_all(scratch_);
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileUtils::reset();
        setLogSink(previousSink_);
    }
    // A scratch folder on the search path for files made by the test.
    std::filesystem::path scratch() {
        if (scratch_.empty()) {
            scratch_ = std::filesystem::temp_directory_path() / ("tilefall-audio-" + std::to_string(::getpid()));
            std::filesystem::create_directories(scratch_);
            FileUtils::getInstance()->addSearchPath(scratch_.string());
        }
        return scratch_;
    }
    void writeScratch(const std::string& name, const std::string& bytes) {
        std::ofstream(scratch() / name, std::ios::binary) << bytes;
    }
    // Mixes `seconds` of output with the device held, so only the test advances the sound.
    std::vector<int16_t> render(AudioEngine* audio, double seconds) {
        auto frames = static_cast<size_t>(seconds * audio->deviceRate());
        std::vector<int16_t> out(frames * static_cast<size_t>(audio->deviceChannels()));
        // In device-sized pieces, as the callback is called.
        const size_t piece = 1024;
        for (size_t f = 0; f < frames; f += piece)
            audio->render(out.data() + f * audio->deviceChannels(), std::min(piece, frames - f));
        return out;
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logs_;
    LogSink previousSink_;
    std::filesystem::path scratch_;
};

int peak(const std::vector<int16_t>& samples, size_t from = 0, size_t to = SIZE_MAX) {
    int p = 0;
    for (size_t i = from; i < std::min(to, samples.size()); ++i) p = std::max(p, std::abs(int{samples[i]}));
    return p;
}

// The index of the last sample louder than a whisper, or 0.
size_t lastSound(const std::vector<int16_t>& samples) {
    for (size_t i = samples.size(); i > 0; --i)
        if (std::abs(int{samples[i - 1]}) > 64) return i;
    return 0;
}

std::string readAsset(const std::string& rel) {
    std::ifstream in(std::string(TILEFALL_SOURCE_DIR "/assets/") + rel, std::ios::binary);
    return {std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()};
}

}  // namespace

TEST_F(AudioTest, PlaysAnEffectUnderTheDummyDriverAndRecordsIt) {
    AudioEngine* audio = AudioEngine::getInstance();
    // Prints the first log line as the reason when no device opened. The empty check is needed
    // because indexing an empty vector is undefined.
    ASSERT_TRUE(audio->hasDevice()) << (logs_.empty() ? "" : logs_[0]);
    int first = audio->playEffect("beep.mp3");
    int second = audio->playEffect("beep.mp3", false, 1.0f, -1.0f, 0.5f);
    EXPECT_GE(first, 1);
    // Ids grow with each play, so the same file played twice gives two effects that can be told
    // apart.
    EXPECT_GT(second, first);
    EXPECT_TRUE(audio->isEffectPlaying(first));
    // The record keeps names as they were passed in, one per play, duplicates included.
    EXPECT_EQ(audio->playedEffects(), (std::vector<std::string>{"beep.mp3", "beep.mp3"}));

    // A one-shot effect ends by itself once its 0.3 s have been mixed.
    auto deadline = std::chrono::steady_clock::now() + std::chrono::seconds(5);
    // Polls instead of sleeping for a fixed time, since mixing runs on its own clock. The 5 s
    // limit turns an effect that never ends into a failure instead of a hang.
    while (audio->isEffectPlaying(first) && std::chrono::steady_clock::now() < deadline)
        std::this_thread::sleep_for(std::chrono::milliseconds(20));
    EXPECT_FALSE(audio->isEffectPlaying(first));

    audio->clearPlayedEffects();
    EXPECT_TRUE(audio->playedEffects().empty());
}

TEST_F(AudioTest, UnreadableFilesLogAndGiveInvalidIdWithoutRecording) {
    writeScratch("broken.mp3", "not audio at all");
    AudioEngine* audio = AudioEngine::getInstance();

    EXPECT_EQ(audio->playEffect("music/missing.mp3"), AudioEngine::kInvalidId);
    EXPECT_TRUE(logged("music/missing.mp3"));
    EXPECT_EQ(audio->playEffect("broken.mp3"), AudioEngine::kInvalidId);
    EXPECT_TRUE(logged("broken.mp3"));
    EXPECT_FALSE(audio->preloadEffect("broken.mp3"));
    EXPECT_TRUE(audio->playedEffects().empty());
    audio->playBackgroundMusic("music/missing.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Ids that never existed or have ended are ignored.
    audio->pauseEffect(12345);
    audio->stopEffect(AudioEngine::kInvalidId);
}

TEST_F(AudioTest, EffectsPauseResumeAndStopByIdAndAll) {
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->preloadEffect("beep.mp3"));
    // The effects loop because a single pass lasts 0.3 s or less at higher pitch. A one-shot could
    // end between two checks and make the results depend on timing.
    int a = audio->playEffect("beep.mp3", true);
    int b = audio->playEffect("beep.mp3", true, 2.0f, 0.5f);   // resampled copy
    int c = audio->playEffect("beep.mp3", true, 0.5f, -0.5f);  // and a longer one
    ASSERT_TRUE(a > 0 && b > 0 && c > 0);

    audio->pauseEffect(a);
    EXPECT_TRUE(audio->isEffectPaused(a));
    EXPECT_TRUE(audio->isEffectPlaying(a));  // paused still counts as playing
    // Pausing by id must leave the other effects running.
    EXPECT_FALSE(audio->isEffectPaused(b));
    audio->resumeEffect(a);
    EXPECT_FALSE(audio->isEffectPaused(a));

    audio->stopEffect(b);
    EXPECT_FALSE(audio->isEffectPlaying(b));
    EXPECT_TRUE(audio->isEffectPlaying(a));

    audio->pauseAllEffects();
    // Only `a` and `c` are checked from here on, since `b` has already been stopped.
    EXPECT_TRUE(audio->isEffectPaused(a) && audio->isEffectPaused(c));
    audio->resumeAllEffects();
    EXPECT_FALSE(audio->isEffectPaused(a) || audio->isEffectPaused(c));
    audio->setEffectsVolume(0.25f);
    // 0.25 is exact in binary floating point, so plain equality works here.
    EXPECT_EQ(audio->getEffectsVolume(), 0.25f);

    audio->stopAllEffects();
    EXPECT_FALSE(audio->isEffectPlaying(a) || audio->isEffectPlaying(c));

    // Unloading stops what still plays the file, and a later play loads it again.
    int d = audio->playEffect("beep.mp3", true, 1.5f);
    audio->unloadEffect("beep.mp3");
    EXPECT_FALSE(audio->isEffectPlaying(d));
    // Unloading does not restart the numbering. An old id therefore stays dead and cannot come to
    // mean the newly started effect.
    EXPECT_GT(audio->playEffect("beep.mp3"), d);
}

TEST_F(AudioTest, BackgroundMusicPlaysPausesRewindsAndStops) {
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
    audio->setBackgroundMusicVolume(1.5f);
    // Volumes above the range are clamped, here 1.5 to 1.0.
    EXPECT_EQ(audio->getBackgroundMusicVolume(), 1.0f);

    audio->playBackgroundMusic("beep.mp3", true);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    EXPECT_EQ(audio->getBackgroundMusicPath(), "beep.mp3");
    audio->pauseBackgroundMusic();
    // Differs from effects: paused music reports that it is not playing, while a paused effect
    // still counts as playing.
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->resumeBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->pauseBackgroundMusic();
    audio->playBackgroundMusic("beep.mp3", true);  // a new start is not paused
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic();
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    EXPECT_TRUE(audio->willPlayBackgroundMusic());  // data kept
    // Rewinding works after a plain stop because the data was kept, and it starts playback again.
    // Stopping with true releases the data, so afterwards there is nothing left to play.
    audio->rewindBackgroundMusic();
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
    EXPECT_TRUE(audio->playedEffects().empty());  // music is not an effect
}

// Without any audio device the service keeps answering and records what the game asked for.
TEST_F(AudioTest, WithoutADeviceEffectsAreRecordedNotPlayed) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    // Must come after the variable is set, because the engine chooses its driver when it is
    // created.
    AudioEngine* audio = AudioEngine::getInstance();
    EXPECT_FALSE(audio->hasDevice());
    EXPECT_TRUE(logged("AudioEngine: no audio"));
    int id = audio->playEffect("beep.mp3");
    // The game still gets a valid id, so its code needs no separate path for a machine without
    // sound, but the effect is never reported as playing.
    EXPECT_GE(id, 1);
    EXPECT_FALSE(audio->isEffectPlaying(id));
    // Files are still looked up without a device, so a missing one is refused and stays out of the
    // record.
    EXPECT_EQ(audio->playEffect("music/missing.mp3"), AudioEngine::kInvalidId);
    EXPECT_EQ(audio->playedEffects(), std::vector<std::string>{"beep.mp3"});
    audio->pauseAllEffects();
    audio->stopAllEffects();
    audio->playBackgroundMusic("beep.mp3", false);
    // For music the requested state is kept even though nothing can be heard.
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());
    audio->stopBackgroundMusic(true);
    EXPECT_FALSE(audio->willPlayBackgroundMusic());
}

// A game played for hours plays hundreds of thousands of effects: the record keeps the latest ones
// and stays bounded, so memory does not grow with the length of a run.
TEST_F(AudioTest, RecordOfPlayedEffectsStaysBounded) {
    ::setenv("SDL_AUDIODRIVER", "no-such-driver", 1);
    AudioEngine* audio = AudioEngine::getInstance();
    // Five times the limit, plus one play below, so the record has to be trimmed more than once.
    for (size_t i = 0; i < 5 * AudioEngine::kMaxRecorded; ++i) audio->playEffect("beep.mp3");
    audio->playEffect("beep.mp3");
    EXPECT_GE(audio->playedEffects().size(), AudioEngine::kMaxRecorded);
    // The accepted range of one to two limits leaves room to cut old entries in blocks instead of
    // on every play.
    EXPECT_LE(audio->playedEffects().size(), 2 * AudioEngine::kMaxRecorded);
}

// The game's own effect decodes to its known length (1.78 s) and is heard, through the device's
// format, for that long.
TEST_F(AudioTest, AnAssetEffectDecodesAndPlaysForItsLength) {
    std::string bytes = readAsset("music/ui.mp3");
    audio::DecodedAudio decoded;
    std::string error;
    ASSERT_TRUE(audio::decodeMp3({bytes.begin(), bytes.end()}, decoded, error)) << error;
    EXPECT_EQ(decoded.rate, 44100);
    ASSERT_TRUE(decoded.channels == 1 || decoded.channels == 2);
    double seconds = static_cast<double>(decoded.frames()) / decoded.rate;
    EXPECT_NEAR(seconds, 1.78, 0.05);
    EXPECT_GT(peak(decoded.samples), 2000);

    // Cut in the middle, the frames before the cut still decode: an MP3 has no length to check.
    audio::DecodedAudio half;
    ASSERT_TRUE(audio::decodeMp3({bytes.begin(), bytes.begin() + bytes.size() / 2}, half, error)) << error;
    EXPECT_NEAR(static_cast<double>(half.frames()) / half.rate, seconds / 2, 0.1);

    FileUtils::getInstance()->addSearchPath(TILEFALL_SOURCE_DIR "/assets");
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->hasDevice());
    audio->holdDevice(true);
    int id = audio->playEffect("music/ui.mp3");
    ASSERT_GT(id, 0);
    std::vector<int16_t> out = render(audio, 2.5);
    double heard = static_cast<double>(lastSound(out)) / audio->deviceChannels() / audio->deviceRate();
    EXPECT_NEAR(heard, seconds, 0.05);
    EXPECT_FALSE(audio->isEffectPlaying(id));  // its voice freed at the end
}

// Damaged or empty files give a log line naming them and silence, as effects and as music.
TEST_F(AudioTest, DamagedFilesLogAndStaySilent) {
    std::string ui = readAsset("music/ui.mp3");
    const struct {
        const char* name;
        std::string bytes;
    } files[] = {
        {"empty.mp3", ""},
        {"garbage.mp3", std::string(4000, '\x5a')},
        {"cut-in-first-frame.mp3", ui.substr(0, 200)},
        {"header-only.mp3", ui.substr(0, 4)},
    };
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->hasDevice());
    audio->holdDevice(true);
    for (const auto& f : files) {
        writeScratch(f.name, f.bytes);
        logs_.clear();
        EXPECT_EQ(audio->playEffect(f.name), AudioEngine::kInvalidId) << f.name;
        EXPECT_TRUE(logged(std::string("AudioEngine: cannot decode \"") + f.name)) << f.name;
        logs_.clear();
        audio->playBackgroundMusic(f.name, true);
        EXPECT_TRUE(logged(std::string("AudioEngine: cannot decode music \"") + f.name)) << f.name;
        EXPECT_FALSE(audio->isBackgroundMusicPlaying()) << f.name;
        EXPECT_EQ(peak(render(audio, 0.1)), 0) << f.name;
    }
    EXPECT_TRUE(audio->playedEffects().empty());
}

// Music streams as it is mixed: a looping track wraps with no sample lost or added, a one-shot track
// stops, pause silences it and the volume scales it.
TEST_F(AudioTest, MusicStreamsLoopsPausesAndFollowsItsVolume) {
    AudioEngine* audio = AudioEngine::getInstance();
    ASSERT_TRUE(audio->hasDevice());
    audio->holdDevice(true);
    const auto ch = static_cast<size_t>(audio->deviceChannels());
    const auto rate = static_cast<size_t>(audio->deviceRate());

    // The track as the decoder gives it in the device's format, once.
    std::ifstream in(TILEFALL_SOURCE_DIR "/tests/engine/data/beep.mp3", std::ios::binary);
    audio::Mp3Stream stream;
    std::string error;
    ASSERT_TRUE(stream.open({std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>()},
                            audio->deviceRate(), audio->deviceChannels(), error))
        << error;
    std::vector<int16_t> track(rate * ch);
    track.resize(stream.read(track.data(), rate) * ch);
    ASSERT_NEAR(static_cast<double>(track.size()) / ch / rate, 0.3, 0.05);

    audio->playBackgroundMusic("beep.mp3", true);
    std::vector<int16_t> looped = render(audio, 1.0);  // the track three times and more
    // After the rewind the decoder's filters start from the end's state, a least bit off at most; a
    // lost or repeated frame would put the sine out of step by thousands.
    for (size_t i = 0; i < looped.size(); ++i)
        ASSERT_LE(std::abs(looped[i] - track[i % track.size()]), 4) << "frame " << i / ch << " of the loop";
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    audio->pauseBackgroundMusic();
    EXPECT_EQ(peak(render(audio, 0.1)), 0);
    audio->resumeBackgroundMusic();
    int full = peak(render(audio, 0.1));
    audio->setBackgroundMusicVolume(0.5f);
    int half = peak(render(audio, 0.1));
    EXPECT_NEAR(half, full / 2, full / 20);
    audio->setBackgroundMusicVolume(1.0f);

    audio->playBackgroundMusic("beep.mp3", false);
    std::vector<int16_t> once = render(audio, 1.0);
    EXPECT_EQ(lastSound(once), lastSound(track));
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    audio->rewindBackgroundMusic();
    EXPECT_GT(peak(render(audio, 0.1)), 2000);
    EXPECT_TRUE(audio->isBackgroundMusicPlaying());

    // Effects and music are summed; stopping the music leaves the effect.
    int id = audio->playEffect("beep.mp3", true, 1.0f, 1.0f);
    ASSERT_GT(id, 0);
    audio->stopBackgroundMusic();
    std::vector<int16_t> effectOnly = render(audio, 0.1);
    int left = 0;
    for (size_t i = 0; i < effectOnly.size(); i += ch) left = std::max(left, std::abs(int{effectOnly[i]}));
    EXPECT_EQ(left, 0);  // panned hard right
    EXPECT_GT(peak(effectOnly), 2000);
}
