#pragma once
// The renderer: draws the scene through the main camera, then the UI overlay.
// Installed into the engine by whoever owns a GL context (the window shell, an
// offscreen test, a benchmark): engine.SetRenderer(std::make_unique<Renderer>()).
//
// One frame (Render, step 9 of Engine::Tick) is a gather, then a list of named
// passes (FramePass, in this order):
//   gather: every visible mesh renderer, sprite, blob shadow and particle system,
//      culled against the view, into one list of draw items with their
//      per-instance data (own CPU work, timed as prepareMs);
//   "clear"; "opaque": items sorted into batches (same mesh, texture and state:
//      one instanced draw call each), batches front to back; "sky": over the
//      pixels nothing covered; "depth copy" (a camera that keeps a depth
//      texture); "shadows": blob shadows; "transparent": back to front (cones,
//      fading roofs, sprites, particles), neighbours with the same state merged
//      into one draw; "scale-up": when the render resolution is below the
//      window's (Screen::SetResolution), the scene target drawn over the window;
//      "overlay": the UI at the window's size, in one pass.
//
// Without a current GL context (or after a lost one) Render draws nothing and
// waits; a window of size 0 x 0 (minimised) is skipped.
#include <chrono>
#include <cstddef>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <memory>

#include "engine/math/Math.h"
#include "engine/time/Engine.h"

namespace engine {

class Image;
class Transform;
struct OverlayList;

enum class FramePass : uint8_t {
    CLEAR,
    OPAQUE,
    SKY,
    DEPTH_COPY,
    SHADOWS,
    TRANSPARENT,
    SCALE_UP,
    OVERLAY,
    COUNT
};
inline constexpr size_t FRAME_PASS_COUNT = static_cast<size_t>(FramePass::COUNT);
const char* FramePassName(FramePass pass);

struct RenderStats {
    int drawCalls = 0;
    int instances = 0;  // meshes, sprites and shadows drawn
    int triangles = 0;
    int particles = 0;
    int culled = 0;        // renderers outside the view
    int hidden = 0;        // draw items wholly behind one of the scene's big faces (not drawn)
    int stateChanges = 0;  // program, texture, blend or cull switches
    double prepareMs = 0;  // the renderer's own CPU work (gather, cull, sort, build)
    double submitMs = 0;   // issuing GL calls, driver included
    double frameMs = 0;    // the whole of Render
    // Fragments each pass wrote (that passed the depth test), while counting is on
    // (Renderer::SetCountFragments); divided by the pixels drawn into, the overdraw.
    uint64_t passFragments[FRAME_PASS_COUNT] = {};
    bool fragmentsCounted = false;
    // Fragments each pass's fragment stage ran for, written or not (those behind
    // what was drawn before, and on a software rasteriser the uncovered pixels of
    // the blocks it shades whole along triangles' edges): what the pass cost.
    // Where the driver can count them (gl::CanCountShaded), while counting is on.
    uint64_t passShaded[FRAME_PASS_COUNT] = {};
    bool shadedCounted = false;
    bool skyCovered = false;  // the sky was left out: the scene's opaque surfaces cover the view
    int skyPixels = 0;        // the part of the target the sky was drawn over
    bool depthKept = false;   // the frame kept the depth of the one before (SetReuseDepth)
    // The overlay's area in window pixels by program (before clipping, overlaps counted
    // twice): plain colour, textured, distance-field text. On a software rasteriser the
    // textured pixels are the dear ones.
    double overlayPixels[3] = {};
};

class Renderer : public RenderSystem {
public:
    Renderer();
    ~Renderer() override;
    Renderer(const Renderer&) = delete;
    Renderer& operator=(const Renderer&) = delete;

    // The renderer made last and still alive.
    static Renderer* Current();

    void Render() override;

    // Smooth motion: asked for the world matrix of every drawn object's transform;
    // returning true draws it there instead of at the transform (the physics
    // module answers with the pose between the last two fixed steps for bodies it
    // interpolates, and for their children). Called on the main thread, in Render.
    using PoseProvider = std::function<bool(const Transform&, Mat4& world)>;
    void SetPoseProvider(PoseProvider provider) { poseProvider_ = std::move(provider); }

    // The UI's overlay for this frame, or none. Asked once per frame.
    using OverlayProvider = std::function<const OverlayList*()>;
    void SetOverlayProvider(OverlayProvider provider) { overlayProvider_ = std::move(provider); }

    // Measurements. Passes whose bit (1 << FramePass) is set are left out of every
    // frame, to time what each costs.
    void SetSkippedPasses(uint32_t mask) { skippedPasses_ = mask; }
    // Counts the fragments each pass writes into stats().passFragments. Each frame
    // then waits for the answers: for measurements only. Desktop GL only (GLES 3.0
    // has no sample counts); elsewhere nothing is counted.
    void SetCountFragments(bool on) { countFragments_ = on; }
    // Whether a frame may keep the depth buffer of the frame before instead of
    // clearing it (on by default on a software rasteriser, where the clear is a
    // whole-screen write; see DepthPlan in RendererImpl.h). Off: every frame clears.
    void SetReuseDepth(bool on);
    bool reusesDepth() const;
    // Whether the window should lose its depth buffer while the scene is drawn at a
    // reduced size (Screen::SetResolution): on by default on a desktop software
    // rasteriser, whose copy of the scene target into the window takes a fast path
    // only where the window has no depth buffer (on llvmpipe at 1080 x 1920 it then
    // saves 2.4-4.2 ms of a 12-17 ms frame). The window follows after each frame
    // (MainLoop::MatchWindowDepth), which makes it again; the frames in between
    // draw correctly either way.
    void SetDepthlessWindowWhenScaled(bool on);
    bool windowNeedsDepth() const override;
    // A frame that only clears the window, as Render does first: the floor every
    // frame of this size stands on.
    void RenderClearOnly();

    // Colour behind everything when no camera is enabled.
    Color noCameraColor = Color::Black();

    const RenderStats& stats() const { return stats_; }

    // The window's whole frame as drawn by the last Render (valid until it is
    // presented), top row first. False with no context or nothing drawn yet.
    bool ReadFrame(Image& out);
    // Hands the frame's commands to the GPU without waiting for them. A swap does
    // this too, except for an offscreen surface (nothing to show), where a
    // software rasteriser would otherwise drop an unflushed frame at the next clear.
    void Flush();
    // Waits until the GPU has finished everything asked of it.
    void Finish();
    // Writes the next drawn frame to `file` as PNG, at the end of that Render.
    void RequestScreenshot(const std::filesystem::path& file);

    // GL objects are gone (context lost): drop them, draw nothing until restored.
    void OnContextLost();
    // A new context is current: build the GL objects again.
    void OnContextRestored();
    bool ready() const { return ready_; }

    struct Impl;  // inside the renderer's own files only

private:
    bool Init();
    std::unique_ptr<Impl> impl_;
    PoseProvider poseProvider_;
    OverlayProvider overlayProvider_;
    RenderStats stats_;
    uint32_t skippedPasses_ = 0;
    bool countFragments_ = false;
    bool ready_ = false;
    int windowListener_ = 0;
};

}  // namespace engine
