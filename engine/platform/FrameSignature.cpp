#include "engine/platform/FrameSignature.h"

#include <SDL.h>

#include <cstring>

#include "engine/render/Texture2D.h"

namespace engine {

void FrameSignature::mix(const void* data, size_t size) {
    // FNV-1a: fast, and a still frame hashes the same every time.
    const auto* p = static_cast<const unsigned char*>(data);
    for (size_t i = 0; i < size; ++i) {
        hash_ ^= p[i];
        hash_ *= 1099511628211ull;
    }
}

void FrameSignature::mixPixels(const Texture2D* texture) {
    const SDL_Surface* surface = texture->getSurface();
    int w = texture->getPixelsWide(), h = texture->getPixelsHigh();
    mix(&w, sizeof(w));
    mix(&h, sizeof(h));
    // A freed texture's address is soon reused (a label that changes its text makes a new one), so
    // small pictures count by their pixels. Big ones (atlases, backgrounds) are taken to stay as
    // loaded and count by identity, which keeps the check cheap.
    if (!surface || int64_t(w) * h > kPixelHashLimit) return;
    uint64_t h64 = hash_;
    const auto* rows = static_cast<const unsigned char*>(surface->pixels);
    const size_t rowBytes = size_t(w) * 4;
    for (int y = 0; y < h; ++y) {
        const unsigned char* row = rows + size_t(y) * size_t(surface->pitch);
        size_t x = 0;
        for (; x + 8 <= rowBytes; x += 8) {
            uint64_t word;
            std::memcpy(&word, row + x, 8);
            h64 = (h64 ^ word) * 0x100000001b3ull;
            h64 ^= h64 >> 29;
        }
        for (; x < rowBytes; ++x) h64 = (h64 ^ row[x]) * 0x100000001b3ull;
    }
    hash_ = h64;
}

void FrameSignature::drawTriangles(const Texture2D* texture, const Vertex* vertices, int vertexCount,
                                   const int* indices, int indexCount, BlendFunc blend) {
    ++calls_;
    mix(&texture, sizeof(texture));
    if (texture) mixPixels(texture);
    mix(&blend, sizeof(blend));
    mix(&vertexCount, sizeof(vertexCount));
    for (int i = 0; i < vertexCount; ++i) {
        const Vertex& v = vertices[i];
        mix(&v.position, sizeof(v.position));
        mix(&v.color, sizeof(v.color));
        mix(&v.uv, sizeof(v.uv));
    }
    mix(&indexCount, sizeof(indexCount));
    mix(indices, sizeof(int) * size_t(indexCount));
}

}  // namespace engine
