/*
 * Sums voices and an optional further source into a float accumulator, then converts it to 16-bit
 * output block by block. mixVoices clears the accumulator, lets addVoices and then the source add
 * to it, and saturates last, so peaks that cancel out are not clipped on the way. Playback
 * positions live in the caller's Voice slots, which carry them from one block to the next.
 */
#include "engine/audio/Mixer.h"

#include <algorithm>
#include <cmath>

namespace engine::audio {

PanGains panGains(float pan) {
    // NaN counts as centred. A pan of 0.5 gives left 0.5 and right 1.
    float p = std::isnan(pan) ? 0.0f : std::clamp(pan, -1.0f, 1.0f);
    return {std::min(1.0f, 1.0f - p), std::min(1.0f, 1.0f + p)};
}

namespace {

void addVoice(float* acc, size_t frames, int channels, Voice& v) {
    const auto ch = static_cast<size_t>(channels);
    float gains[kMaxChannels];
    for (size_t c = 0; c < ch; ++c) gains[c] = v.gain;
    if (ch >= 2) {
        gains[0] *= v.pan.left;
        gains[1] *= v.pan.right;
    }
    size_t done = 0;
    while (done < frames) {
        if (v.position >= v.frames) {
            // An empty looping voice must stop too: with no frames to copy, done would never
            // advance.
            if (!v.loop || v.frames == 0) {
                v.active = false;
                return;
            }
            v.position = 0;
        }
        // Runs end at the block's or the voice's end: a looping 300-frame voice fills 512 frames
        // as 300, then 212 after wrapping.
        size_t n = std::min(frames - done, v.frames - v.position);
        const int16_t* in = v.samples + v.position * ch;
        float* out = acc + done * ch;
        for (size_t i = 0; i < n * ch; i += ch) {
            for (size_t c = 0; c < ch; ++c) out[i + c] += static_cast<float>(in[i + c]) * gains[c];
        }
        v.position += n;
        done += n;
    }
    // A one-shot voice that ended exactly at the block's end is free now, not one block later.
    if (v.position >= v.frames && !v.loop) v.active = false;
}

}  // namespace

void addVoices(float* acc, size_t frames, int channels, Voice* voices, size_t count) {
    if (channels < 1 || channels > kMaxChannels) return;
    for (size_t i = 0; i < count; ++i) {
        Voice& v = voices[i];
        if (v.active && !v.paused) addVoice(acc, frames, channels, v);
    }
}

void addScaled(float* acc, const int16_t* in, size_t samples, float gain) {
    for (size_t i = 0; i < samples; ++i) acc[i] += static_cast<float>(in[i]) * gain;
}

void saturate(const float* acc, int16_t* out, size_t samples) {
    for (size_t i = 0; i < samples; ++i) {
        // Clamping first keeps the rounded value within int16_t.
        float s = std::clamp(acc[i], -32768.0f, 32767.0f);
        out[i] = static_cast<int16_t>(std::lrint(s));
    }
}

void mixVoices(int16_t* out, size_t frames, int channels, Voice* voices, size_t count, BlockSource more) {
    // On an unsupported channel count out is left unwritten; the limit also keeps n * ch within
    // acc.
    if (channels < 1 || channels > kMaxChannels) return;
    const auto ch = static_cast<size_t>(channels);
    float acc[kBlockFrames * kMaxChannels];
    for (size_t done = 0; done < frames;) {
        size_t n = std::min(kBlockFrames, frames - done);
        std::fill(acc, acc + n * ch, 0.0f);
        addVoices(acc, n, channels, voices, count);
        if (more.add) more.add(more.context, acc, n);
        saturate(acc, out + done * ch, n * ch);
        done += n;
    }
}

}  // namespace engine::audio
