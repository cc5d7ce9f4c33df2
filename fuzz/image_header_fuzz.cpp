// Picture files: the header check and the decoders behind it.
#include <SDL.h>

#include <cstdlib>

#include "FuzzSupport.h"
#include "engine/image/ImageFile.h"

// Checks that header reader and decoder agree: an accepted header has sides from 1 to kMaxSide,
// and a picture that decodes must have an accepted header with the same width and height.
extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    engine::image::Header header;
    std::string why;
    bool ok = engine::image::readHeader(data, size, header, why);
    if (ok && (header.width < 1 || header.height < 1 || header.width > engine::image::kMaxSide ||
               header.height > engine::image::kMaxSide))
        std::abort();
    if (SDL_Surface* s = engine::image::decode(data, size, why)) {
        if (!ok || s->w != header.width || s->h != header.height) std::abort();
        SDL_FreeSurface(s);
    }
    return 0;
}
