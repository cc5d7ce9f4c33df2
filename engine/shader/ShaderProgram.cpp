/*
 * Compiles and links a pair of GLSL sources and keeps the resulting program together with a table
 * of its active uniforms. Creation and reset() both end in link(), which replaces the old program;
 * use() calls link() again when the context has changed since. A program name is valid only in the
 * context that made it, so contextGeneration_ is compared with GLContext's counter before the name
 * is trusted. A refusal by the compiler or linker sets failed_, which use() respects until another
 * link() succeeds, whereas a missing context merely leaves the program pending.
 */
#include "engine/shader/ShaderProgram.h"

#include <GLES2/gl2.h>

#include <vector>

#include "engine/base/DrawGeneration.h"
#include "engine/base/Log.h"
#include "engine/shader/GLContext.h"
#include "engine/storage/FileUtils.h"

namespace engine {

// The three attribute names must match those link() binds to slots. Fragment shaders receive their
// input through v_fragmentColor and v_texCoord.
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

namespace {

// Compiler logs run over several lines; the log wants one.
std::string oneLine(std::string text) {
    // Trailing line ends are cut first so that no separator is left dangling: "a\nb\n" becomes "a
    // | b".
    while (!text.empty() &&
           (text.back() == '\n' || text.back() == '\r' || text.back() == ' ' || text.back() == '\0'))
        text.pop_back();
    std::string out;
    for (char c : text) {
        if (c == '\n') {
            out += " | ";
        } else if (c != '\r') {
            out += c;
        }
    }
    return out.empty() ? "(no message)" : out;
}

std::string shaderLog(GLuint shader) {
    GLint length = 0;
    glGetShaderiv(shader, GL_INFO_LOG_LENGTH, &length);
    // At least one zero byte is allocated, so an empty log still reads as a terminated string and
    // comes out as "(no message)".
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    glGetShaderInfoLog(shader, GLsizei(text.size()), nullptr, text.data());
    return oneLine(text.data());
}

std::string programLog(GLuint program) {
    GLint length = 0;
    glGetProgramiv(program, GL_INFO_LOG_LENGTH, &length);
    std::vector<char> text(size_t(length > 0 ? length : 1), '\0');
    glGetProgramInfoLog(program, GLsizei(text.size()), nullptr, text.data());
    return oneLine(text.data());
}

// Returns 0 on refusal, with the message in error and the shader object already deleted; on
// success error is left alone and the caller owns the shader.
GLuint compile(GLenum kind, const std::string& source, std::string& error) {
    GLuint shader = glCreateShader(kind);
    const char* text = source.c_str();
    glShaderSource(shader, 1, &text, nullptr);
    glCompileShader(shader);
    GLint ok = GL_FALSE;
    glGetShaderiv(shader, GL_COMPILE_STATUS, &ok);
    if (ok == GL_TRUE) return shader;
    error = shaderLog(shader);
    log("shader: %s shader does not compile: %s", kind == GL_VERTEX_SHADER ? "vertex" : "fragment",
        error.c_str());
    glDeleteShader(shader);
    return 0;
}

}  // namespace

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
    // Only a refusal by the compiler fails creation; without a context the program waits for one.
    reset(vertexSource, fragmentSource);
    // The result of reset() is not used because it is also false when there is no context.
    return !failed_;
}

ShaderProgram::~ShaderProgram() { dropProgram(); }

void ShaderProgram::dropProgram() {
    GLContext& context = GLContext::getInstance();
    // The same number may name another program in a newer context, so the name is deleted only in
    // the context it came from. The test on program_ also keeps a program that was never linked
    // from opening a context just to be destroyed.
    if (program_ && contextGeneration_ == context.getGeneration()) {
        GLContext::Scope scope;
        if (scope.ok()) glDeleteProgram(program_);
    }
    // A program of an older context went with that context.
    program_ = 0;
    uniforms_.clear();
}

bool ShaderProgram::reset(const std::string& vertexSource, const std::string& fragmentSource) {
    vertex_ = vertexSource;
    fragment_ = fragmentSource;
    return link();
}

// Worked out on each call rather than stored, so a recreated context turns Linked into Pending
// without the program being told.
ShaderProgram::Status ShaderProgram::getStatus() const {
    if (failed_) return Status::Failed;
    if (program_ && contextGeneration_ == GLContext::getInstance().getGeneration()) return Status::Linked;
    return Status::Pending;
}

bool ShaderProgram::link() {
    // Held for the whole link, so the Scope in dropProgram() nests in it. The early return comes
    // before failed_ is touched: having no context does not count as a refusal.
    GLContext::Scope scope;
    if (!scope.ok()) return false;
    // The old program goes before the new sources are tried, so after a refusal there is nothing
    // to fall back on.
    dropProgram();
    failed_ = false;
    error_.clear();
    GLuint vs = compile(GL_VERTEX_SHADER, vertex_, error_);
    // The fragment shader is not tried after a vertex error, so error_ keeps the first message.
    GLuint fs = vs ? compile(GL_FRAGMENT_SHADER, fragment_, error_) : 0;
    if (!vs || !fs) {
        if (vs) glDeleteShader(vs);
        failed_ = true;
        return false;
    }
    GLuint program = glCreateProgram();
    glAttachShader(program, vs);
    glAttachShader(program, fs);
    // Attribute slots take effect at link time, so they must be bound before glLinkProgram.
    glBindAttribLocation(program, kPosition, "a_position");
    glBindAttribLocation(program, kTexCoord, "a_texCoord");
    glBindAttribLocation(program, kColor, "a_color");
    glLinkProgram(program);
    // Attached shaders are only marked for deletion here and go when the program does, so both
    // outcomes below are covered.
    glDeleteShader(vs);
    glDeleteShader(fs);
    GLint ok = GL_FALSE;
    glGetProgramiv(program, GL_LINK_STATUS, &ok);
    if (ok != GL_TRUE) {
        error_ = programLog(program);
        log("shader: program does not link: %s", error_.c_str());
        glDeleteProgram(program);
        failed_ = true;
        return false;
    }
    program_ = program;
    contextGeneration_ = GLContext::getInstance().getGeneration();
    // ShaderProgramState mixes this counter into its cache key, so pictures drawn with the earlier
    // link no longer match.
    ++linkGeneration_;
    DrawGeneration::bump();

    GLint count = 0, longest = 0;
    glGetProgramiv(program, GL_ACTIVE_UNIFORMS, &count);
    glGetProgramiv(program, GL_ACTIVE_UNIFORM_MAX_LENGTH, &longest);
    std::vector<char> name(size_t(longest > 0 ? longest : 1) + 1, '\0');
    for (GLint i = 0; i < count; ++i) {
        GLint size = 0;
        GLenum type = 0;
        GLsizei length = 0;
        glGetActiveUniform(program, GLuint(i), GLsizei(name.size()), &length, &size, &type, name.data());
        // length leaves out the terminating zero, so the string gets just the name; "weights[0]"
        // is then stored as "weights".
        std::string n(name.data(), size_t(length));
        // Arrays report "name[0]"; effects set them by the bare name.
        if (auto bracket = n.find('['); bracket != std::string::npos) n.resize(bracket);
        uniforms_[n] = {glGetUniformLocation(program, n.c_str()), type};
    }
    return true;
}

bool ShaderProgram::use() {
    // Refused sources are not compiled again on each draw; it takes reset() or link() to try once
    // more.
    if (failed_) return false;
    if (getStatus() != Status::Linked && !link()) return false;
    glUseProgram(program_);
    return true;
}

// The pointer leads into uniforms_, which each link() clears, so it must not be kept across one.
const ShaderProgram::UniformInfo* ShaderProgram::findUniform(const std::string& name) const {
    auto it = uniforms_.find(name);
    return it == uniforms_.end() ? nullptr : &it->second;
}

}  // namespace engine
