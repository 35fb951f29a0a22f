/*
 * Turns a ProgramKind into a linked GL program. Build takes the source pair for the kind, and Link
 * compiles both stages through Compile, which puts the context's header in front. If that fails,
 * the same path runs again with the flat pair. A context must be current, and callers have to
 * check id() for 0 before drawing.
 */
#include "engine/render/gl/Program.h"

#include <vector>

#include "engine/core/Log.h"

namespace engine::gl {

namespace {
// Returns 0 on failure and appends to `log`, so one log can hold the messages of both stages.
GLuint Compile(GLenum type, const std::string& body, std::string& log) {
    std::string text = std::string(ShaderHeader()) + body;
    GLuint s = glCreateShader(type);
    const char* src = text.c_str();
    glShaderSource(s, 1, &src, nullptr);
    glCompileShader(s);
    GLint ok = 0;
    glGetShaderiv(s, GL_COMPILE_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetShaderiv(s, GL_INFO_LOG_LENGTH, &n);
        // The length counts the closing zero. At least one byte is kept, so buf.data() is a valid
        // string even when the driver has no message.
        std::vector<char> buf(static_cast<size_t>(n > 1 ? n : 1), '\0');
        glGetShaderInfoLog(s, static_cast<GLsizei>(buf.size()), nullptr, buf.data());
        log += std::string(type == GL_VERTEX_SHADER ? "vertex shader: " : "fragment shader: ") + buf.data();
        glDeleteShader(s);
        return 0;
    }
    return s;
}
}  // namespace

GLuint Program::Link(const std::string& vs, const std::string& fs, std::string& log) {
    GLuint v = Compile(GL_VERTEX_SHADER, vs, log);
    GLuint f = Compile(GL_FRAGMENT_SHADER, fs, log);
    // Checked only after both compiles, so that one failed build reports the errors of both
    // stages. The stage that did compile is freed here.
    if (!v || !f) {
        if (v) glDeleteShader(v);
        if (f) glDeleteShader(f);
        return 0;
    }
    GLuint p = glCreateProgram();
    glAttachShader(p, v);
    glAttachShader(p, f);
    glLinkProgram(p);
    // Attached shaders are only marked for deletion and go away with the program, so nothing else
    // has to track them.
    glDeleteShader(v);
    glDeleteShader(f);
    GLint ok = 0;
    glGetProgramiv(p, GL_LINK_STATUS, &ok);
    if (!ok) {
        GLint n = 0;
        glGetProgramiv(p, GL_INFO_LOG_LENGTH, &n);
        std::vector<char> buf(static_cast<size_t>(n > 1 ? n : 1), '\0');
        glGetProgramInfoLog(p, static_cast<GLsizei>(buf.size()), nullptr, buf.data());
        log += std::string("link: ") + buf.data();
        glDeleteProgram(p);
        return 0;
    }
    return p;
}

void Program::Build(ProgramKind kind) {
    Release();
    std::string log;
    ShaderSource src = SourceFor(kind);
    id_ = Link(src.vertex, src.fragment, log);
    flat_ = false;
    if (!id_) {
        Log::Error(std::string("shader \"") + ProgramName(kind) + "\" failed; drawing flat instead. " + log);
        std::string flatLog;
        ShaderSource flatSrc = FlatSourceFor(kind);
        id_ = Link(flatSrc.vertex, flatSrc.fragment, flatLog);
        // Set before the result is checked: flat() is true even when id() is 0.
        flat_ = true;
        if (!id_)
            Log::Error(std::string("flat shader for \"") + ProgramName(kind) + "\" failed too: " + flatLog);
    }
    // Locations belong to one linked program, so those of an earlier Build must not survive, even
    // when this one fails.
    u_ = {};
    if (!id_) return;
    // A uniform that this kind lacks, or that the linker dropped as unused, gives -1, which
    // glUniform calls silently ignore.
    auto at = [this](const char* n) { return glGetUniformLocation(id_, n); };
    u_.viewProj = at("u_viewProj");
    u_.invViewProj = at("u_invViewProj");
    u_.lightDir = at("u_lightDir");
    u_.lightColor = at("u_lightColor");
    u_.ambient = at("u_ambient");
    u_.texture = at("u_texture");
    u_.depth = at("u_depth");
    u_.softness = at("u_softness");
    u_.clip = at("u_clip");
    u_.depthRange = at("u_depthRange");
    u_.targetSize = at("u_targetSize");
    u_.screen = at("u_screen");
    u_.top = at("u_top");
    u_.horizon = at("u_horizon");
    u_.bottom = at("u_bottom");
    u_.exponents = at("u_exponents");
    u_.sunDir = at("u_sunDir");
    u_.sunColor = at("u_sunColor");
    u_.sunShape = at("u_sunShape");
    // Samplers are fixed units: the colour texture on 0, the depth texture on 1.
    glUseProgram(id_);
    if (u_.texture >= 0) glUniform1i(u_.texture, 0);
    if (u_.depth >= 0) glUniform1i(u_.depth, 1);
    // No program stays bound, so drawing code has to bind id() itself.
    glUseProgram(0);
}

void Program::Release() {
    if (id_) glDeleteProgram(id_);
    // Zero makes a second Release do nothing and lets Build start with one.
    id_ = 0;
}

}  // namespace engine::gl
