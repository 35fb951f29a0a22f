/*
 * Builds and frees an offscreen framebuffer whose attachments depend on the requested kind. Ensure
 * is meant to be called every time the target is needed: it returns at once while size and kind
 * match, and otherwise releases everything and builds anew. Release and Forget both end with all
 * names at zero, which makes the next Ensure rebuild.
 */
#include "engine/render/RenderTarget.h"

#include <string>

#include "engine/core/Log.h"

namespace engine {

bool RenderTarget::Ensure(int w, int h, Kind kind) {
    // The fbo_ test comes first because Forget leaves kind_ as it was; a zero name alone forces a
    // rebuild.
    if (fbo_ && w == w_ && h == h_ && kind == kind_) return true;
    Release();
    w_ = w, h_ = h, kind_ = kind;
    glGenFramebuffers(1, &fbo_);
    glBindFramebuffer(GL_FRAMEBUFFER, fbo_);
    if (kind == Kind::COLOR_DEPTH) {
        glGenTextures(1, &color_);
        glBindTexture(GL_TEXTURE_2D, color_);
        // Desktop GL: stored as the driver likes it given BGRA bytes, which a
        // software rasteriser's copy into the window needs for its fast path.
#if defined(__EMSCRIPTEN__)
        glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
#else
        if (gl::IsGles())
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA8, w, h, 0, GL_RGBA, GL_UNSIGNED_BYTE, nullptr);
        else
            glTexImage2D(GL_TEXTURE_2D, 0, GL_RGBA, w, h, 0, GL_BGRA, GL_UNSIGNED_BYTE, nullptr);
#endif
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_COLOR_ATTACHMENT0, GL_TEXTURE_2D, color_, 0);
        glGenRenderbuffers(1, &depthRb_);
        glBindRenderbuffer(GL_RENDERBUFFER, depthRb_);
        glRenderbufferStorage(GL_RENDERBUFFER, GL_DEPTH24_STENCIL8, w, h);
        glFramebufferRenderbuffer(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_RENDERBUFFER, depthRb_);
    } else {
        // Same format as the scene target's depth, as a depth blit requires.
        glGenTextures(1, &depthTex_);
        glBindTexture(GL_TEXTURE_2D, depthTex_);
        glTexImage2D(GL_TEXTURE_2D, 0, GL_DEPTH24_STENCIL8, w, h, 0, GL_DEPTH_STENCIL, GL_UNSIGNED_INT_24_8,
                     nullptr);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MIN_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_MAG_FILTER, GL_LINEAR);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_S, GL_CLAMP_TO_EDGE);
        glTexParameteri(GL_TEXTURE_2D, GL_TEXTURE_WRAP_T, GL_CLAMP_TO_EDGE);
        glFramebufferTexture2D(GL_FRAMEBUFFER, GL_DEPTH_STENCIL_ATTACHMENT, GL_TEXTURE_2D, depthTex_, 0);
        // This kind has no colour attachment, so drawing and reading colour are switched off;
        // older desktop GL can otherwise report the framebuffer incomplete.
        GLenum none = GL_NONE;
        glDrawBuffers(1, &none);
        glReadBuffer(GL_NONE);
    }
    GLenum status = glCheckFramebufferStatus(GL_FRAMEBUFFER);
    // A rebuild ends with the window's framebuffer bound, so callers bind the target themselves
    // afterwards.
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    if (status != GL_FRAMEBUFFER_COMPLETE) {
        Log::Error("offscreen target " + std::to_string(w) + "x" + std::to_string(h) +
                   " incomplete (status " + std::to_string(status) + ")");
        // Zeroes the size and names again, so the next Ensure retries instead of reporting
        // success.
        Release();
        return false;
    }
    return true;
}

void RenderTarget::Release() {
    if (fbo_) glDeleteFramebuffers(1, &fbo_);
    if (color_) glDeleteTextures(1, &color_);
    if (depthTex_) glDeleteTextures(1, &depthTex_);
    if (depthRb_) glDeleteRenderbuffers(1, &depthRb_);
    Forget();
}

// Makes no GL calls: after a context loss the names no longer exist, and deleting them could hit
// objects of the new context.
void RenderTarget::Forget() {
    fbo_ = color_ = depthRb_ = depthTex_ = 0;
    w_ = h_ = 0;
}

}  // namespace engine
