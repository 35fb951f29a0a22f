#pragma once
// Inside the renderer: the frame's draw items and the GL objects. Shared by
// Renderer.cpp (the frame), RenderGather.cpp (scene to items), ParticleQuads.cpp,
// RenderPasses.cpp (items to draw calls) and OverlayPass.cpp.
#include <algorithm>
#include <cmath>
#include <filesystem>
#include <memory>
#include <vector>

#include "engine/render/GpuResources.h"
#include "engine/render/Material.h"
#include "engine/render/OverlayPass.h"
#include "engine/render/RenderTarget.h"
#include "engine/render/Renderer.h"
#include "engine/render/gl/Program.h"

namespace engine {

class Camera;
class Mesh;

enum class Pass : uint8_t { OPAQUE, SHADOW, TRANSPARENT };

struct DrawItem {
    const Mesh* mesh = nullptr;      // none: a particle run
    const Mesh* occluder = nullptr;  // the shape it hides things as (MeshFilter::occluder, else mesh)
    uint32_t firstIndex = 0, indexCount = 0;
    const Image* image = nullptr;  // texture; none: `builtinTexture` or white
    GLuint builtinTexture = 0;
    BlendMode blend = BlendMode::OPAQUE;
    bool doubleSided = false;
    bool repeat = false;   // tiled texture
    bool nearest = false;  // TextureFilter::NEAREST
    int sortingOrder = 0;
    float depth = 0;     // distance along the camera's forward
    bool wide = false;   // wide on screen (the ground): drawn on its own, after the rest
    uint32_t index = 0;  // instance (meshes) or first quad (particles)
    uint32_t count = 0;  // quads (particles)
    float softness = 0;  // soft particles
    uint32_t order = 0;  // gather order, for stable sorting

    bool SameState(const DrawItem& o) const {
        return mesh == o.mesh && firstIndex == o.firstIndex && indexCount == o.indexCount &&
               image == o.image && builtinTexture == o.builtinTexture && blend == o.blend &&
               doubleSided == o.doubleSided && repeat == o.repeat && nearest == o.nearest &&
               softness == o.softness;
    }
};

// A flat face in a primitive's own space: coordinate `axis` equals `offset`, its
// front towards `facing` (+1 or -1); inside a square of half-size `half` or a disc
// of radius `half` (a polygon's inscribed circle) round the axis.
struct OccluderFace {
    int axis;
    float offset;
    float facing;
    float half;
    bool disc;
};

// One of the frame's biggest opaque primitives, whose faces may hide things.
struct Occluder {
    const OccluderFace* faces = nullptr;
    int count = 0;
    const std::vector<Vec4>* solid = nullptr;  // the primitive's face planes (n, d: n.p <= d inside)
    Mat4 toLocal{1};
    float size = 0;      // the largest scale of its matrix, to try the biggest first
    uint32_t index = 0;  // its instance
};
inline constexpr int MAX_OCCLUDERS = 4;

// The largest scale along a matrix's axes (a bounding sphere's radius grows by it).
inline float MaxScale(const Mat4& m) {
    return std::sqrt(std::max({glm::dot(Vec3(m[0]), Vec3(m[0])), glm::dot(Vec3(m[1]), Vec3(m[1])),
                               glm::dot(Vec3(m[2]), Vec3(m[2]))}));
}

// A run of items drawn with one call: instances [firstInstance, +instances).
struct Batch {
    const DrawItem* item = nullptr;
    uint32_t firstInstance = 0;
    uint32_t instances = 0;
    uint32_t quads = 0;  // particles: quads from item->index
    float depth = 0;
};

struct ViewState {
    Mat4 view{1}, proj{1}, viewProj{1}, invViewProj{1};
    Vec3 position{0}, forward{0, 0, 1}, right{1, 0, 0}, up{0, 1, 0};
    Quat rotation{1, 0, 0, 0};
    Vec4 planes[6];
    float nearPlane = 0.3f, farPlane = 1000.f;
    int width = 0, height = 0;

    bool SphereVisible(const Vec3& c, float r) const {
        for (const Vec4& p : planes)
            if (p.x * c.x + p.y * c.y + p.z * c.z + p.w < -r) return false;
        return true;
    }
    // Pixels of the target that one world unit spans `depth` ahead of the camera
    // (perspective or orthographic; nothing is nearer than the near plane).
    float PixelsPerUnit(float depth) const {
        float d = std::max(depth, nearPlane);
        float w = std::abs(proj[2][3]) * d + proj[3][3];
        return 0.5f * static_cast<float>(height) * std::abs(proj[1][1]) / std::max(w, 1e-6f);
    }
};

struct LightState {
    Vec3 direction{0, -1, 0};
    Vec3 color{0, 0, 0};
    Vec3 ambient{0.38f, 0.40f, 0.45f};
};

// Skips GL calls that would not change anything, and counts the ones that do.
struct GlCache {
    GLuint program = ~0u, vao = ~0u, texture = ~0u, sampler = ~0u;
    int blend = -1, cull = -1, depthTest = -1, depthWrite = -1;
    GLenum depthFunc = GL_LEQUAL;  // what "nearer or level" is this frame (see DepthPlan)
    int changes = 0;
    void Invalidate() { *this = GlCache{}; }
    void UseProgram(GLuint p);
    void BindVao(GLuint v);
    void BindTexture(GLuint t, GLuint sampler);
    void Blend(BlendMode mode);
    void Cull(bool on);
    void Depth(bool test, bool write);
};

// How a frame uses the depth buffer. Clearing it is a write over the whole target,
// about a millisecond at 1080 x 1920 on a software rasteriser, so frames that
// write every pixel's depth (the scene, then the sky over whatever is left) take
// turns over two halves of the depth range instead: even frames map the view to
// [0, 0.5] and keep what is nearer or level, odd frames to [1, 0.5] and keep what
// is further up. Whatever the frame before left is then behind everything of this
// frame, so it needs no clear. A frame after one that did not write every pixel
// (or on another target, or of another size) clears and starts again on even.
struct DepthPlan {
    bool alternate = false;  // this frame takes its turn: no clear, the sky writes depth
    bool clear = true;
    int parity = 0;  // 0: [0, 0.5], nearer or level; 1 (only in turns): [1, 0.5], further or level
    float nearDepth() const { return parity ? 1.f : 0.f; }
    float farDepth() const { return alternate ? 0.5f : 1.f; }
};

struct DepthHistory {
    bool complete = false;  // the last frame wrote every pixel's depth in its turn
    GLuint framebuffer = 0;
    int width = 0, height = 0, parity = 0;
};

struct Renderer::Impl {
    GpuResources res;
    RenderTarget sceneTarget, depthCopy;
    gl::Program programs[static_cast<size_t>(gl::ProgramKind::COUNT)];
    OverlayPass overlay;
    GlCache gl;
    Mesh* shadowQuad = nullptr;

    // This frame.
    ViewState view;
    LightState light;
    std::vector<DrawItem> opaque, shadows, transparent;
    std::vector<InstanceData> raw;      // in gather order (DrawItem::index)
    std::vector<InstanceData> ordered;  // in draw order, uploaded
    std::vector<ParticleVertex> particleVerts;
    std::vector<Batch> opaqueBatches, shadowBatches, transparentBatches;
    std::vector<std::pair<float, uint32_t>> particleOrder;
    uint32_t gatherOrder = 0;
    bool depthTextureReady = false;

    // Transparent runs of small untextured unlit meshes in one colour (vision
    // cones, each its own runtime mesh) drawn as one mesh in world space: one
    // draw call instead of one each. The meshes are kept from frame to frame.
    std::vector<std::unique_ptr<Mesh>> mergedMeshes;
    std::vector<Vec3> mergeVertices;
    std::vector<uint32_t> mergeIndices;
    void MergeSmallMeshes(std::vector<DrawItem>& items);

    // Sample-count queries and shaded-fragment queries, one of each per pass
    // (Renderer::SetCountFragments).
    GLuint fragmentQueries[FRAME_PASS_COUNT] = {};
    GLuint shadedQueries[FRAME_PASS_COUNT] = {};
    void ReleaseQueries() {
        if (fragmentQueries[0]) glDeleteQueries(static_cast<GLsizei>(FRAME_PASS_COUNT), fragmentQueries);
        if (shadedQueries[0]) glDeleteQueries(static_cast<GLsizei>(FRAME_PASS_COUNT), shadedQueries);
        ForgetQueries();
    }
    void ForgetQueries() {
        for (GLuint& q : fragmentQueries) q = 0;
        for (GLuint& q : shadedQueries) q = 0;
    }

    uint64_t frame = 0;
    bool drewFrame = false;
    bool softwareRasteriser = false;  // the driver draws on the CPU (see gl::IsSoftwareRasteriser)
    bool windowDepth = true;          // the window's framebuffer has a depth buffer
    bool windowAlpha = true;          // and an alpha channel
    // A scaled scene wants a window without depth (see Renderer::windowNeedsDepth).
    bool depthlessWhenScaled = false;
    bool depthlessWhenScaledSet = false;  // by SetDepthlessWindowWhenScaled, not the driver
    bool reuseDepth = false;              // Renderer::SetReuseDepth; its default from the above
    bool reuseDepthSet = false;           // set by the caller: kept over a new context
    DepthPlan depthPlan;
    DepthHistory depthHistory;
    void PlanDepth(bool skyDrawn, GLuint framebuffer, int w, int h);
    std::filesystem::path pendingScreenshot;

    // Built on first use: a frame compiles only what it draws with (the first
    // frame, the loading screen, needs few), and a program built after this
    // frame's uniforms went out gets them at once.
    bool built[static_cast<size_t>(gl::ProgramKind::COUNT)] = {};
    bool frameUniformsSet = false;
    gl::Program& program(gl::ProgramKind k) {
        auto i = static_cast<size_t>(k);
        if (!built[i]) {
            built[i] = true;
            programs[i].Build(k);
            if (frameUniformsSet) SetFrameUniforms(k);
        }
        return programs[i];
    }
    void ForgetPrograms() {
        for (auto& p : programs) p.Forget();
        for (bool& b : built) b = false;
    }

    // RenderGather.cpp
    void SetupView(const Camera& cam, int w, int h);
    void Gather(const Renderer::PoseProvider& pose, RenderStats& stats);
    // ParticleQuads.cpp
    void GatherParticles(RenderStats& stats);
    // The sun's disc as a soft quad at the far end of the view.
    void AddSun(const Material& sky);
    // Towards the sun: the sky's own direction, else against the light.
    Vec3 SunDirection(const SkyParams& s) const {
        return glm::length(s.sunDirection) > 1e-6f ? glm::normalize(s.sunDirection) : -light.direction;
    }
    // SkyCover.cpp: the cells of the screen (SKY_CELL_COLUMNS x SKY_CELL_ROWS, bit
    // `row * SKY_CELL_COLUMNS + column`, row 0 at the bottom) where the sky can show:
    // every cell but those one big opaque face covers. 0 when it shows nowhere.
    uint64_t SkyCells() const;
    // SkyCover.cpp too: the frame's occluders (after Gather), whether an item lies
    // wholly behind one, and dropping such items from the frame's lists.
    void FindOccluders();
    bool Hidden(const DrawItem& it) const;
    void DropHidden(RenderStats& stats);
    Occluder occluders[MAX_OCCLUDERS];
    int occluderCount = 0;
    // Renderer.cpp
    // `depth`: the depth (and stencil) too, as DepthPlan says.
    void Clear(const Camera* cam, const Material* sky, Color noCamera, bool depth);
    void CopyDepth(int rw, int rh);
    // RenderPasses.cpp
    void BuildBatches();
    void DrawMeshBatches(const std::vector<Batch>& batches, Pass pass, RenderStats& stats);
    void DrawTransparent(RenderStats& stats);
    bool DrawSky(const Material& sky, uint64_t cells, RenderStats& stats);  // false: no program
    // The scene target over the whole window (bound, with its viewport).
    void ScaleUp(int rw, int rh, int dw, int dh, RenderStats& stats);
    GLuint nearestTexture = 0;  // the scene target's texture last set to sample the nearest pixel
    void SetFrameUniforms();
    void SetFrameUniforms(gl::ProgramKind k);
};

}  // namespace engine
