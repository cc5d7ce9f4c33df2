/*
 * Renders a rectangle of a texture through a shader program into another texture, and keeps the
 * result until something it depends on changes. shadePicture() compares the cached source,
 * rectangle and key(); on a difference render() uploads the textures, sets the uniforms, draws one
 * quad into a framebuffer and copies the pixels back into an SDL surface. GL textures and the
 * framebuffer live for a single render, so nothing but the program has to survive in the context.
 * Pixels are ARGB words on the SDL side and RGBA bytes on the GL side, and are converted in both
 * directions.
 */
#include "engine/shader/ShaderProgramState.h"

#include <GLES2/gl2.h>
#include <SDL.h>

#include <cmath>
#include <vector>

#include "engine/base/Log.h"
#include "engine/shader/GLContext.h"

namespace engine {

namespace {

// Folds v into the running hash h. The result depends on the order of the calls, so key() has to
// feed its values in a fixed order.
uint64_t mix(uint64_t h, uint64_t v) {
    h ^= v + 0x9e3779b97f4a7c15ull + (h << 6) + (h >> 2);
    return h;
}

// Uploads a texture's pixels (ARGB surface, top row first) as RGBA; rows stay top first, so a
// texture coordinate of 0 is the picture's top, as in our vertices.
GLuint upload(const Texture2D& texture) {
    SDL_Surface* s = texture.getSurface();
    const int w = texture.getPixelsWide(), h = texture.getPixelsHigh();
    std::vector<uint8_t> rgba(size_t(w) * size_t(h) * 4);
    for (int y = 0; y < h; ++y) {
        // Rows are found through the surface's pitch, which may exceed width times 4, and are
        // packed without gaps in rgba.
        const auto* row =
            reinterpret_cast<const uint32_t*>(static_cast<const uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        uint8_t* out = &rgba[size_t(y) * size_t(w) * 4];
        for (int x = 0; x < w; ++x) {
            // Shifting the word gives the channels whatever the machine's byte order: 0xFF336699
            // is written as the bytes 33 66 99 FF.
            const uint32_t p = row[x];
            out[4 * x + 0] = uint8_t(p >> 16);
            out[4 * x + 1] = uint8_t(p >> 8);
            out[4 * x + 2] = uint8_t(p);
            out[4 * x + 3] = uint8_t(p >> 24);
        }
    }
    GLuint name = 0;
    glGenTextures(1, &name);
    // Binds to whichever texture unit is active and leaves it bound, so callers select the unit
    // first. They also own the returned name.
    glBindTexture(GL_TEXTURE_2D, name);
    const GLint filter = texture.isNearest() ? GL_NEAREST : GL_LINEAR;
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, filter);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, filter);
    // GLES 2 samples pictures of any size only with clamped edges and no mipmaps.
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
    glPixelStorei(GL_UNPACK_ALIGNMENT, 1);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, rgba.data());
    return name;
}

// The cases follow the order of the types in the Uniform variant, here and in accepts(); a change
// there must be made in both.
const char* typeName(const ShaderProgramState::Uniform& u) {
    switch (u.index()) {
        case 0:
            return "float";
        case 1:
            return "int";
        case 2:
            return "vec2";
        case 3:
            return "vec3";
        case 4:
            return "vec4";
        default:
            return "texture";
    }
}

// Tells whether the glUniform call for this value fits the declared type. A mismatched call would
// raise a GL error, and render() would then throw the whole picture away at its final check. An
// int also serves for a bool, and for a sampler, where it is the texture unit.
bool accepts(GLenum type, const ShaderProgramState::Uniform& u) {
    switch (u.index()) {
        case 0:
            return type == GL_FLOAT;
        case 1:
            return type == GL_INT || type == GL_BOOL || type == GL_SAMPLER_2D;
        case 2:
            return type == GL_FLOAT_VEC2;
        case 3:
            return type == GL_FLOAT_VEC3;
        case 4:
            return type == GL_FLOAT_VEC4;
        default:
            return type == GL_SAMPLER_2D;
    }
}

}  // namespace

ShaderProgramState* ShaderProgramState::create(ShaderProgram* program) {
    // A pending program is accepted, since render() links it through use() once there is a
    // context.
    if (!program || program->getStatus() == ShaderProgram::Status::Failed) return nullptr;
    return createWithInit<ShaderProgramState>(program);
}

bool ShaderProgramState::init(ShaderProgram* program) {
    program_ = program;
    return true;
}

const ShaderProgramState::Uniform* ShaderProgramState::getUniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? nullptr : &it->second;
}

// Covers uniform values through generation_, which set() raises, but pixels changed inside a
// uniform texture only show in that texture's version. The map iterates in name order, so equal
// states give equal keys. Null textures add nothing.
uint64_t ShaderProgramState::key() const {
    uint64_t k = mix(generation_, program_->getLinkGeneration());
    k = mix(k, GLContext::getInstance().getGeneration());
    for (const auto& [name, value] : uniforms_) {
        if (const auto* t = std::get_if<RefPtr<Texture2D>>(&value); t && *t) k = mix(k, (*t)->getVersion());
    }
    return k;
}

Texture2D* ShaderProgramState::shadePicture(Texture2D* source, const Rect& rect, ShadedPicture& cache) {
    if (!source) return nullptr;
    const uint64_t k = key();
    const bool same = cache.source.get() == source && cache.sourceVersion == source->getVersion() &&
                      cache.rect == rect && cache.stateKey == k;
    // A failed attempt is remembered as well (no texture), so it is not retried every frame.
    if (same) return cache.texture.get();
    cache.source = source;
    cache.sourceVersion = source->getVersion();
    cache.rect = rect;
    cache.stateKey = k;
    // On failure the old picture is dropped, since it belongs to an earlier source, rectangle or
    // state.
    if (!render(source, rect, cache)) cache.texture = nullptr;
    // A relink during the render (a recreated context) changes the key; take the one it drew with.
    cache.stateKey = key();
    return cache.texture.get();
}

// Needs the context current and the program in use. Extra textures take units from nextUnit
// upwards, and their GL names are added to uploaded for render() to delete.
void ShaderProgramState::applyUniforms(int& nextUnit, std::vector<unsigned>& uploaded) {
    for (const auto& [name, value] : uniforms_) {
        // render() has already pointed this sampler at unit 0, so a value set under its name has
        // no effect.
        if (name == ShaderProgram::kTextureUniform) continue;
        const ShaderProgram::UniformInfo* info = program_->findUniform(name);
        if (!info) continue;  // not used by the program (or optimised away)
        if (!accepts(info->type, value)) {
            // insert() reports true only for a new name, so each uniform is logged once per state
            // and not at every render.
            if (warned_.insert(name).second)
                log("shader: uniform %s is not a %s; left unset", name.c_str(), typeName(value));
            continue;
        }
        const GLint loc = info->location;
        if (const float* f = std::get_if<float>(&value)) {
            glUniform1f(loc, *f);
        } else if (const int* i = std::get_if<int>(&value)) {
            glUniform1i(loc, *i);
        } else if (const Vec2* v = std::get_if<Vec2>(&value)) {
            glUniform2f(loc, v->x, v->y);
        } else if (const auto* v3 = std::get_if<std::array<float, 3>>(&value)) {
            glUniform3f(loc, (*v3)[0], (*v3)[1], (*v3)[2]);
        } else if (const auto* v4 = std::get_if<std::array<float, 4>>(&value)) {
            glUniform4f(loc, (*v4)[0], (*v4)[1], (*v4)[2], (*v4)[3]);
        } else if (const auto* t = std::get_if<RefPtr<Texture2D>>(&value); t && *t) {
            GLint units = 0;
            glGetIntegerv(GL_MAX_TEXTURE_IMAGE_UNITS, &units);
            // Units are numbered from 0: with 8 of them, unit 0 holds the sprite and 1 to 7 take
            // seven more textures. Any beyond that are skipped, while the remaining plain values
            // are still set.
            if (nextUnit >= units) continue;
            // The unit must be active before upload(), which binds the new texture to it.
            glActiveTexture(GLenum(GL_TEXTURE0 + nextUnit));
            uploaded.push_back(upload(**t));
            glUniform1i(loc, nextUnit++);
        }
    }
}

bool ShaderProgramState::render(Texture2D* source, const Rect& rect, ShadedPicture& cache) {
    // Sizes are rounded to whole pixels: 31.5 gives 32, while 0.4 gives 0 and is turned down.
    const int w = int(std::lround(rect.size.width)), h = int(std::lround(rect.size.height));
    if (w <= 0 || h <= 0) return false;
    GLContext::Scope scope;
    // The Scope comes first because use() makes GL calls; it may also link the program here.
    if (!scope.ok() || !program_->use()) return false;
    GLint maxSize = 0, maxBuffer = 0;
    glGetIntegerv(GL_MAX_TEXTURE_SIZE, &maxSize);
    glGetIntegerv(GL_MAX_RENDERBUFFER_SIZE, &maxBuffer);
    // The rectangle's size is checked against both limits because it becomes the render target;
    // the source is only sampled, so the texture limit is enough.
    if (w > maxSize || h > maxSize || w > maxBuffer || h > maxBuffer || source->getPixelsWide() > maxSize ||
        source->getPixelsHigh() > maxSize) {
        log("shader: a %dx%d picture is larger than the GL context takes; drawn unshaded", w, h);
        return false;
    }

    std::vector<GLuint> textures;
    glActiveTexture(GL_TEXTURE0);
    // The source has to be the first entry, as textures[0] is bound again further down.
    textures.push_back(upload(*source));
    if (const ShaderProgram::UniformInfo* t = program_->findUniform(ShaderProgram::kTextureUniform))
        glUniform1i(t->location, 0);
    int nextUnit = 1;
    applyUniforms(nextUnit, textures);

    GLuint target = 0, fbo = 0;
    // applyUniforms() may have left a higher unit active, and creating the target there would push
    // out a texture the shader samples.
    glActiveTexture(GL_TEXTURE0);
    glGenTextures(1, &target);
    glBindTexture(GL_TEXTURE_2D, target);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_NEAREST);
    glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_NEAREST);
    glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
    // Binding the target displaced the source from unit 0. Without this line the shader would
    // sample the very texture it is drawing into.
    glBindTexture(GL_TEXTURE_2D, textures[0]);
    glGenFramebuffers(1, &fbo);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo);
    glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, target, 0);
    bool ok = glCheckFramebufferStatus(GL_FRAMEBUFFER) == GL_FRAMEBUFFER_COMPLETE;
    std::vector<uint8_t> pixels;
    if (ok) {
        // The viewport does not follow the framebuffer, so it is set to the target's size for each
        // render.
        glViewport(0, 0, w, h);
        // With blending off, the shader's output, alpha included, lands in the target unchanged.
        glDisable(GL_BLEND);
        glDisable(GL_DEPTH_TEST);
        glDisable(GL_SCISSOR_TEST);
        glClearColor(0, 0, 0, 0);
        glClear(GL_COLOR_BUFFER_BIT);
        const float tw = float(source->getPixelsWide()), th = float(source->getPixelsHigh());
        // Pixel positions become fractions of the whole texture: a rectangle from x 32 to 64 in a
        // 128 pixel wide texture gives u0 = 0.25 and u1 = 0.5.
        const float u0 = rect.getMinX() / tw, u1 = rect.getMaxX() / tw;
        const float v0 = rect.getMinY() / th, v1 = rect.getMaxY() / th;
        // Clip-space y up: the rectangle's top row (v0) at y = 1, so gl_FragCoord runs up the picture.
        const GLfloat positions[] = {-1, -1, 1, -1, -1, 1, 1, 1};
        // Same corner order as the positions: bottom left, bottom right, top left, top right. The
        // bottom corners take v1 because v grows downwards in the uploaded picture.
        const GLfloat uvs[] = {u0, v1, u1, v1, u0, v0, u1, v0};
        // Opaque white, normalised to 1.0 per channel, so a shader that multiplies by
        // v_fragmentColor leaves the picture's colours as they are.
        const GLubyte colors[] = {255, 255, 255, 255, 255, 255, 255, 255,
                                  255, 255, 255, 255, 255, 255, 255, 255};
        // With no buffer bound, the attribute pointers are read as addresses of the local arrays,
        // not as offsets into a buffer.
        glBindBuffer(GL_ARRAY_BUFFER, 0);
        glEnableVertexAttribArray(ShaderProgram::kPosition);
        glEnableVertexAttribArray(ShaderProgram::kTexCoord);
        glEnableVertexAttribArray(ShaderProgram::kColor);
        glVertexAttribPointer(ShaderProgram::kPosition, 2, GL_FLOAT, GL_FALSE, 0, positions);
        glVertexAttribPointer(ShaderProgram::kTexCoord, 2, GL_FLOAT, GL_FALSE, 0, uvs);
        glVertexAttribPointer(ShaderProgram::kColor, 4, GL_UNSIGNED_BYTE, GL_TRUE, 0, colors);
        glDrawArrays(GL_TRIANGLE_STRIP, 0, 4);
        // The arrays end with this block, so no attribute may stay enabled and point at them.
        glDisableVertexAttribArray(ShaderProgram::kPosition);
        glDisableVertexAttribArray(ShaderProgram::kTexCoord);
        glDisableVertexAttribArray(ShaderProgram::kColor);
        pixels.resize(size_t(w) * size_t(h) * 4);
        glPixelStorei(GL_PACK_ALIGNMENT, 1);
        glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, pixels.data());
        // GL keeps an error until it is asked for, so this also catches failures in the uploads,
        // the uniforms and the draw above.
        ok = glGetError() == GL_NO_ERROR;
    } else {
        log("shader: cannot render into a %dx%d texture", w, h);
    }
    // Runs after success and failure alike, so the early returns below leak no GL objects.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glDeleteFramebuffers(1, &fbo);
    glDeleteTextures(1, &target);
    glDeleteTextures(GLsizei(textures.size()), textures.data());
    if (!ok) return false;

    Texture2D* out = cache.texture.get();
    // A cached texture of the right size is refilled in place; a new one is made only for the
    // first picture or a changed size.
    if (!out || out->getPixelsWide() != w || out->getPixelsHigh() != h) {
        cache.texture = Texture2D::createEmpty(w, h);
        out = cache.texture.get();
        if (!out) return false;
    }
    // Set on each render in both directions, because a reused texture may still carry the filter
    // of an earlier source.
    if (source->isNearest()) {
        out->setAliasTexParameters();
    } else {
        out->setAntiAliasTexParameters();
    }
    SDL_Surface* s = out->getSurface();
    for (int y = 0; y < h; ++y) {
        // Read-back rows run bottom first.
        const uint8_t* in = &pixels[size_t(h - 1 - y) * size_t(w) * 4];
        auto* row = reinterpret_cast<uint32_t*>(static_cast<uint8_t*>(s->pixels) + size_t(y) * s->pitch);
        for (int x = 0; x < w; ++x) {
            const uint8_t* p = in + 4 * x;
            // The reverse of upload(): the bytes 33 66 99 FF become 0xFF336699 again.
            row[x] = uint32_t(p[3]) << 24 | uint32_t(p[0]) << 16 | uint32_t(p[1]) << 8 | uint32_t(p[2]);
        }
    }
    out->markDirty();
    // Counts finished pictures only; each failure has returned before this point.
    ++renders_;
    return true;
}

}  // namespace engine
