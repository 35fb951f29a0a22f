#pragma once
// An offscreen framebuffer: colour texture plus depth-stencil, or depth only as a
// texture (the camera's depth texture, copied from the scene target). Internal
// to the renderer.
#include "engine/render/gl/Gl.h"

namespace engine {

class RenderTarget {
public:
    enum class Kind { COLOR_DEPTH, DEPTH_TEXTURE };

    // (Re)creates the buffers when the size or kind changed; false if incomplete.
    bool Ensure(int w, int h, Kind kind);
    void Release();
    void Forget();

    GLuint framebuffer() const { return fbo_; }
    GLuint colorTexture() const { return color_; }
    GLuint depthTexture() const { return depthTex_; }
    int width() const { return w_; }
    int height() const { return h_; }

private:
    GLuint fbo_ = 0, color_ = 0, depthRb_ = 0, depthTex_ = 0;
    int w_ = 0, h_ = 0;
    Kind kind_ = Kind::COLOR_DEPTH;
};

}  // namespace engine
