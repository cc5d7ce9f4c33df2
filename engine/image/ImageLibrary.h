#pragma once
// SDL_image, opened on first use instead of linked: only JPEG pictures (downloads) and screenshots
// need it, and loading it with the picture libraries it pulls in would cost every start of the game.
// Safe from any thread.

#include <string>

struct SDL_Surface;
struct SDL_RWops;

namespace engine::image {

// Decodes a JPEG stream (left open) into a new surface; nullptr with a reason, also when the library
// cannot be opened.
SDL_Surface* loadJpeg(SDL_RWops* rw, std::string& why);
// Writes a surface as a PNG file; false with a reason.
bool savePng(SDL_Surface* surface, const std::string& path, std::string& why);

}  // namespace engine::image
