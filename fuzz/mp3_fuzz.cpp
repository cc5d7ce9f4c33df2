// MP3 files: whole decoding for effects, and streaming in the device's format for music, with the
// rewinds of a looping track.
#include <cstdlib>
#include <vector>

#include "FuzzSupport.h"
#include "engine/audio/Mp3Stream.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    std::vector<uint8_t> bytes(data, data + size);
    engine::audio::DecodedAudio decoded;
    std::string error;
    if (engine::audio::decodeMp3(bytes, decoded, error)) {
        if (decoded.rate <= 0 || decoded.channels < 1 || decoded.channels > 2 || decoded.samples.empty() ||
            decoded.samples.size() % static_cast<size_t>(decoded.channels) != 0)
            std::abort();
    } else if (!decoded.samples.empty() || error.empty()) {
        std::abort();
    }

    engine::audio::Mp3Stream stream;
    if (!stream.open(std::move(bytes), 48000, 2, error)) return 0;
    if (stream.rate() != 48000 || stream.channels() != 2) std::abort();
    std::vector<int16_t> chunk(512 * 2);
    for (int pass = 0; pass < 2; ++pass) {
        // A bounded number of chunks: a long input is not decoded to its end.
        for (int i = 0; i < 64; ++i) {
            size_t n = stream.read(chunk.data(), 512);
            if (n > 512) std::abort();
            if (n < 512) break;
        }
        if (!stream.rewind()) break;
    }
    return 0;
}
