#pragma once
// What a sprite asks of a shader program state it carries: its picture as drawn through the program.
// The drawing itself lives in the shader module; the sprite only keeps the result and hands it back
// each frame, so a still sprite is re-rendered only when something the result depends on changed.

#include <cstdint>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

// The last shaded picture of one sprite and what it was made from.
struct ShadedPicture {
    RefPtr<Texture2D> texture;
    RefPtr<Texture2D> source;
    uint64_t sourceVersion = 0;
    Rect rect;
    uint64_t stateKey = 0;
};

class PictureShader : public Ref {
  public:
    // The rect (texture pixels, top-left origin) of source drawn through the program, as a texture of
    // the rect's size; reuses cache when nothing changed. nullptr: draw the picture unshaded.
    virtual Texture2D* shadePicture(Texture2D* source, const Rect& rect, ShadedPicture& cache) = 0;
};

}  // namespace engine
