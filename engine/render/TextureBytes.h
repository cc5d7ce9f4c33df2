#pragma once
// Pictures that arrive as bytes (downloads) instead of asset files. Only PNG and JPEG are taken, and
// their size is read from the header before any pixel is decoded, so bytes that are no picture, or a
// header that claims a huge size, cost no memory.

#include <cstddef>
#include <cstdint>

#include "engine/image/ImageFile.h"

namespace engine {

class Texture2D;

// The largest side a picture from bytes may have.
inline constexpr int kMaxTextureBytesSide = image::kMaxSide;

// Width and height from a PNG or JPEG header; false for anything else or a cut header.
bool pictureBytesSize(const uint8_t* data, size_t size, int& width, int& height);

// An autoreleased texture of the bytes, or nullptr (no log line; callers say what failed) when they
// are no PNG or JPEG within kMaxTextureBytesSide, or do not decode.
Texture2D* createTextureFromBytes(const uint8_t* data, size_t size);

}  // namespace engine
