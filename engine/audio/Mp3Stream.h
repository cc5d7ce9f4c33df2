#pragma once
// MP3 decoding with libmpg123 from bytes held in memory (assets may come from a zip archive, so the
// decoder never opens a file itself).
//
// An Mp3Stream decodes a chunk at a time into signed 16-bit interleaved samples. Opened for a
// target rate and channel count, the decoder itself converts to them, so reading needs no buffer of
// its own: once opened (on the game thread, which also reads the stream's first frame), read and
// rewind neither allocate nor touch a file and may run on the audio thread.
//
// decodeMp3 decodes a whole file at its own rate and channel count, for effects that are then
// converted to the device's format.

#include <cstddef>
#include <cstdint>
#include <string>
#include <vector>

struct mpg123_handle_struct;

namespace engine::audio {

struct DecodedAudio {
    int rate = 0;
    int channels = 0;
    std::vector<int16_t> samples;  // interleaved
    size_t frames() const { return channels > 0 ? samples.size() / static_cast<size_t>(channels) : 0; }
};

// False with a reason in `error` when the bytes hold no decodable MP3 audio (empty, garbage, cut
// before the first complete frame); `out` is then empty.
bool decodeMp3(const std::vector<uint8_t>& bytes, DecodedAudio& out, std::string& error);

class Mp3Stream {
  public:
    Mp3Stream() = default;
    ~Mp3Stream();
    Mp3Stream(const Mp3Stream&) = delete;
    Mp3Stream& operator=(const Mp3Stream&) = delete;

    // Takes the file's bytes. rate and channels 0 keep the file's own; channels may be 1 or 2.
    // False with a reason in `error` when the stream has no decodable audio.
    bool open(std::vector<uint8_t> bytes, int rate, int channels, std::string& error);
    int rate() const { return rate_; }
    int channels() const { return channels_; }

    // Decodes up to maxFrames frames into out. Fewer only at the end of the stream or on a decoding
    // error (failed() then tells which); 0 once there is nothing more.
    size_t read(int16_t* out, size_t maxFrames);
    // Back to the first frame; false when the decoder cannot seek there.
    bool rewind();
    bool failed() const { return failed_; }

    // The file the decoder reads from, behind its read and seek callbacks.
    struct Source {
        std::vector<uint8_t> bytes;
        size_t position = 0;
    };

  private:
    mpg123_handle_struct* handle_ = nullptr;
    Source source_;
    int rate_ = 0;
    int channels_ = 0;
    bool failed_ = false;
    bool ended_ = false;
};

}  // namespace engine::audio
