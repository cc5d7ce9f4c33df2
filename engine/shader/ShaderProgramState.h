#pragma once
// The uniform values and textures one use of a program draws with. A sprite that carries a state is
// drawn through the program: its picture rectangle is rendered in the offscreen context into a texture
// of the rectangle's size, which SDL then draws like any picture. Every change of a uniform bumps a
// generation counter, so the picture is made again only when a uniform, the sprite's texture (or its
// pixels), the rectangle or the program's link changed: a still sprite costs a few compares a frame.

#include <array>
#include <cstdint>
#include <map>
#include <set>
#include <string>
#include <variant>

#include "engine/base/DrawGeneration.h"
#include "engine/base/Ref.h"
#include "engine/base/Types.h"
#include "engine/render/PictureShader.h"
#include "engine/render/Texture2D.h"
#include "engine/shader/ShaderProgram.h"

namespace engine {

class ShaderProgramState : public PictureShader {
  public:
    using Uniform =
        std::variant<float, int, Vec2, std::array<float, 3>, std::array<float, 4>, RefPtr<Texture2D>>;

    // nullptr for a missing or refused program.
    static ShaderProgramState* create(ShaderProgram* program);
    bool init(ShaderProgram* program);

    ShaderProgram* getProgram() const { return program_.get(); }
    void setUniformFloat(const std::string& name, float v) { set(name, v); }
    void setUniformInt(const std::string& name, int v) { set(name, v); }
    void setUniformVec2(const std::string& name, const Vec2& v) { set(name, v); }
    void setUniformVec3(const std::string& name, float x, float y, float z) {
        set(name, std::array<float, 3>{x, y, z});
    }
    void setUniformVec4(const std::string& name, float x, float y, float z, float w) {
        set(name, std::array<float, 4>{x, y, z, w});
    }
    // Samplers other than u_texture (which is always the sprite's picture) get units 1, 2, ...
    void setUniformTexture(const std::string& name, Texture2D* texture) {
        set(name, RefPtr<Texture2D>(texture));
    }

    bool hasUniform(const std::string& name) const { return uniforms_.count(name) > 0; }
    // nullptr when unset.
    const Uniform* getUniform(const std::string& name) const;
    const std::map<std::string, Uniform>& getUniforms() const { return uniforms_; }
    uint64_t getGeneration() const { return generation_; }
    // Pictures this state has rendered so far (each costs a pass through the GPU and a read-back).
    int getRenderCount() const { return renders_; }

    Texture2D* shadePicture(Texture2D* source, const Rect& rect, ShadedPicture& cache) override;

  private:
    void set(const std::string& name, Uniform value) {
        uniforms_[name] = std::move(value);
        ++generation_;
        DrawGeneration::bump();
    }
    // All that a rendered picture depends on besides its source and rectangle.
    uint64_t key() const;
    bool render(Texture2D* source, const Rect& rect, ShadedPicture& cache);
    void applyUniforms(int& nextUnit, std::vector<unsigned>& uploaded);

    RefPtr<ShaderProgram> program_;
    std::map<std::string, Uniform> uniforms_;
    uint64_t generation_ = 0;
    int renders_ = 0;
    std::set<std::string> warned_;  // uniforms already reported as the wrong type
};

}  // namespace engine
