/*
 * Wraps the spots where desktop GL, GLES and the browser build differ, so that callers use one set
 * of functions. Most choices are made at run time through IsGles(); the browser build settles them
 * when compiled. Apart from ContextCurrent(), the functions that ask the driver something need a
 * current context.
 */
#include "engine/render/gl/Gl.h"

#include <SDL.h>

#include <cstdio>
#include <cstring>
#include <string>

#include "engine/core/Log.h"

namespace engine::gl {

bool ContextCurrent() {
    return SDL_GL_GetCurrentContext() != nullptr;
}

void DepthRange(float nearDepth, float farDepth) {
#if defined(__EMSCRIPTEN__)
    glDepthRangef(nearDepth, farDepth);
#else
    // Desktop GL has glDepthRangef only from 4.1 on, so a 3.3 context takes the double version.
    if (IsGles())
        glDepthRangef(nearDepth, farDepth);
    else
        glDepthRange(nearDepth, farDepth);
#endif
}

bool WindowHas(WindowBuffer buffer) {
    GLint bound = 0;
    glGetIntegerv(GL_DRAW_FRAMEBUFFER_BINDING, &bound);
    // Framebuffer 0 is the window's. The caller's draw binding is kept in `bound` and put back
    // before returning.
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, 0);
    const bool depth = buffer == WindowBuffer::DEPTH;
#if defined(__EMSCRIPTEN__)
    const GLenum color = GL_BACK;
#else
    // Desktop GL names the window's colour buffer by side, GLES simply GL_BACK; the wrong name
    // raises a GL error.
    const GLenum color = IsGles() ? GL_BACK : GL_BACK_LEFT;
#endif
    const GLenum attachment = depth ? GL_DEPTH : color;
    GLint type = GL_NONE, bits = 0;
    glGetFramebufferAttachmentParameteriv(GL_DRAW_FRAMEBUFFER, attachment,
                                          GL_FRAMEBUFFER_ATTACHMENT_OBJECT_TYPE, &type);
    // Asking for the size of an attachment that does not exist is a GL error, so bits stays 0
    // then.
    if (type != GL_NONE)
        glGetFramebufferAttachmentParameteriv(
            GL_DRAW_FRAMEBUFFER, attachment,
            depth ? GL_FRAMEBUFFER_ATTACHMENT_DEPTH_SIZE : GL_FRAMEBUFFER_ATTACHMENT_ALPHA_SIZE, &bits);
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, static_cast<GLuint>(bound));
    return type != GL_NONE && bits > 0;
}

bool IsSoftwareRasteriser() {
    const auto* renderer = reinterpret_cast<const char*>(glGetString(GL_RENDERER));
    // glGetString gives null on failure, which strstr must not be handed.
    if (!renderer) return false;
    for (const char* name : {"llvmpipe", "softpipe", "SwiftShader"})
        if (std::strstr(renderer, name)) return true;
    return false;
}

bool IsGles() {
#if defined(__EMSCRIPTEN__)
    return true;
#else
    return !epoxy_is_desktop_gl();
#endif
}

const char* ShaderHeader() {
    // #version has to come before any other code. GLES fragment shaders have no default float
    // precision, so without the precision lines they would not compile.
    return IsGles() ? "#version 300 es\nprecision highp float;\nprecision highp int;\n"
                    : "#version 330 core\n";
}

#if defined(__EMSCRIPTEN__)
void BeginSampleCount(GLuint) {}
void EndSampleCount() {}
uint64_t SampleCount(GLuint) {
    return 0;
}
bool CanCountShaded() {
    return false;
}
void BeginShadedCount(GLuint) {}
void EndShadedCount() {}
#else
bool CanCountShaded() {
    return !IsGles() &&
           (epoxy_gl_version() >= 46 || epoxy_has_gl_extension("GL_ARB_pipeline_statistics_query"));
}

void BeginShadedCount(GLuint query) {
    glBeginQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB, query);
}

void EndShadedCount() {
    glEndQuery(GL_FRAGMENT_SHADER_INVOCATIONS_ARB);
}

void BeginSampleCount(GLuint query) {
    glBeginQuery(GL_SAMPLES_PASSED, query);
}

void EndSampleCount() {
    glEndQuery(GL_SAMPLES_PASSED);
}

uint64_t SampleCount(GLuint query) {
    GLuint64 n = 0;
    // GL_QUERY_RESULT blocks until the GPU has finished the query, so reading it right after the
    // drawing stalls.
    glGetQueryObjectui64v(query, GL_QUERY_RESULT, &n);
    return n;
}
#endif

bool CheckErrors(const char* where) {
    bool clean = true;
    // glGetError hands back one pending error per call. The limit of 16 keeps a context that goes
    // on reporting errors from looping forever.
    for (int i = 0; i < 16; ++i) {
        GLenum e = glGetError();
        if (e == GL_NO_ERROR) break;
        clean = false;
        char code[16];
        std::snprintf(code, sizeof code, "0x%04X", e);
        Log::Warning(std::string("GL error ") + code + " in " + where);
    }
    return clean;
}

}  // namespace engine::gl
