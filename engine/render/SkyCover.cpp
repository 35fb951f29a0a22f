// Whether the scene's opaque surfaces cover the whole view, so the sky would show
// nowhere. Drawing it anyway is a full-screen layer whose every fragment fails the
// depth test, and a software rasteriser pays for each of them.
//
// The test is exact for the faces it knows: a flat convex face of a primitive
// (a box's six sides, a cylinder's caps, a plane). When the view's four corner
// rays all hit the face from its front, between the near and far planes, inside
// it, then every ray in between does too: the rays through the screen meet the
// face's plane in the convex quadrilateral of the corner hits, the depth along
// the view is affine over that plane, and the face is convex.
#include <cmath>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RendererImpl.h"

namespace engine {

namespace {

// A flat face in a mesh's own space: coordinate `axis` equals `offset`, its front
// towards `facing` (+1 or -1); inside a square of half-size `half` or a disc of
// radius `half` (a polygon's inscribed circle) round the axis.
struct Face {
    int axis;
    float offset;
    float facing;
    float half;
    bool disc;
};

// Keeps a margin: a face that only just reaches the screen's edge does not count.
constexpr float INSIDE = 0.995f;
constexpr float FAR_MARGIN = 0.999f;

bool Covers(const Face& f, const Vec3 nearPts[4], const Vec3 farPts[4]) {
    int u = (f.axis + 1) % 3, v = (f.axis + 2) % 3;
    for (int c = 0; c < 4; ++c) {
        Vec3 d = farPts[c] - nearPts[c];
        if (d[f.axis] * f.facing >= 0) return false;  // parallel, or seen from behind (culled)
        float s = (f.offset - nearPts[c][f.axis]) / d[f.axis];
        if (!(s > 0 && s < FAR_MARGIN)) return false;  // beyond the far plane, or before the near one
        Vec3 p = nearPts[c] + d * s;
        float limit = f.half * INSIDE;
        if (f.disc ? p[u] * p[u] + p[v] * p[v] > limit * limit
                   : std::abs(p[u]) > limit || std::abs(p[v]) > limit)
            return false;
    }
    return true;
}

}  // namespace

bool Renderer::Impl::SceneCoversView() const {
    static const Mesh* box = Primitives::Get(PrimitiveType::BOX);
    static const Mesh* cylinder = Primitives::Get(PrimitiveType::CYLINDER);
    static const Mesh* plane = Primitives::Get(PrimitiveType::PLANE);
    // As Primitives builds them: a unit box, a cylinder of diameter 1 and height 2
    // in 24 sides, a plane 10 wide facing up.
    static const Face boxFaces[6] = {{0, 0.5f, 1, 0.5f, false}, {0, -0.5f, -1, 0.5f, false},
                                     {1, 0.5f, 1, 0.5f, false}, {1, -0.5f, -1, 0.5f, false},
                                     {2, 0.5f, 1, 0.5f, false}, {2, -0.5f, -1, 0.5f, false}};
    static const float capRadius = 0.5f * std::cos(3.14159265f / 24.f);
    static const Face cylinderFaces[2] = {{1, 1.f, 1, capRadius, true}, {1, -1.f, -1, capRadius, true}};
    static const Face planeFaces[1] = {{1, 0.f, 1, 5.f, false}};

    Vec3 nearWorld[4], farWorld[4];
    const float corners[4][2] = {{-1, -1}, {1, -1}, {1, 1}, {-1, 1}};
    for (int c = 0; c < 4; ++c) {
        Vec4 n = view.invViewProj * Vec4(corners[c][0], corners[c][1], -1, 1);
        Vec4 f = view.invViewProj * Vec4(corners[c][0], corners[c][1], 1, 1);
        nearWorld[c] = Vec3(n) / n.w;
        farWorld[c] = Vec3(f) / f.w;
    }
    for (const DrawItem& it : opaque) {
        const Face* faces = nullptr;
        int count = 0;
        if (it.mesh == box) faces = boxFaces, count = 6;
        if (it.mesh == cylinder) faces = cylinderFaces, count = 2;
        if (it.mesh == plane) faces = planeFaces, count = 1;
        // The whole mesh, drawn one-sided or not (a face seen from its front is drawn either way).
        if (!faces || it.firstIndex != 0 || it.indexCount != it.mesh->indices().size()) continue;
        Mat4 toLocal = glm::inverse(glm::make_mat4(raw[it.index].model));
        Vec3 nearPts[4], farPts[4];
        for (int c = 0; c < 4; ++c) {
            nearPts[c] = Vec3(toLocal * Vec4(nearWorld[c], 1));
            farPts[c] = Vec3(toLocal * Vec4(farWorld[c], 1));
        }
        for (int k = 0; k < count; ++k)
            if (Covers(faces[k], nearPts, farPts)) return true;
    }
    return false;
}

}  // namespace engine
