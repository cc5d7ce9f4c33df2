#pragma once
// Pictures from files or downloads are untrusted: the header is read and its size checked against a
// cap before any pixel is decoded, and decoding goes through decoders that stop on the first broken
// chunk instead of warning forever. PNG (any colour type, transparency applied) and baseline or
// progressive JPEG are read.

#include <cstddef>
#include <cstdint>
#include <string>

struct SDL_Surface;
struct SDL_RWops;

namespace engine::image {

// Larger than any shipped picture; a picture claiming more is refused before it costs memory.
inline constexpr int kMaxSide = 4096;
// Files beyond this are refused unread.
inline constexpr size_t kMaxFileBytes = 32u << 20;

enum class Format { Png, Jpeg };

struct Header {
    Format format = Format::Png;
    int width = 0;
    int height = 0;
};

// Reads the format and pixel size from the start of a file. False with a short reason when the bytes
// are no PNG or JPEG, are cut before the size, or claim a side of 0 or beyond kMaxSide.
bool readHeader(const uint8_t* data, size_t size, Header& out, std::string& why);

// Decodes a whole file (at most kMaxFileBytes) into a new 32-bit surface (the caller frees it);
// nullptr with a reason.
SDL_Surface* decode(const uint8_t* data, size_t size, std::string& why);

// Reads and decodes a file; nullptr with a reason when it is missing, too large or broken.
SDL_Surface* load(const std::string& path, std::string& why);
// The same for an open stream (a file or an archive entry), which it closes.
SDL_Surface* load(SDL_RWops* rw, std::string& why);

}  // namespace engine::image
