/*
 * Plays effects and music through the audio service and checks the ids it returns, the playing and
 * paused states, and its record of played effects. The SDL driver comes from an environment
 * variable: the dummy driver gives a device without sound, and an unknown name gives none at all.
 * The engine is a singleton that picks its driver when created, so a test must set the variable
 * before its first getInstance, and the fixture resets the engine after each test. Log lines are
 * captured in the fixture, so failures can be checked by their message.
 */
#include <gtest/gtest.h>

#include <chrono>
#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <thread>
#include <vector>

#include "engine/audio/AudioEngine.h"
#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

using namespace engine;

namespace {

// data/beep.mp3: 0.3 s of 880 Hz, mono (sox -n -r 44100 -c 1 -C 64 beep.mp3 synth 0.3 sine 880).
class AudioTest : public ::testing::Test {
  protected:
    void SetUp() override {
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        // Lets the tests name beep.mp3 without a directory. Tests that need more files add a path
        // to this one.
        FileUtils::getInstance()->setSearchPaths({TILEFALL_SOURCE_DIR "/tests/engine/data"});
        previousSink_ = setLogSink([this](const std::string& line) { logs_.push_back(line); });
    }
    void TearDown() override {
        // The engine goes first, while the file service and the log sink it may use are still
        // there. The driver is then set back to dummy, because two tests replace it with a name
        // SDL does not know.
        AudioEngine::reset();
        ::setenv("SDL_AUDIODRIVER", "dummy", 1);
        FileUtils::reset();
        setLogSink(previousSink_);
    }
    bool logged(const std::string& part) const {
        for (const auto& l : logs_)
            if (l.find(part) != std::string::npos) return true;
        return false;
    }
    std::vector<std::string> logs_;
    LogSink previousSink_;
};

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
    auto dir = std::filesystem::temp_directory_path() / ("tilefall-audio-" + std::to_string(::getpid()));
    std::filesystem::create_directories(dir);
    // Exists but cannot be decoded, so it fails at a later stage than the missing file. Both must
    // give the same invalid id and a log line that names the file.
    std::ofstream(dir / "broken.mp3") << "not audio at all";
    FileUtils::getInstance()->addSearchPath(dir.string());
    AudioEngine* audio = AudioEngine::getInstance();

    EXPECT_EQ(audio->playEffect("music/missing.mp3"), AudioEngine::kInvalidId);
    EXPECT_TRUE(logged("music/missing.mp3"));
    EXPECT_EQ(audio->playEffect("broken.mp3"), AudioEngine::kInvalidId);
    EXPECT_TRUE(logged("broken.mp3"));
    EXPECT_FALSE(audio->preloadEffect("broken.mp3"));
    // Covers the missing file, the broken file and the failed preload together: none of them may
    // enter the record.
    EXPECT_TRUE(audio->playedEffects().empty());
    audio->playBackgroundMusic("music/missing.mp3", true);
    EXPECT_FALSE(audio->isBackgroundMusicPlaying());
    // Ids that never existed or have ended are ignored.
    audio->pauseEffect(12345);
    audio->stopEffect(AudioEngine::kInvalidId);
    std::filesystem::remove_all(dir);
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
