/*
 * Reads a picture's size from the first bytes of PNG or JPEG data without decoding it, and
 * separately turns such bytes into a texture. The size readers write width and height only on
 * success.
 */
#include "engine/render/TextureBytes.h"

#include <SDL.h>

#include <cstring>
#include <string>

#include "engine/image/ImageFile.h"
#include "engine/render/Texture2D.h"

namespace engine {

namespace {

uint32_t bigEndian32(const uint8_t* p) {
    // Widened before shifting, since a top byte of 128 or more would overflow a signed int.
    return uint32_t(p[0]) << 24 | uint32_t(p[1]) << 16 | uint32_t(p[2]) << 8 | uint32_t(p[3]);
}
int bigEndian16(const uint8_t* p) { return p[0] << 8 | p[1]; }

bool pngSize(const uint8_t* data, size_t size, int& width, int& height) {
    static constexpr uint8_t kSignature[8] = {0x89, 'P', 'N', 'G', '\r', '\n', 0x1A, '\n'};
    // Signature, then the IHDR chunk: length, "IHDR", width, height.
    if (size < 24 || std::memcmp(data, kSignature, 8) != 0 || std::memcmp(data + 12, "IHDR", 4) != 0)
        return false;
    uint32_t w = bigEndian32(data + 16), h = bigEndian32(data + 20);
    // Larger values would not fit the int results.
    if (w > 0x7FFFFFFF || h > 0x7FFFFFFF) return false;
    width = static_cast<int>(w);
    height = static_cast<int>(h);
    return true;
}

bool jpegSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (size < 4 || data[0] != 0xFF || data[1] != 0xD8) return false;
    size_t i = 2;
    // Each step needs four bytes: the marker and its length field.
    while (i + 4 <= size) {
        if (data[i] != 0xFF) return false;
        uint8_t marker = data[i + 1];
        if (marker == 0xFF) {  // fill byte
            ++i;
            continue;
        }
        // These markers stand alone, with no length field to skip by.
        if (marker == 0xD8 || marker == 0x01 || (marker >= 0xD0 && marker <= 0xD7)) {
            i += 2;
            continue;
        }
        int length = bigEndian16(data + i + 2);
        if (length < 2) return false;
        // The frame headers carry the size; C4, C8 and CC lie in the same range but are not frame
        // headers.
        bool frame = marker >= 0xC0 && marker <= 0xCF && marker != 0xC4 && marker != 0xC8 && marker != 0xCC;
        if (frame) {
            if (i + 9 > size) return false;
            // After the marker come two length bytes and one precision byte, then height before
            // width.
            height = bigEndian16(data + i + 5);
            width = bigEndian16(data + i + 7);
            return true;
        }
        if (marker == 0xD9 || marker == 0xDA) return false;  // no frame header before the data
        // The length counts its own two bytes but not the marker, so a length of 4 advances by 6.
        i += 2 + static_cast<size_t>(length);
    }
    return false;
}

}  // namespace

bool pictureBytesSize(const uint8_t* data, size_t size, int& width, int& height) {
    if (!data) return false;
    return pngSize(data, size, width, height) || jpegSize(data, size, width, height);
}

Texture2D* createTextureFromBytes(const uint8_t* data, size_t size) {
    if (!data) return nullptr;
    // The header check and size cap, then decoders that stop at the first broken chunk: a cut
    // download must not spin the system loader.
    std::string why;
    SDL_Surface* surface = image::decode(data, size, why);
    if (!surface) return nullptr;
    // The surface now belongs to the texture, so it is not freed here.
    return Texture2D::createWithSurface(surface);
}

}  // namespace engine
