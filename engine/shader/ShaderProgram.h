#pragma once
// Shader programs and their states, to the extent the game's sprite effects need them. Our drawing
// goes through SDL's renderer, which has no programmable shaders, so a program here keeps and checks
// its vertex and fragment source (it "links" when both are present and define main) and a state holds
// the named uniform values an effect sets. Nothing is run on a GPU: sprites always draw unshaded.

#include <array>
#include <map>
#include <string>
#include <variant>

#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/Texture2D.h"

namespace engine {

// Sent through the event dispatcher when the drawing context was recreated; effects rebuild then.
inline constexpr const char* kEventRendererRecreated = "event_renderer_recreated";

class ShaderProgram : public Ref {
  public:
    // The engine's standard position-texture-colour vertex shader, without model-view-projection.
    static const char* const kPositionTextureColorNoMvpVert;

    // nullptr (and a log line) when the sources do not link.
    static ShaderProgram* createWithSources(const std::string& vertexSource,
                                            const std::string& fragmentSource);
    // The fragment source read through the asset search paths, with the standard vertex shader.
    static ShaderProgram* createWithFragmentFile(const std::string& fragmentFile);
    bool init(const std::string& vertexSource, const std::string& fragmentSource);

    // Replaces the sources in place and links again (after the renderer was recreated).
    bool reset(const std::string& vertexSource, const std::string& fragmentSource);
    bool link();
    bool isLinked() const { return linked_; }
    const std::string& getVertexSource() const { return vertex_; }
    const std::string& getFragmentSource() const { return fragment_; }

  private:
    std::string vertex_, fragment_;
    bool linked_ = false;
};

class ShaderProgramState : public Ref {
  public:
    using Uniform =
        std::variant<float, int, Vec2, std::array<float, 3>, std::array<float, 4>, RefPtr<Texture2D>>;

    static ShaderProgramState* create(ShaderProgram* program);
    bool init(ShaderProgram* program);

    ShaderProgram* getProgram() const { return program_.get(); }
    void setUniformFloat(const std::string& name, float v) { uniforms_[name] = v; }
    void setUniformInt(const std::string& name, int v) { uniforms_[name] = v; }
    void setUniformVec2(const std::string& name, const Vec2& v) { uniforms_[name] = v; }
    void setUniformVec3(const std::string& name, float x, float y, float z) {
        uniforms_[name] = std::array<float, 3>{x, y, z};
    }
    void setUniformVec4(const std::string& name, float x, float y, float z, float w) {
        uniforms_[name] = std::array<float, 4>{x, y, z, w};
    }
    void setUniformTexture(const std::string& name, Texture2D* texture) {
        uniforms_[name] = RefPtr<Texture2D>(texture);
    }

    bool hasUniform(const std::string& name) const { return uniforms_.count(name) > 0; }
    // nullptr when unset.
    const Uniform* getUniform(const std::string& name) const;
    const std::map<std::string, Uniform>& getUniforms() const { return uniforms_; }

  private:
    RefPtr<ShaderProgram> program_;
    std::map<std::string, Uniform> uniforms_;
};

}  // namespace engine
