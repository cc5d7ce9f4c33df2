#pragma once
// The sound mixer as plain functions over buffers, so it can be checked without an audio device.
// Samples are signed 16-bit, interleaved, in the device's channel count; sums are kept in float and
// saturated once when written out. Called on SDL's audio thread: nothing here allocates or blocks.

#include <cstddef>
#include <cstdint>

namespace engine::audio {

// Per-side gains of a pan from -1 (left) to 1 (right), a linear law: the near side stays at full
// level and the far side falls to silence at the end of the range.
struct PanGains {
    float left = 1.0f;
    float right = 1.0f;
};
PanGains panGains(float pan);

// One effect being played from samples that stay owned elsewhere (the effect cache) and must
// outlive the voice.
struct Voice {
    const int16_t* samples = nullptr;
    size_t frames = 0;
    size_t position = 0;  // next frame to play
    float gain = 1.0f;    // the effect's gain times the effects volume
    PanGains pan;
    bool loop = false;
    bool paused = false;
    bool active = false;  // false: the slot is free
    int id = 0;
};

// The largest channel count the mixer handles; pan applies to the first two.
constexpr int kMaxChannels = 8;
// Frames mixed per block; the accumulator of one block lives on the stack.
constexpr size_t kBlockFrames = 512;

// Adds `frames` frames of every active, unpaused voice to `acc` (frames * channels floats). A voice
// that reaches its end wraps when it loops and otherwise goes inactive, which frees its slot.
void addVoices(float* acc, size_t frames, int channels, Voice* voices, size_t count);
// Adds `samples` samples of `in` times `gain` to `acc`.
void addScaled(float* acc, const int16_t* in, size_t samples, float gain);
// Writes `acc` to `out`, clipping to the 16-bit range.
void saturate(const float* acc, int16_t* out, size_t samples);
// Sound added to each block after the voices (the music), if any.
struct BlockSource {
    void (*add)(void* context, float* acc, size_t frames) = nullptr;
    void* context = nullptr;
};
// The voices, and `more` when given, into `out`, block by block: what the device hears.
void mixVoices(int16_t* out, size_t frames, int channels, Voice* voices, size_t count, BlockSource more = {});

}  // namespace engine::audio
