#pragma once
// A GLSL ES 1.00 program: the vertex and fragment sources, compiled and linked by the driver's compiler
// in the offscreen context (GLContext). A program that does not compile or link is refused, and the
// compiler's own message is logged on one line. Where no GL context can be had, a program keeps its
// sources unlinked (sprites then draw unshaded) and links when a context appears.

#include <cstdint>
#include <map>
#include <string>

#include "engine/base/Ref.h"
#include "engine/events/EventListenerCustom.h"

namespace engine {

class ShaderProgram : public Ref {
  public:
    // The engine's standard position-texture-colour vertex shader, without model-view-projection:
    // positions arrive in clip space.
    static const char* const kPositionTextureColorNoMvpVert;
    // The sampler that receives the sprite's own picture (texture unit 0).
    static constexpr const char* kTextureUniform = "u_texture";
    // Attribute slots the vertex data is bound to.
    enum Attribute : unsigned { kPosition = 0, kTexCoord = 1, kColor = 2 };

    enum class Status {
        Linked,   // compiled and linked in the live context
        Pending,  // not linked in the live context (no context, or it was recreated since)
        Failed,   // the compiler or linker refused the sources
    };

    // nullptr when the sources are refused.
    static ShaderProgram* createWithSources(const std::string& vertexSource,
                                            const std::string& fragmentSource);
    // The fragment source read through the asset search paths, with the standard vertex shader.
    static ShaderProgram* createWithFragmentFile(const std::string& fragmentFile);
    bool init(const std::string& vertexSource, const std::string& fragmentSource);
    ~ShaderProgram() override;

    // Replaces the sources in place and links again; the object (and every state over it) stays valid.
    bool reset(const std::string& vertexSource, const std::string& fragmentSource);
    // Compiles and links the current sources in the live context. False when refused or no context.
    bool link();
    Status getStatus() const;
    bool isLinked() const { return getStatus() == Status::Linked; }
    // The compiler's or linker's message of the last refusal.
    const std::string& getLastError() const { return error_; }
    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }
    // Grows at every successful link, so pictures drawn by an older link are made again.
    uint64_t getLinkGeneration() const { return linkGeneration_; }

    // Called with the context current: links again when the context was recreated, then makes the
    // program the one that draws. False when it cannot.
    bool use();

    struct UniformInfo {
        int location = -1;
        unsigned type = 0;  // GL type enum (GL_FLOAT_VEC2, GL_SAMPLER_2D, ...)
    };
    // An active uniform of the linked program; nullptr for names the program does not use.
    const UniformInfo* findUniform(const std::string& name) const;

  private:
    void dropProgram();

    std::string vertex_, fragment_, error_;
    unsigned program_ = 0;
    uint64_t contextGeneration_ = 0;  // of the context program_ lives in
    uint64_t linkGeneration_ = 0;
    bool failed_ = false;
    std::map<std::string, UniformInfo> uniforms_;
};

}  // namespace engine
