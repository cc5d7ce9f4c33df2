#include "engine/shader/ShaderProgram.h"

#include "engine/base/Log.h"
#include "engine/storage/FileUtils.h"

namespace engine {

const char* const ShaderProgram::kPositionTextureColorNoMvpVert = R"(
attribute vec4 a_position;
attribute vec2 a_texCoord;
attribute vec4 a_color;
varying vec4 v_fragmentColor;
varying vec2 v_texCoord;
void main()
{
    gl_Position = a_position;
    v_fragmentColor = a_color;
    v_texCoord = a_texCoord;
}
)";

ShaderProgram* ShaderProgram::createWithSources(const std::string& vertexSource,
                                                const std::string& fragmentSource) {
    return createWithInit<ShaderProgram>(vertexSource, fragmentSource);
}

ShaderProgram* ShaderProgram::createWithFragmentFile(const std::string& fragmentFile) {
    std::string source;
    if (!FileUtils::getInstance()->readFile(fragmentFile, source)) {
        log("shader: cannot read %s", fragmentFile.c_str());
        return nullptr;
    }
    return createWithSources(kPositionTextureColorNoMvpVert, source);
}

bool ShaderProgram::init(const std::string& vertexSource, const std::string& fragmentSource) {
    return reset(vertexSource, fragmentSource);
}

bool ShaderProgram::reset(const std::string& vertexSource, const std::string& fragmentSource) {
    vertex_ = vertexSource;
    fragment_ = fragmentSource;
    return link();
}

bool ShaderProgram::link() {
    auto defines = [](const std::string& s) { return s.find("main") != std::string::npos; };
    linked_ = defines(vertex_) && defines(fragment_);
    if (!linked_) log("shader: program does not link: a shader without main");
    return linked_;
}

ShaderProgramState* ShaderProgramState::create(ShaderProgram* program) {
    if (!program || !program->isLinked()) return nullptr;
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

}  // namespace engine
