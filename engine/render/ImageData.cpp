/*
 * Reads a picture's size straight from its PNG or JPEG header bytes and decodes the picture only
 * once that size passes the limits. decodeImageData first asks imageDataSize, which tries the PNG
 * layout and then walks the JPEG segments. SDL_image does the decoding, and its surface must match
 * the header's size before it becomes a texture.
 */
#include "engine/render/ImageData.h"

#include <SDL.h>
#include <SDL_image.h>

#include <climits>

#include "engine/render/Texture2D.h"

namespace engine {

namespace {

// Casting each byte to unsigned before the shift keeps a first byte of 0x80 or more out of an
// int's sign bit.
uint32_t be32(const uint8_t* p) {
    return (uint32_t(p[0]) << 24) | (uint32_t(p[1]) << 16) | (uint32_t(p[2]) << 8) | uint32_t(p[3]);
}
uint16_t be16(const uint8_t* p) { return uint16_t((p[0] << 8) | p[1]); }

bool pngSize(const uint8_t* data, size_t size, int& width, int& height) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1a, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (size < 24) return false;
    for (int i = 0; i < 8; ++i) {
        if (data[i] != kSignature[i]) return false;
    }
    if (data[12] != 'I' || data[13] != 'H' || data[14] != 'D' || data[15] != 'R') return false;
    const uint32_t w = be32(data + 16), h = be32(data + 20);
    // The size is handed out as int, so anything larger would not survive the casts below.
    if (w > INT_MAX || h > INT_MAX) return false;
    width = int(w);
    height = int(h);
    return true;
}

bool jpegSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (size < 4 || data[0] != 0xff || data[1] != 0xd8) return false;
    size_t i = 2;
    while (i + 4 <= size) {
        if (data[i] != 0xff) return false;
        const uint8_t marker = data[i + 1];
        if (marker == 0xff) {  // fill byte
            ++i;
            continue;
        }
        if (marker == 0xd8 || marker == 0x01 || (marker >= 0xd0 && marker <= 0xd7)) {
            i += 2;  // markers without a length
            continue;
        }
        // The length counts its own two bytes but not the marker's: a segment at 2 with length 16
        // puts the next marker at 20.
        const size_t length = be16(data + i + 2);
        if (length < 2) return false;
        const bool frame =
            marker >= 0xc0 && marker <= 0xcf && marker != 0xc4 && marker != 0xc8 && marker != 0xcc;
        if (frame) {
            // Height sits at i + 5 and width at i + 7, two bytes each, so nine bytes must be
            // present.
            if (i + 9 > size) return false;
            height = be16(data + i + 5);
            width = be16(data + i + 7);
            return true;
        }
        if (marker == 0xd9 || marker == 0xda) return false;  // image data before any frame header
        i += 2 + length;
    }
    return false;
}

}  // namespace

bool imageDataSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (!data) return false;
    return pngSize(data, size, width, height) || jpegSize(data, size, width, height);
}

Texture2D* decodeImageData(const uint8_t* data, size_t size) {
    int width = 0, height = 0;
    if (!imageDataSize(data, size, width, height)) return nullptr;
    // imageDataSize passes on zero and huge sizes as it finds them; they are refused here, before
    // any decoding.
    if (width <= 0 || height <= 0 || width > kMaxImageDataSide || height > kMaxImageDataSide) return nullptr;
    if (size > size_t(INT_MAX)) return nullptr;
    SDL_RWops* rw = SDL_RWFromConstMem(data, int(size));
    if (!rw) return nullptr;
    const bool png = data[0] == 0x89;
    // The 1 makes SDL_image close rw, on failure too. The first byte is enough to tell the formats
    // apart because imageDataSize has already matched a header.
    SDL_Surface* surface = IMG_LoadTyped_RW(rw, 1, png ? "PNG" : "JPG");
    if (!surface) return nullptr;
    // The header may lie about the size; trust only what was decoded.
    if (surface->w != width || surface->h != height) {
        SDL_FreeSurface(surface);
        return nullptr;
    }
    return Texture2D::createWithSurface(surface);
}

}  // namespace engine
