/*
 * Turns the bytes of a PNG or JPEG into an SDL surface. A path goes through a file check to the
 * stream loader, which gathers the bytes under the size cap and passes them to decode(); that
 * reads the header first and picks the decoder by the format found there. PNG rows are decoded
 * here with libspng and repacked as ARGB, while JPEG goes to SDL_image through ImageLibrary. A
 * failure at any stage yields null or false with the reason in why.
 */
#include "engine/image/ImageFile.h"

#include <SDL.h>
#include <spng.h>

#include <cstring>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/image/ImageLibrary.h"

namespace engine::image {
namespace {

constexpr uint8_t kPngSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};

// Each byte is widened before the shift: as a promoted int, a first byte of 0x80 or more would run
// into the sign bit when shifted by 24.
uint32_t be32(const uint8_t* p) {
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
uint16_t be16(const uint8_t* p) { return uint16_t(p[0] << 8 | p[1]); }

bool sizeOk(uint32_t w, uint32_t h, std::string& why) {
    if (w == 0 || h == 0) {
        why = "empty picture";
        return false;
    }
    // Compared while still unsigned, so a claimed side of 0x80000000 or more is refused before the
    // callers narrow it to int. 4096 passes, 4097 does not.
    if (w > uint32_t(kMaxSide) || h > uint32_t(kMaxSide)) {
        why = std::to_string(w) + "x" + std::to_string(h) + " is larger than " + std::to_string(kMaxSide) +
              "x" + std::to_string(kMaxSide);
        return false;
    }
    return true;
}

bool pngHeader(const uint8_t* d, size_t n, Header& out, std::string& why) {
    // The first chunk must be a 13-byte IHDR.
    if (n < 8 + 8 + 13) {
        why = "PNG cut before its header";
        return false;
    }
    if (be32(d + 8) != 13 || std::memcmp(d + 12, "IHDR", 4) != 0) {
        why = "PNG without a leading IHDR chunk";
        return false;
    }
    // The IHDR data begins at byte 16, after the signature (8), the chunk length (4) and its type
    // (4); width comes first, then height.
    uint32_t w = be32(d + 16), h = be32(d + 20);
    if (!sizeOk(w, h, why)) return false;
    out = {Format::Png, int(w), int(h)};
    return true;
}

bool isStartOfFrame(uint8_t m) {
    // SOF0..SOF15 except DHT (C4), JPG (C8) and DAC (CC).
    return m >= 0xc0 && m <= 0xcf && m != 0xc4 && m != 0xc8 && m != 0xcc;
}

bool jpegHeader(const uint8_t* d, size_t n, Header& out, std::string& why) {
    size_t i = 2;
    while (true) {
        while (i < n && d[i] != 0xff) ++i;  // tolerate stray bytes between segments
        while (i < n && d[i] == 0xff) ++i;  // fill bytes
        if (i >= n) break;
        uint8_t marker = d[i++];
        if (marker == 0x01 || (marker >= 0xd0 && marker <= 0xd8)) continue;  // no length field
        if (marker == 0xd9 || marker == 0xda) break;  // end of image or scan data before any frame
        if (i + 2 > n) break;
        size_t len = be16(d + i);
        // The length includes its own two bytes, so anything below 2 cannot be a segment; adding
        // it to i lands just behind the segment.
        if (len < 2) {
            why = "JPEG segment with a bad length";
            return false;
        }
        if (isStartOfFrame(marker)) {
            if (len < 7 || i + 7 > n) break;
            // Past the length (2 bytes) and the sample precision (1) come height, then width. The
            // bytes 00 11 08 01 e0 02 80 give length 17, height 480, width 640.
            uint32_t h = be16(d + i + 3), w = be16(d + i + 5);
            if (!sizeOk(w, h, why)) return false;
            out = {Format::Jpeg, int(w), int(h)};
            return true;
        }
        i += len;
    }
    why = "JPEG without a frame header";
    return false;
}

// RGBA bytes to the 32-bit ARGB the renderer draws from, in place.
void rgbaToArgb(uint8_t* row, int width) {
    auto* px = reinterpret_cast<uint32_t*>(row);
    for (int x = 0; x < width; ++x) {
        const uint8_t* b = row + size_t(x) * 4;
        // All four bytes are read before the store overwrites them, which is what lets this work
        // in place. Bytes 11 22 33 44 become 0x44112233.
        px[x] = uint32_t(b[3]) << 24 | uint32_t(b[0]) << 16 | uint32_t(b[1]) << 8 | b[2];
    }
}

// Rows are decoded straight into the surface and converted while still in the cache: one copy of the
// pixels, the one the renderer keeps.
SDL_Surface* decodePng(const uint8_t* data, size_t size, const Header& header, std::string& why) {
    std::unique_ptr<spng_ctx, void (*)(spng_ctx*)> ctx(spng_ctx_new(0), spng_ctx_free);
    if (!ctx) {
        why = "out of memory";
        return nullptr;
    }
    // Ancillary chunks (text, profiles) are capped too, so a file cannot grow the decoder's memory.
    spng_set_image_limits(ctx.get(), kMaxSide, kMaxSide);
    spng_set_chunk_limits(ctx.get(), kMaxFileBytes, kMaxFileBytes);
    spng_set_crc_action(ctx.get(), SPNG_CRC_ERROR, SPNG_CRC_ERROR);
    int err = spng_set_png_buffer(ctx.get(), data, size);
    size_t bytes = 0;
    if (!err) err = spng_decoded_image_size(ctx.get(), SPNG_FMT_RGBA8, &bytes);
    // The surface below is sized by our own header, so the decoder must agree with it: 100x50 must
    // come to 20000 bytes. SPNG_EWIDTH merely supplies a reason.
    if (!err && bytes != size_t(header.width) * size_t(header.height) * 4) err = SPNG_EWIDTH;
    spng_ihdr ihdr{};
    if (!err) err = spng_get_ihdr(ctx.get(), &ihdr);
    // With no output buffer and the progressive flag this only prepares decoding; the rows are
    // fetched in the loop below.
    if (!err)
        err = spng_decode_image(ctx.get(), nullptr, 0, SPNG_FMT_RGBA8,
                                SPNG_DECODE_TRNS | SPNG_DECODE_PROGRESSIVE);
    if (err) {
        why = spng_strerror(err);
        return nullptr;
    }
    SDL_Surface* surface =
        SDL_CreateRGBSurfaceWithFormat(0, header.width, header.height, 32, SDL_PIXELFORMAT_ARGB8888);
    if (!surface) {
        why = SDL_GetError();
        return nullptr;
    }
    auto* pixels = static_cast<uint8_t*>(surface->pixels);
    const size_t rowBytes = size_t(header.width) * 4;
    // Interlaced rows are visited once per pass, so they are converted only at the end.
    const bool interlaced = ihdr.interlace_method != 0;
    spng_row_info info{};
    while (!(err = spng_get_row_info(ctx.get(), &info))) {
        // Checked before the row number becomes an address inside the surface.
        if (info.row_num >= uint32_t(header.height)) {
            err = SPNG_EINTERNAL;
            break;
        }
        uint8_t* row = pixels + size_t(info.row_num) * size_t(surface->pitch);
        err = spng_decode_row(ctx.get(), row, rowBytes);
        // SPNG_EOI arrives together with the last row, whose pixels are valid, so that row is
        // still converted before the loop ends.
        if (err && err != SPNG_EOI) break;
        if (!interlaced) rgbaToArgb(row, header.width);
        if (err == SPNG_EOI) break;
    }
    if (err != SPNG_EOI) {
        SDL_FreeSurface(surface);
        why = spng_strerror(err);
        return nullptr;
    }
    // Converting after each pass would reorder the channels of pixels from earlier passes a second
    // time.
    if (interlaced) {
        for (int y = 0; y < header.height; ++y)
            rgbaToArgb(pixels + size_t(y) * size_t(surface->pitch), header.width);
    }
    return surface;
}

SDL_Surface* decodeJpeg(const uint8_t* data, size_t size, std::string& why) {
    // The int cast holds because decode() has already refused anything above 32 MiB.
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) {
        why = SDL_GetError();
        return nullptr;
    }
    // The JPEG decoder stops at the first error; only PNG needed a decoder of our own.
    SDL_Surface* s = loadJpeg(rw, why);
    SDL_RWclose(rw);
    return s;
}

}  // namespace

bool readHeader(const uint8_t* data, size_t size, Header& out, std::string& why) {
    // The size is tested first, so short input never has bytes read beyond its end.
    if (size >= 8 && std::memcmp(data, kPngSignature, 8) == 0) return pngHeader(data, size, out, why);
    if (size >= 3 && data[0] == 0xff && data[1] == 0xd8 && data[2] == 0xff)
        return jpegHeader(data, size, out, why);
    why = "not a PNG or JPEG file";
    return false;
}

SDL_Surface* decode(const uint8_t* data, size_t size, std::string& why) {
    if (size > kMaxFileBytes) {
        why = "larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    Header header;
    if (!readHeader(data, size, header, why)) return nullptr;
    SDL_Surface* s =
        header.format == Format::Png ? decodePng(data, size, header, why) : decodeJpeg(data, size, why);
    // Matters for JPEG, whose surface is sized by SDL_image; decodePng creates its surface from
    // this same header.
    if (s && (s->w != header.width || s->h != header.height)) {
        SDL_FreeSurface(s);
        why = "picture size differs from its header";
        return nullptr;
    }
    return s;
}

SDL_Surface* load(SDL_RWops* rw, std::string& why) {
    if (!rw) {
        why = "cannot open the file";
        return nullptr;
    }
    // Never more than the cap is read, whatever size the stream claims or turns out to have.
    std::vector<uint8_t> bytes;
    // Negative when the stream cannot tell its size; nothing is reserved then and the reading loop
    // alone enforces the cap.
    Sint64 claimed = SDL_RWsize(rw);
    if (claimed > Sint64(kMaxFileBytes)) {
        SDL_RWclose(rw);
        why = "file larger than " + std::to_string(kMaxFileBytes) + " bytes";
        return nullptr;
    }
    bytes.reserve(claimed > 0 ? size_t(claimed) : 0);
    uint8_t chunk[64 * 1024];
    size_t got = 0;
    while ((got = SDL_RWread(rw, chunk, 1, sizeof chunk)) > 0) {
        if (bytes.size() + got > kMaxFileBytes) {
            SDL_RWclose(rw);
            why = "file larger than " + std::to_string(kMaxFileBytes) + " bytes";
            return nullptr;
        }
        bytes.insert(bytes.end(), chunk, chunk + got);
    }
    SDL_RWclose(rw);
    return decode(bytes.data(), bytes.size(), why);
}

SDL_Surface* load(const std::string& path, std::string& why) {
    std::error_code ec;
    if (!std::filesystem::is_regular_file(path, ec)) {
        why = std::filesystem::exists(path, ec) ? "not a regular file" : "no such file";
        return nullptr;
    }
    // A failed open gives a null stream, which the other overload reports; that overload also
    // closes the stream once it is open.
    return load(SDL_RWFromFile(path.c_str(), "rb"), why);
}

}  // namespace engine::image
