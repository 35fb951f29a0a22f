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
#include <algorithm>
#include <cmath>
#include <utility>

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

namespace {

struct Candidate {
    const Face* faces = nullptr;
    int count = 0;
    Mat4 toLocal{1};
    float size = 0;  // the largest scale of its matrix, to try the biggest first
};

constexpr int MAX_CANDIDATES = 4;
constexpr int COLUMNS = SKY_CELL_COLUMNS, ROWS = SKY_CELL_ROWS;
constexpr uint64_t ALL_CELLS = COLUMNS * ROWS == 64 ? ~uint64_t{0} : (uint64_t{1} << (COLUMNS * ROWS)) - 1;

}  // namespace

uint64_t Renderer::Impl::SkyCells() const {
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

    // The few biggest surfaces that could cover much of the view (the ground).
    Candidate best[MAX_CANDIDATES];
    int found = 0;
    for (const DrawItem& it : opaque) {
        Candidate c;
        if (it.mesh == box) c.faces = boxFaces, c.count = 6;
        if (it.mesh == cylinder) c.faces = cylinderFaces, c.count = 2;
        if (it.mesh == plane) c.faces = planeFaces, c.count = 1;
        // The whole mesh, drawn one-sided or not (a face seen from its front is drawn either way).
        if (!c.faces || it.firstIndex != 0 || it.indexCount != it.mesh->indices().size()) continue;
        Mat4 model = glm::make_mat4(raw[it.index].model);
        c.size =
            std::max({glm::length(Vec3(model[0])), glm::length(Vec3(model[1])), glm::length(Vec3(model[2]))});
        int at = found;
        if (found == MAX_CANDIDATES) {
            if (c.size <= best[MAX_CANDIDATES - 1].size) continue;
            at = MAX_CANDIDATES - 1;  // the smallest kept gives way
        } else {
            ++found;
        }
        c.toLocal = glm::inverse(model);
        best[at] = c;
        for (int k = at; k > 0 && best[k].size > best[k - 1].size; --k) std::swap(best[k], best[k - 1]);
    }

    // The screen in cells; the sky goes over the cells no candidate face covers.
    auto covered = [&](float x0, float y0, float x1, float y1) {
        Vec3 nearWorld[4], farWorld[4];
        const float corners[4][2] = {{x0, y0}, {x1, y0}, {x1, y1}, {x0, y1}};
        for (int c = 0; c < 4; ++c) {
            Vec4 n = view.invViewProj * Vec4(corners[c][0], corners[c][1], -1, 1);
            Vec4 f = view.invViewProj * Vec4(corners[c][0], corners[c][1], 1, 1);
            nearWorld[c] = Vec3(n) / n.w;
            farWorld[c] = Vec3(f) / f.w;
        }
        for (int i = 0; i < found; ++i) {
            Vec3 nearPts[4], farPts[4];
            for (int c = 0; c < 4; ++c) {
                nearPts[c] = Vec3(best[i].toLocal * Vec4(nearWorld[c], 1));
                farPts[c] = Vec3(best[i].toLocal * Vec4(farWorld[c], 1));
            }
            for (int k = 0; k < best[i].count; ++k)
                if (Covers(best[i].faces[k], nearPts, farPts)) return true;
        }
        return false;
    };
    if (found == 0) return ALL_CELLS;
    if (covered(-1, -1, 1, 1)) return 0;
    uint64_t cells = 0;
    for (int r = 0; r < ROWS; ++r) {
        for (int c = 0; c < COLUMNS; ++c) {
            float x0 = -1 + 2.f * c / COLUMNS, x1 = -1 + 2.f * (c + 1) / COLUMNS;
            float y0 = -1 + 2.f * r / ROWS, y1 = -1 + 2.f * (r + 1) / ROWS;
            if (!covered(x0, y0, x1, y1)) cells |= uint64_t{1} << (r * COLUMNS + c);
        }
    }
    return cells;
}

}  // namespace engine
