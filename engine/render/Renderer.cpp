/*
 * Draws a frame with OpenGL: Render gathers the camera's items on the CPU, then submits them pass
 * by pass, from the clear to the overlay. The scene goes straight to the window, or to an
 * offscreen target that ScaleUp then copies over. PlanDepth decides before the clear whether last
 * frame's depth can stay, and Render records at the end whether this frame's can. GlCache drops
 * repeated state changes, so it is invalidated before each frame's GL work. A context loss forgets
 * the GL names and clears ready_, after which Init must succeed before drawing resumes.
 */
#include "engine/render/Renderer.h"

#include <algorithm>
#include <bit>

#include "engine/core/Log.h"
#include "engine/platform/Screen.h"
#include "engine/platform/WindowEvents.h"
#include "engine/render/Camera.h"
#include "engine/render/GpuGarbage.h"
#include "engine/render/Image.h"
#include "engine/render/Primitives.h"
#include "engine/render/RenderSettings.h"
#include "engine/render/RendererImpl.h"

namespace engine {

namespace {
// The renderer constructed last. Destroying that one sets it to null; destroying an earlier one
// leaves it alone.
Renderer* current = nullptr;
using Clock = std::chrono::steady_clock;
double Ms(Clock::time_point a, Clock::time_point b) {
    return std::chrono::duration<double, std::milli>(b - a).count();
}
}  // namespace

const char* FramePassName(FramePass pass) {
    switch (pass) {
        case FramePass::CLEAR:
            return "clear";
        case FramePass::OPAQUE:
            return "opaque";
        case FramePass::SKY:
            return "sky";
        case FramePass::DEPTH_COPY:
            return "depth copy";
        case FramePass::SHADOWS:
            return "shadows";
        case FramePass::TRANSPARENT:
            return "transparent";
        case FramePass::SCALE_UP:
            return "scale-up";
        case FramePass::OVERLAY:
            return "overlay";
        case FramePass::COUNT:
            break;
    }
    // Reached for COUNT and for values outside the enum.
    return "?";
}

Renderer* Renderer::Current() {
    return current;
}

Renderer::Renderer() : impl_(std::make_unique<Impl>()) {
    current = this;
    windowListener_ = WindowEvents::Subscribe([this](const WindowEvent& e) {
        if (e.type == WindowEventType::CONTEXT_LOST) OnContextLost();
        if (e.type == WindowEventType::CONTEXT_RESTORED) OnContextRestored();
    });
    // A flat disc for blob shadows, its own mesh so no template can change it.
    static Mesh* shadowQuad = Primitives::Plane(1.f, 1).release();
    // Released from its owner and held in a static, so every renderer shares this mesh and it
    // outlives them all.
    impl_->shadowQuad = shadowQuad;
    // The result is ignored on purpose: without a current context ready_ stays false and Render
    // tries again.
    Init();
}

Renderer::~Renderer() {
    WindowEvents::Unsubscribe(windowListener_);
    // Deleting GL objects needs their context; without a current one the names are simply dropped
    // with impl_.
    if (ready_ && gl::ContextCurrent()) {
        for (auto& p : impl_->programs) p.Release();
        impl_->res.Release();
        impl_->sceneTarget.Release();
        impl_->depthCopy.Release();
        impl_->overlay.Release();
        impl_->ReleaseQueries();
    }
    if (current == this) current = nullptr;
}

// Does nothing when already set up, and returns false without a current context. It runs again
// after a context loss, so whatever it creates must have been forgotten by then.
bool Renderer::Init() {
    if (ready_) return true;
    if (!gl::ContextCurrent()) return false;
    impl_->ForgetPrograms();  // each is built when first drawn with
    impl_->res.Create();
    impl_->overlay.Create();
    // The two defaults below depend on this, and each applies only while its setter has not been
    // called. A caller's choice therefore survives a new context.
    impl_->softwareRasteriser = gl::IsSoftwareRasteriser();
    // Reversed depth ranges are GL's own; WebGL refuses them, and a GPU clears for free.
    if (!impl_->reuseDepthSet) impl_->reuseDepth = impl_->softwareRasteriser && !gl::IsGles();
    if (!impl_->depthlessWhenScaledSet)
        impl_->depthlessWhenScaled = impl_->softwareRasteriser && !gl::IsGles();
    impl_->windowDepth = gl::WindowHas(gl::WindowBuffer::DEPTH);
    impl_->windowAlpha = gl::WindowHas(gl::WindowBuffer::ALPHA);
    impl_->depthHistory = {};
    impl_->gl.Invalidate();
    ready_ = true;
    gl::CheckErrors("renderer set-up");
    return true;
}

void Renderer::OnContextLost() {
    // Makes a second call harmless, which OnContextRestored relies on.
    if (!ready_) return;
    gpu::BumpGeneration();  // also done on CONTEXT_LOST; bumping twice is harmless
    impl_->ForgetPrograms();
    impl_->res.Forget();
    impl_->sceneTarget.Forget();
    impl_->depthCopy.Forget();
    impl_->overlay.Forget();
    impl_->ForgetQueries();
    impl_->nearestTexture = 0;
    impl_->depthHistory = {};
    impl_->gl.Invalidate();
    impl_->drewFrame = false;
    ready_ = false;
    Log::Info("renderer: GL context lost; drawing resumes with a new one");
}

void Renderer::OnContextRestored() {
    // Covers a restore that arrives with no loss reported before it; after a reported loss this
    // returns at once.
    OnContextLost();
    Init();
}

void Renderer::SetReuseDepth(bool on) {
    impl_->reuseDepth = on;
    impl_->reuseDepthSet = true;
    // Depth written under the old setting must not be carried into a frame planned under the new
    // one.
    impl_->depthHistory = {};
}

bool Renderer::reusesDepth() const {
    return impl_->reuseDepth;
}

void Renderer::SetDepthlessWindowWhenScaled(bool on) {
    impl_->depthlessWhenScaled = on;
    impl_->depthlessWhenScaledSet = true;
}

// False only when the option is on and the scene size differs from the window's, because the scene
// then draws into sceneTarget with its own depth. For example, a 1440x810 scene in a 1920x1080
// window needs none, while 1920x1080 in the same window does.
bool Renderer::windowNeedsDepth() const {
    if (!impl_->depthlessWhenScaled) return true;
    return Screen::width() == Screen::drawableWidth() && Screen::height() == Screen::drawableHeight();
}

void Renderer::Flush() {
    if (ready_ && gl::ContextCurrent()) glFlush();
}

void Renderer::Finish() {
    if (ready_ && gl::ContextCurrent()) glFinish();
}

void Renderer::RequestScreenshot(const std::filesystem::path& file) {
    // Only notes the path; the next Render that gets as far as drawing saves the file. A second
    // request before then replaces the first.
    impl_->pendingScreenshot = file;
}

// Reads the window's framebuffer, not the offscreen target, so the image has the drawable size and
// includes the overlay. Returns false, leaving out untouched, until a frame has been drawn.
bool Renderer::ReadFrame(Image& out) {
    if (!ready_ || !impl_->drewFrame || !gl::ContextCurrent()) return false;
    int w = Screen::drawableWidth(), h = Screen::drawableHeight();
    if (w <= 0 || h <= 0) return false;
    out.Resize(w, h);
    glBindFramebuffer(GL_READ_FRAMEBUFFER, 0);
    glPixelStorei(GL_PACK_ALIGNMENT, 1);
    glReadPixels(0, 0, w, h, GL_RGBA, GL_UNSIGNED_BYTE, out.data());
    // GL's rows run bottom up; an Image's top down. The window has no alpha to keep.
    const size_t row = static_cast<size_t>(w) * 4;
    std::vector<uint8_t> tmp(row);
    // Swaps rows from the outside in. With h = 5 it swaps 0 with 4 and 1 with 3, and row 2 stays
    // where it is.
    for (int y = 0; y < h / 2; ++y) {
        uint8_t* a = out.Pixel(0, y);
        uint8_t* b = out.Pixel(0, h - 1 - y);
        std::copy_n(a, row, tmp.data());
        std::copy_n(b, row, a);
        std::copy_n(tmp.data(), row, b);
    }
    // Alpha is the fourth byte of each pixel, hence the start at 3 and the step of 4.
    for (size_t i = 3; i < row * static_cast<size_t>(h); i += 4) out.data()[i] = 255;
    out.Touch();
    return gl::CheckErrors("reading the frame");
}

void Renderer::Render() {
    Clock::time_point t0 = Clock::now();
    // Copied to stats_ only at the end, so a call that returns early leaves the previous frame's
    // figures in place.
    RenderStats stats;
    if (!ready_ && !Init()) return;
    Impl& d = *impl_;
    int dw = Screen::drawableWidth(), dh = Screen::drawableHeight();
    if (dw <= 0 || dh <= 0) return;  // minimised: nothing to draw into
    int rw = std::max(Screen::width(), 1), rh = std::max(Screen::height(), 1);
    ++d.frame;

    // 1. Gather (CPU only).
    Camera* cam = Camera::main();
    bool depthTexture = cam && (cam->depthTextureMode & DepthTextureMode::DEPTH);
    d.opaque.clear();
    d.shadows.clear();
    d.transparent.clear();
    d.raw.clear();
    d.particleVerts.clear();
    d.gatherOrder = 0;
    d.depthTextureReady = false;
    d.frameUniformsSet = false;
    Material* sky = cam && cam->clearFlags == CameraClearFlags::SKYBOX ? RenderSettings::skybox() : nullptr;
    // From here on a null sky means none is drawn, and Clear falls back to the background colour
    // for a camera set to SKYBOX.
    if (sky && sky->shader != MaterialShader::SKY) sky = nullptr;
    if (cam) {
        d.SetupView(*cam, rw, rh);
        d.Gather(poseProvider_, stats);
        d.FindOccluders();
        d.DropHidden(stats);
        d.GatherParticles(stats);
        if (sky) d.AddSun(*sky);
        // Has to come last: batches point at elements of the item lists and copy their instances
        // from raw, so adding or moving items afterwards would leave them stale.
        d.BuildBatches();
    }
    const OverlayList* overlay = overlayProvider_ ? overlayProvider_() : nullptr;
    Clock::time_point t1 = Clock::now();

    // 2. Submit, pass by pass.
    gpu::DrainReleases();
    d.res.Sweep(d.frame);
    // Other code may have changed the context since the last frame, so the cache must not trust
    // what it remembers.
    d.gl.Invalidate();
    // A window without depth (see windowNeedsDepth) takes the scene from the target
    // at any scale, a full-size one too, until the window has depth again.
    bool offscreen = rw != dw || rh != dh || depthTexture || !d.windowDepth;
    // If the target can't be made, the scene is drawn straight into the window at the window's
    // size.
    if (offscreen && !d.sceneTarget.Ensure(rw, rh, RenderTarget::Kind::COLOR_DEPTH)) offscreen = false;
    const GLuint target = offscreen ? d.sceneTarget.framebuffer() : 0;
    const int tw = offscreen ? rw : dw, th = offscreen ? rh : dh;
    glBindFramebuffer(GL_FRAMEBUFFER, target);
    glViewport(0, 0, tw, th);
    // Needs the final framebuffer and size, which it compares with last frame's. It must also
    // precede the clear and SetFrameUniforms, since both use the plan.
    d.PlanDepth(sky != nullptr, target, tw, th);
    stats.depthKept = d.depthPlan.alternate && !d.depthPlan.clear;
    // A scissor left on by other code would cut off the clear and the blits.
    glDisable(GL_SCISSOR_TEST);
    glFrontFace(GL_CW);  // left-handed world: clockwise triangles face the viewer
    glCullFace(GL_BACK);
    bool counting = countFragments_ && !gl::IsGles();
    // Queries are generated on the first counted frame; a zero first name means they don't exist
    // yet.
    if (counting && !d.fragmentQueries[0])
        glGenQueries(static_cast<GLsizei>(FRAME_PASS_COUNT), d.fragmentQueries);
    const bool shading = counting && gl::CanCountShaded();
    if (shading && !d.shadedQueries[0]) glGenQueries(static_cast<GLsizei>(FRAME_PASS_COUNT), d.shadedQueries);
    uint32_t ran = 0;
    // Runs one pass unless its bit is set in skippedPasses_. The bit in ran marks which queries
    // hold a result from this frame, so only those are read back below.
    auto pass = [&](FramePass p, auto&& draw) {
        uint32_t bit = 1u << static_cast<unsigned>(p);
        if (skippedPasses_ & bit) return;
        ran |= bit;
        if (counting) gl::BeginSampleCount(d.fragmentQueries[static_cast<size_t>(p)]);
        if (shading) gl::BeginShadedCount(d.shadedQueries[static_cast<size_t>(p)]);
        draw();
        if (shading) gl::EndShadedCount();
        if (counting) gl::EndSampleCount();
    };

    pass(FramePass::CLEAR, [&] { d.Clear(cam, sky, noCameraColor, d.depthPlan.clear); });
    bool skyFilled = false;  // what the scene left has the far plane's depth
    if (cam) {
        // Uploaded once before the passes: each batch's firstInstance is an offset into ordered,
        // shared by the opaque, shadow and transparent batches.
        d.res.UploadInstances(d.ordered);
        d.res.UploadParticles(d.particleVerts);
        d.SetFrameUniforms();
        pass(FramePass::OPAQUE, [&] { d.DrawMeshBatches(d.opaqueBatches, Pass::OPAQUE, stats); });
        // Not where the scene covers the view: every fragment there would fail the
        // depth test, and a software rasteriser pays for each of them.
        uint64_t skyCells = sky ? d.SkyCells() : 0;
        stats.skyCovered = sky && skyCells == 0;
        skyFilled = stats.skyCovered;
        if (skyCells) {
            pass(FramePass::SKY, [&] { skyFilled = d.DrawSky(*sky, skyCells, stats); });
            // An estimate from whole cells: the target's pixels times the share of cells drawn.
            // With half the cells set, 1280x720 gives 460800. The 64-bit product leaves room
            // before the division.
            stats.skyPixels = static_cast<int>(static_cast<int64_t>(tw) * th * std::popcount(skyCells) /
                                               (SKY_CELL_COLUMNS * SKY_CELL_ROWS));
        }
        // Must run before the transparent pass, which fades soft particles only once
        // depthTextureReady is set.
        if (depthTexture) pass(FramePass::DEPTH_COPY, [&] { d.CopyDepth(rw, rh); });
        pass(FramePass::SHADOWS, [&] { d.DrawMeshBatches(d.shadowBatches, Pass::SHADOW, stats); });
        pass(FramePass::TRANSPARENT, [&] { d.DrawTransparent(stats); });
    }
    // Every pixel's depth was written this frame, in its turn: the next may keep it.
    const uint32_t scenePasses = (1u << static_cast<unsigned>(FramePass::OPAQUE)) |
                                 (1u << static_cast<unsigned>(FramePass::SKY)) |
                                 (1u << static_cast<unsigned>(FramePass::CLEAR));
    // DrawSky writes depth only when the plan alternates, and a skipped clear, opaque or sky pass
    // may leave depth from an older frame. Either case makes the next frame clear.
    d.depthHistory.complete = skyFilled && d.depthPlan.alternate && !(skippedPasses_ & scenePasses);
    if (offscreen) {
        pass(FramePass::SCALE_UP, [&] { d.ScaleUp(rw, rh, dw, dh, stats); });
        // Repeated here because the scale-up pass may be skipped, and the overlay must still land
        // in the window.
        glBindFramebuffer(GL_FRAMEBUFFER, 0);
        glViewport(0, 0, dw, dh);
    }
    if (overlay) {
        pass(FramePass::OVERLAY, [&] {
            const gl::Program* programs[3] = {&d.program(gl::ProgramKind::OVERLAY),
                                              &d.program(gl::ProgramKind::OVERLAY_TEXTURED),
                                              &d.program(gl::ProgramKind::OVERLAY_DISTANCE)};
            d.overlay.Draw(*overlay, programs, d.res, d.gl, rw, rh, dw, dh, stats);
        });
    }
    if (counting) {
        for (size_t p = 0; p < FRAME_PASS_COUNT; ++p) {
            if (!(ran & (1u << p))) continue;
            stats.passFragments[p] = gl::SampleCount(d.fragmentQueries[p]);
            if (shading) stats.passShaded[p] = gl::SampleCount(d.shadedQueries[p]);
        }
        stats.fragmentsCounted = true;
        stats.shadedCounted = shading;
    }
    // Set before the screenshot below, since ReadFrame refuses to read until a frame has been
    // drawn.
    d.drewFrame = true;
    Clock::time_point t2 = Clock::now();

    if (!d.pendingScreenshot.empty()) {
        Image shot;
        std::filesystem::path file = std::move(d.pendingScreenshot);
        // Cleared before the attempt, so a screenshot that fails is not tried again every frame.
        d.pendingScreenshot.clear();
        if (ReadFrame(shot) && shot.SavePNG(file))
            Log::Info("screenshot " + std::to_string(shot.width()) + "x" + std::to_string(shot.height()) +
                      " written to " + file.string());
    }
    stats.stateChanges = d.gl.changes;
    stats.prepareMs = Ms(t0, t1);
    stats.submitMs = Ms(t1, t2);
    // Includes the time for a screenshot, which submitMs leaves out.
    stats.frameMs = Ms(t0, Clock::now());
    stats_ = stats;
}

// Chooses whether this frame can draw over last frame's depth instead of clearing it. That takes a
// sky, the same framebuffer and size, and a last frame that wrote every pixel's depth. The parity
// then flips, and with it the depth range and comparison: after parity 0 comes 1 - 0 = 1 with
// GL_GEQUAL, then 0 again with GL_LEQUAL.
void Renderer::Impl::PlanDepth(bool skyDrawn, GLuint framebuffer, int w, int h) {
    DepthPlan p;
    p.alternate = reuseDepth && skyDrawn;
    const DepthHistory& last = depthHistory;
    if (p.alternate && last.complete && last.framebuffer == framebuffer && last.width == w &&
        last.height == h) {
        p.clear = false;
        p.parity = 1 - last.parity;
    }
    depthPlan = p;
    // Recorded as incomplete for now; Render sets the flag once the passes have run.
    depthHistory = {false, framebuffer, w, h, p.parity};
    // Set every frame, not only on a change: the context may have had another
    // renderer before this one (the state is the context's, not ours).
    gl::DepthRange(p.nearDepth(), p.farDepth());
    // Only stored here. GlCache::Depth sends it when it next enables the test, so this must follow
    // Invalidate and precede the first Depth call.
    gl.depthFunc = p.parity ? GL_GEQUAL : GL_LEQUAL;
}

void Renderer::Impl::Clear(const Camera* cam, const Material* sky, Color noCamera, bool depth) {
    gl.Depth(true, true);  // clearing honours the depth mask
    Color bg = cam ? cam->backgroundColor : noCamera;
    // False when the plan keeps last frame's depth, which a clear would destroy.
    GLbitfield clear = depth ? GL_DEPTH_BUFFER_BIT | GL_STENCIL_BUFFER_BIT : 0;
    // The sky covers whatever the scene leaves, so the colour clear (a whole-screen
    // write, as dear as a draw on a software rasteriser) is only needed without it.
    if (!cam || cam->clearFlags == CameraClearFlags::SOLID_COLOR ||
        (cam->clearFlags == CameraClearFlags::SKYBOX && !sky))
        clear |= GL_COLOR_BUFFER_BIT;
    // Drops the depth clear as well, whatever the plan asked for.
    if (cam && cam->clearFlags == CameraClearFlags::NOTHING) clear = 0;
    glClearColor(bg.r, bg.g, bg.b, 1.f);
    if (clear) glClear(clear);
    // A software rasteriser clears a frame that holds only the clear in one sweep,
    // but tile by tile, row by row, once drawing follows in the same batch of work:
    // handing the clear over on its own is about a tenth of the frame there. (Not
    // on GPUs: a tiled one would write the cleared screen out and read it back.)
    if (clear && softwareRasteriser) glFlush();
}

void Renderer::Impl::CopyDepth(int rw, int rh) {
    // On failure depthTextureReady stays false, and DrawTransparent draws its particles with no
    // softness.
    if (!depthCopy.Ensure(rw, rh, RenderTarget::Kind::DEPTH_TEXTURE)) return;
    glBindFramebuffer(GL_READ_FRAMEBUFFER, sceneTarget.framebuffer());
    glBindFramebuffer(GL_DRAW_FRAMEBUFFER, depthCopy.framebuffer());
    glBlitFramebuffer(0, 0, rw, rh, 0, 0, rw, rh, GL_DEPTH_BUFFER_BIT, GL_NEAREST);
    // The later passes go on drawing into the scene target, so it is bound again for both reading
    // and drawing.
    glBindFramebuffer(GL_FRAMEBUFFER, sceneTarget.framebuffer());
    depthTextureReady = true;
}

void Renderer::RenderClearOnly() {
    if (!ready_ && !Init()) return;
    int dw = Screen::drawableWidth(), dh = Screen::drawableHeight();
    if (dw <= 0 || dh <= 0) return;
    impl_->gl.Invalidate();
    glBindFramebuffer(GL_FRAMEBUFFER, 0);
    glViewport(0, 0, dw, dh);
    glDisable(GL_SCISSOR_TEST);
    // This clear happens outside any depth plan, so the next Render must not build on the earlier
    // history.
    impl_->depthHistory = {};
    impl_->Clear(nullptr, nullptr, noCameraColor, true);
    impl_->drewFrame = true;
}

// ---- GL state cache ----

void GlCache::UseProgram(GLuint p) {
    // As in the setters below, a repeated value costs no GL call. Code that changes the same state
    // directly must update the field or call Invalidate, or a needed change would be dropped.
    if (p == program) return;
    glUseProgram(p);
    program = p;
    ++changes;
}

void GlCache::BindVao(GLuint v) {
    if (v == vao) return;
    glBindVertexArray(v);
    vao = v;
}

void GlCache::BindTexture(GLuint t, GLuint s) {
    if (t != texture) {
        glActiveTexture(GL_TEXTURE0);
        glBindTexture(GL_TEXTURE_2D, t);
        texture = t;
        ++changes;
    }
    // Tracked apart from the texture, so one texture can be drawn with different samplers. Sampler
    // 0 lets the texture's own parameters apply, as ScaleUp needs.
    if (s != sampler) {
        glBindSampler(0, s);
        sampler = s;
    }
}

void GlCache::Blend(BlendMode mode) {
    int m = static_cast<int>(mode);
    if (m == blend) return;
    blend = m;
    ++changes;
    switch (mode) {
        case BlendMode::OPAQUE:
            glDisable(GL_BLEND);
            return;
        case BlendMode::ALPHA:
        case BlendMode::FADE:
            // Over a destination alpha of 1, a source alpha of 0.25 gives 0.25 + 1 * 0.75 = 1.
            glEnable(GL_BLEND);
            // Straight alpha; the destination keeps its alpha (screenshots stay opaque).
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE_MINUS_SRC_ALPHA, GL_ONE, GL_ONE_MINUS_SRC_ALPHA);
            return;
        case BlendMode::ADDITIVE:
            glEnable(GL_BLEND);
            // Adds the source colour scaled by its alpha: 0.5 at alpha 0.5 over 0.25 gives 0.5.
            // The ZERO, ONE pair leaves the destination's alpha alone.
            glBlendFuncSeparate(GL_SRC_ALPHA, GL_ONE, GL_ZERO, GL_ONE);
            return;
    }
}

void GlCache::Cull(bool on) {
    int c = on ? 1 : 0;
    if (c == cull) return;
    cull = c;
    ++changes;
    if (on)
        glEnable(GL_CULL_FACE);
    else
        glDisable(GL_CULL_FACE);
}

void GlCache::Depth(bool test, bool write) {
    int t = test ? 1 : 0, w = write ? 1 : 0;
    if (t != depthTest) {
        if (test) {
            glEnable(GL_DEPTH_TEST);
            // Sent only when the cached test state changes, so a new depthFunc has no effect while
            // the test is already on.
            glDepthFunc(depthFunc);
        } else {
            glDisable(GL_DEPTH_TEST);
        }
        depthTest = t;
    }
    // Handled even with the test off, because glClear obeys the depth mask too.
    if (w != depthWrite) {
        glDepthMask(write ? GL_TRUE : GL_FALSE);
        depthWrite = w;
    }
}

}  // namespace engine
