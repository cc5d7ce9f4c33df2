#pragma once
// Pictures that arrive as bytes (downloads) rather than as asset files. Only PNG and JPEG are
// accepted, and the size is read from the header before anything is decoded, so an answer that is
// not a still picture, or one that claims a huge size, is refused without allocating its pixels.

#include <cstddef>
#include <cstdint>

namespace engine {

class Texture2D;

// The largest side a downloaded picture may have.
inline constexpr int kMaxImageDataSide = 4096;

// Width and height from a PNG or JPEG header; false for anything else or a truncated header.
bool imageDataSize(const uint8_t* data, size_t size, int& width, int& height);

// Decodes the bytes into an autoreleased texture; nullptr (no log line: callers log their own) when
// they are not a PNG or JPEG picture within kMaxImageDataSide.
Texture2D* decodeImageData(const uint8_t* data, size_t size);

}  // namespace engine
