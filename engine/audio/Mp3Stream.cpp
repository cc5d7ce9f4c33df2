#include "engine/audio/Mp3Stream.h"

#include <mpg123.h>
#include <sys/types.h>

#include <algorithm>
#include <cstdio>
#include <cstring>

namespace engine::audio {
namespace {

bool libraryReady() {
    // Needed once per process by older libmpg123 releases; harmless in newer ones.
    static const bool ready = mpg123_init() == MPG123_OK;
    return ready;
}

ssize_t readSource(void* handle, void* buffer, size_t size) {
    auto* source = static_cast<Mp3Stream::Source*>(handle);
    size_t left = source->bytes.size() - source->position;
    size_t n = std::min(size, left);
    if (n > 0) std::memcpy(buffer, source->bytes.data() + source->position, n);
    source->position += n;
    return static_cast<ssize_t>(n);
}

off_t seekSource(void* handle, off_t offset, int whence) {
    auto* source = static_cast<Mp3Stream::Source*>(handle);
    auto size = static_cast<off_t>(source->bytes.size());
    off_t base = whence == SEEK_SET ? 0 : whence == SEEK_CUR ? static_cast<off_t>(source->position) : size;
    if (whence != SEEK_SET && whence != SEEK_CUR && whence != SEEK_END) return -1;
    // Out-of-range seeks fail rather than clamp, as a file's would past its start.
    if (offset < -base || offset > size - base) return -1;
    source->position = static_cast<size_t>(base + offset);
    return base + offset;
}

std::string reason(mpg123_handle* handle, int code) {
    if (code == MPG123_ERR && handle) return mpg123_strerror(handle);
    return mpg123_plain_strerror(code);
}

}  // namespace

Mp3Stream::~Mp3Stream() {
    if (handle_) mpg123_delete(handle_);
}

bool Mp3Stream::open(std::vector<uint8_t> bytes, int rate, int channels, std::string& error) {
    if (handle_) {
        mpg123_delete(handle_);
        handle_ = nullptr;
    }
    failed_ = false;
    ended_ = false;
    rate_ = channels_ = 0;
    source_.bytes = std::move(bytes);
    source_.position = 0;
    if (source_.bytes.empty()) {
        error = "empty file";
        return false;
    }
    if (!libraryReady()) {
        error = "the MP3 decoder cannot start";
        return false;
    }
    if (channels < 0 || channels > 2 || rate < 0) {
        error = "unsupported output format";
        return false;
    }
    int code = MPG123_OK;
    handle_ = mpg123_new(nullptr, &code);
    if (!handle_) {
        error = mpg123_plain_strerror(code);
        return false;
    }
    // Quiet: the library would print to stderr. ID3 tags are skipped, not parsed, and no seek index
    // is kept: both would allocate while the audio thread decodes.
    long flags = MPG123_QUIET | MPG123_SKIP_ID3V2 | MPG123_GAPLESS;
    if (channels == 2) flags |= MPG123_FORCE_STEREO;
    if (channels == 1) flags |= MPG123_MONO_MIX;
    mpg123_param(handle_, MPG123_ADD_FLAGS, flags, 0.0);
    mpg123_param(handle_, MPG123_INDEX_SIZE, 0, 0.0);
    mpg123_format_none(handle_);
    if (rate > 0) {
        mpg123_param(handle_, MPG123_FORCE_RATE, rate, 0.0);
        mpg123_format(handle_, rate, channels == 1 ? MPG123_MONO : MPG123_STEREO, MPG123_ENC_SIGNED_16);
    } else {
        const long* rates = nullptr;
        size_t count = 0;
        mpg123_rates(&rates, &count);
        int layout = channels == 1   ? MPG123_MONO
                     : channels == 2 ? MPG123_STEREO
                                     : MPG123_MONO | MPG123_STEREO;
        for (size_t i = 0; i < count; ++i) mpg123_format(handle_, rates[i], layout, MPG123_ENC_SIGNED_16);
    }
    code = mpg123_replace_reader_handle(handle_, readSource, seekSource, nullptr);
    if (code == MPG123_OK) code = mpg123_open_handle(handle_, &source_);
    long outRate = 0;
    int outChannels = 0;
    int encoding = 0;
    // Reads the first frame, so a file without audio fails here and not on the audio thread.
    if (code == MPG123_OK) code = mpg123_getformat(handle_, &outRate, &outChannels, &encoding);
    if (code != MPG123_OK) {
        error = code == MPG123_DONE ? "no audio frames" : reason(handle_, code);
        return false;
    }
    if (encoding != MPG123_ENC_SIGNED_16 || outChannels < 1 || outChannels > 2 || outRate <= 0) {
        error = "unsupported output format";
        return false;
    }
    rate_ = static_cast<int>(outRate);
    channels_ = outChannels;
    // A header alone is not audio: one frame must decode.
    int16_t probe[1152 * 2];
    if (read(probe, 1152) == 0) {
        error = failed_ ? "corrupt audio data" : "no audio frames";
        return false;
    }
    if (!rewind()) {
        error = "cannot seek to the start";
        return false;
    }
    return true;
}

size_t Mp3Stream::read(int16_t* out, size_t maxFrames) {
    if (!handle_ || failed_ || ended_ || channels_ == 0) return 0;
    const size_t frameBytes = sizeof(int16_t) * static_cast<size_t>(channels_);
    auto* dst = reinterpret_cast<unsigned char*>(out);
    size_t want = maxFrames * frameBytes;
    size_t got = 0;
    int idle = 0;
    while (got < want) {
        size_t done = 0;
        int code = mpg123_read(handle_, dst + got, want - got, &done);
        got += done;
        if (code == MPG123_OK || code == MPG123_NEW_FORMAT) {
            // Frames that decode to nothing (an info frame, gapless trimming) are passed over; a
            // decoder that keeps giving nothing is treated as broken rather than spun on.
            idle = done == 0 ? idle + 1 : 0;
            if (idle > 64) {
                failed_ = true;
                break;
            }
            continue;
        }
        if (code == MPG123_DONE) {
            ended_ = true;
        } else {
            failed_ = true;
        }
        break;
    }
    // A partial sample frame is dropped so the channels never slip.
    return got / frameBytes;
}

bool Mp3Stream::rewind() {
    if (!handle_ || failed_) return false;
    if (mpg123_seek(handle_, 0, SEEK_SET) < 0) return false;
    ended_ = false;
    return true;
}

bool decodeMp3(const std::vector<uint8_t>& bytes, DecodedAudio& out, std::string& error) {
    out = DecodedAudio{};
    Mp3Stream stream;
    if (!stream.open(bytes, 0, 0, error)) return false;
    out.rate = stream.rate();
    out.channels = stream.channels();
    const size_t chunk = 4096;
    const auto ch = static_cast<size_t>(out.channels);
    for (;;) {
        size_t at = out.samples.size();
        out.samples.resize(at + chunk * ch);
        size_t n = stream.read(out.samples.data() + at, chunk);
        out.samples.resize(at + n * ch);
        if (n < chunk) break;
    }
    // A stream that breaks off mid-way keeps what decoded before the damage.
    if (out.samples.empty()) {
        error = stream.failed() ? "corrupt audio data" : "no audio frames";
        out = DecodedAudio{};
        return false;
    }
    return true;
}

}  // namespace engine::audio
