/*
 * Feeds small hand-written sources through mixVoices and compares each output sample, and whether
 * each voice is still active, with values worked out by hand. The first test turns each table row
 * into interleaved stereo data and voices pointing at it, mixes one buffer and splits the result
 * back into left and right. The second mixes a single mono voice over several of the mixer's
 * blocks.
 */
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "engine/audio/Mixer.h"

using namespace engine::audio;

namespace {

// A stereo source whose frames carry `left` and `right` samples.
struct Source {
    // Both sides need the same length, as the frame count is taken from left and right is indexed
    // by it.
    std::vector<int16_t> left, right;
    // The rows fill these fields by position: gain, pan, loop, paused. To set a later one, a row
    // must spell out those before it.
    float gain = 1.0f;
    float pan = 0.0f;
    bool loop = false;
    bool paused = false;
};

// One row of the table; frames counts stereo frames, so both wanted lists have that length, and
// activeAfter has one entry per source.
struct Case {
    std::string name;
    std::vector<Source> sources;
    size_t frames;
    std::vector<int16_t> wantLeft, wantRight;
    std::vector<bool> activeAfter;
};

}  // namespace

TEST(Mixer, MixesVoicesFrameByFrame) {
    // In the first row 20000 + 20000 = 40000 is clamped to 32767 and -40000 to -32768, while 100 +
    // 50 stays 150. Pan only lowers the far side: at 0.5 the right keeps 1000 and the left drops
    // to 500. With gain 0.5 and pan -0.5, left is 500 and right 250.
    const std::vector<Case> cases = {
        {"two sources summed and saturated",
         {{{20000, -20000, 100}, {20000, -20000, 100}}, {{20000, -20000, 50}, {1, -1, 50}}},
         3,
         {32767, -32768, 150},
         {20001, -20001, 150},
         {false, false}},
        {"gain", {{{1000, -1000}, {400, 400}, 0.5f}}, 2, {500, -500}, {200, 200}, {false}},
        {"hard left", {{{1000}, {1000}, 1.0f, -1.0f}}, 1, {1000}, {0}, {false}},
        {"half right", {{{1000}, {1000}, 1.0f, 0.5f}}, 1, {500}, {1000}, {false}},
        {"pan and gain together", {{{1000}, {1000}, 0.5f, -0.5f}}, 1, {500}, {250}, {false}},
        {"a looped source wraps",
         {{{1, 2, 3}, {4, 5, 6}, 1.0f, 0.0f, true}},
         7,
         {1, 2, 3, 1, 2, 3, 1},
         {4, 5, 6, 4, 5, 6, 4},
         {true}},
        {"a paused source is silent and kept",
         {{{7, 7}, {7, 7}, 1.0f, 0.0f, false, true}},
         2,
         {0, 0},
         {0, 0},
         {true}},
        {"a finished source is freed and silent after its end",
         {{{9, 8}, {9, 8}}},
         4,
         {9, 8, 0, 0},
         {9, 8, 0, 0},
         {false}},
        {"one ending exactly at the block's end is freed too",
         {{{9, 8}, {9, 8}}},
         2,
         {9, 8},
         {9, 8},
         {false}},
        {"a long one-shot is still playing", {{{1, 2, 3}, {1, 2, 3}}}, 2, {1, 2}, {1, 2}, {true}},
    };
    for (const Case& c : cases) {
        // Voices keep raw pointers into these buffers, so they are all filled before the voices
        // are made and stay alive through the mix.
        std::vector<std::vector<int16_t>> data;
        std::vector<Voice> voices;
        for (const Source& s : c.sources) {
            std::vector<int16_t> frames;
            for (size_t i = 0; i < s.left.size(); ++i) {
                frames.push_back(s.left[i]);
                frames.push_back(s.right[i]);
            }
            data.push_back(frames);
        }
        for (size_t i = 0; i < c.sources.size(); ++i) {
            Voice v;
            v.samples = data[i].data();
            v.frames = c.sources[i].left.size();
            v.gain = c.sources[i].gain;
            v.pan = panGains(c.sources[i].pan);
            v.loop = c.sources[i].loop;
            v.paused = c.sources[i].paused;
            v.active = true;
            voices.push_back(v);
        }
        // Filled with a non-zero value so that a mixer adding to the buffer, or skipping silent
        // frames, would show up in the comparison.
        std::vector<int16_t> out(c.frames * 2, 12345);
        mixVoices(out.data(), c.frames, 2, voices.data(), voices.size());
        std::vector<int16_t> left, right;
        for (size_t f = 0; f < c.frames; ++f) {
            left.push_back(out[2 * f]);
            right.push_back(out[2 * f + 1]);
        }
        EXPECT_EQ(left, c.wantLeft) << c.name;
        EXPECT_EQ(right, c.wantRight) << c.name;
        std::vector<bool> active;
        for (const Voice& v : voices) active.push_back(v.active);
        EXPECT_EQ(active, c.activeAfter) << c.name;
    }
}

// A mono device hears no pan, and a block longer than the mixer's own is mixed in pieces seamlessly.
TEST(Mixer, MonoIgnoresPanAndLongBuffersSpanBlocks) {
    // Three full blocks of changing samples, so a piece repeated, dropped or shifted at a block
    // edge breaks the equality. The modulo keeps values within int16_t.
    std::vector<int16_t> ramp(3 * kBlockFrames);
    for (size_t i = 0; i < ramp.size(); ++i) ramp[i] = static_cast<int16_t>(i % 30000);
    Voice v;
    v.samples = ramp.data();
    v.frames = ramp.size();
    // Hard left would silence the right side in stereo; here the samples must come out unchanged.
    v.pan = panGains(-1.0f);
    v.active = true;
    std::vector<int16_t> out(ramp.size());
    mixVoices(out.data(), out.size(), 1, &v, 1);
    EXPECT_EQ(out, ramp);
    // The voice ends exactly with the buffer and must already be freed.
    EXPECT_FALSE(v.active);
}
