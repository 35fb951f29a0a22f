// The few biggest flat faces of the opaque scene (the ground, the yard's floor, long
// walls), and what they hide: the sky where they cover the screen, and whole draw
// items behind them. A software rasteriser pays for every fragment it is handed,
// whether it passes the depth test or not, so what cannot show is not drawn.
//
// The tests are exact for the faces they know: a flat convex face of a primitive
// (a box's six sides, a cylinder's caps, a plane). When the view's four corner
// rays all hit the face from its front, between the near and far planes, inside
// it, then every ray in between does too: the rays through the screen meet the
// face's plane in the convex quadrilateral of the corner hits, the depth along
// the view is affine over that plane, and the face is convex. Likewise what lies
// behind a convex solid (or face), seen from the eye, is convex: when the eye's rays
// to the points of an item's hull all enter the solid first, the whole item is hidden.
#include <algorithm>
#include <cmath>
#include <iterator>
#include <span>
#include <utility>
#include <vector>

#include <glm/gtc/type_ptr.hpp>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"
#include "engine/render/RendererImpl.h"

namespace engine {

namespace {

using Face = OccluderFace;

// Keeps a margin: a face that only just reaches the screen's edge does not count.
constexpr float INSIDE = 0.995f;
constexpr float FAR_MARGIN = 0.999f;

// The planes of a convex mesh's faces, each once: the solid is where a point is
// behind (n . p <= d) all of them.
std::vector<Vec4> SolidPlanes(const Mesh& mesh) {
    std::vector<Vec4> planes;
    const auto& v = mesh.vertices();
    const auto& idx = mesh.indices();
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
        Vec3 n = glm::cross(b - a, c - a);  // front faces run clockwise: this is the outward normal
        if (glm::length(n) < 1e-9f) continue;
        n = glm::normalize(n);
        Vec4 p(n, glm::dot(n, a));
        bool known = std::any_of(planes.begin(), planes.end(), [&](const Vec4& q) {
            return glm::dot(Vec3(q), n) > 0.99999f && std::abs(q.w - p.w) < 1e-5f;
        });
        if (!known) planes.push_back(p);
    }
    return planes;
}

// Whether the segment from a to b enters the solid (a outside it) before b, with a margin.
bool Enters(const std::vector<Vec4>& planes, Vec3 a, Vec3 b) {
    Vec3 d = b - a;
    float enter = 0, exit = 1;
    bool outside = false;
    for (const Vec4& p : planes) {
        Vec3 n(p);
        float from = glm::dot(n, a) - p.w, along = glm::dot(n, d);
        if (from > 0) outside = true;
        if (std::abs(along) < 1e-12f) {
            if (from > 0) return false;  // alongside, out of this plane's side
            continue;
        }
        float t = -from / along;
        if (along < 0)
            enter = std::max(enter, t);
        else
            exit = std::min(exit, t);
        if (enter > exit) return false;
    }
    return outside && enter > 0 && enter < FAR_MARGIN;
}

// The points whose hull holds a mesh: a built-in convex shape's own corners, else its box's.
const std::vector<Vec3>* HullPoints(const Mesh* mesh) {
    static const Mesh* shapes[] = {Primitives::Get(PrimitiveType::BOX),
                                   Primitives::Get(PrimitiveType::CYLINDER),
                                   Primitives::Get(PrimitiveType::CONE)};
    static std::vector<Vec3> points[std::size(shapes)];
    for (size_t i = 0; i < std::size(shapes); ++i) {
        if (mesh != shapes[i]) continue;
        if (points[i].empty())
            for (const Vec3& v : mesh->vertices())
                if (std::none_of(points[i].begin(), points[i].end(),
                                 [&](const Vec3& q) { return glm::distance(q, v) < 1e-6f; }))
                    points[i].push_back(v);
        return &points[i];
    }
    return nullptr;
}

// Whether the segments from nearPts[c] to farPts[c] (c < n) all cross the face from its front.
bool Covers(const Face& f, const Vec3* nearPts, const Vec3* farPts, int n = 4) {
    int u = (f.axis + 1) % 3, v = (f.axis + 2) % 3;
    for (int c = 0; c < n; ++c) {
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

constexpr int COLUMNS = SKY_CELL_COLUMNS, ROWS = SKY_CELL_ROWS;
constexpr uint64_t ALL_CELLS = COLUMNS * ROWS == 64 ? ~uint64_t{0} : (uint64_t{1} << (COLUMNS * ROWS)) - 1;

}  // namespace

void Renderer::Impl::FindOccluders() {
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
    static const std::vector<Vec4> boxSolid = SolidPlanes(*box), cylinderSolid = SolidPlanes(*cylinder);

    // The few biggest surfaces that could cover much of the view (the ground).
    occluderCount = 0;
    Occluder* best = occluders;
    for (const DrawItem& it : opaque) {
        Occluder c;
        if (it.occluder == box) c.faces = boxFaces, c.count = 6, c.solid = &boxSolid;
        if (it.occluder == cylinder) c.faces = cylinderFaces, c.count = 2, c.solid = &cylinderSolid;
        if (it.occluder == plane) c.faces = planeFaces, c.count = 1;
        // The whole mesh, drawn one-sided or not (a face seen from its front is drawn either way).
        if (!c.faces || it.firstIndex != 0 || it.indexCount != it.mesh->indices().size()) continue;
        Mat4 model = glm::make_mat4(raw[it.index].model);
        c.size = MaxScale(model);
        c.index = it.index;
        int at = occluderCount;
        if (occluderCount == MAX_OCCLUDERS) {
            if (c.size <= best[MAX_OCCLUDERS - 1].size) continue;
            at = MAX_OCCLUDERS - 1;  // the smallest kept gives way
        } else {
            ++occluderCount;
        }
        c.toLocal = glm::inverse(model);
        best[at] = c;
        for (int k = at; k > 0 && best[k].size > best[k - 1].size; --k) std::swap(best[k], best[k - 1]);
    }
}

bool Renderer::Impl::Hidden(const DrawItem& it) const {
    if (!it.mesh || occluderCount == 0) return false;
    const Bounds& b = it.mesh->bounds();
    const Mat4 model = glm::make_mat4(raw[it.index].model);
    // Whether the eye's ray to `point` enters the occluder first, past the near plane
    // (a point before the near plane shows).
    auto behind = [&](const Occluder& o, const Vec3& point) {
        float depth = glm::dot(point - view.position, view.forward);
        if (!(depth > view.nearPlane)) return false;
        Vec3 start = view.position + (point - view.position) * (view.nearPlane / depth);
        Vec3 a = Vec3(o.toLocal * Vec4(start, 1.f)), p = Vec3(o.toLocal * Vec4(point, 1.f));
        if (o.solid) return Enters(*o.solid, a, p);
        for (int k = 0; k < o.count; ++k)
            if (Covers(o.faces[k], &a, &p, 1)) return true;
        return false;
    };
    // The middle lies inside the hull, so nothing that leaves it in view hides the item:
    // most items are done with after this one point.
    const Vec3 middle = Vec3(model * Vec4(b.center, 1.f));
    bool candidates[MAX_OCCLUDERS] = {};
    bool any = false;
    for (int i = 0; i < occluderCount; ++i)
        any |= candidates[i] =
            occluders[i].index != it.index && behind(occluders[i], middle);  // none hides itself
    if (!any) return false;

    Vec3 boxCorners[8];
    for (int c = 0; c < 8; ++c)
        boxCorners[c] = b.center + b.extents * Vec3(c & 1 ? 1 : -1, c & 2 ? 1 : -1, c & 4 ? 1 : -1);
    const std::vector<Vec3>* hull = HullPoints(it.mesh);
    std::span<const Vec3> local = hull ? std::span<const Vec3>(*hull) : std::span<const Vec3>(boxCorners);
    // What is within half a pixel of hidden counts as hidden (a shape flush with the
    // ground's rim): each point is taken that far towards the middle.
    const float nearest =
        glm::dot(middle - view.position, view.forward) - glm::length(b.extents) * MaxScale(model);
    const float slack = Primitives::DETAIL_TOLERANCE_PIXELS / view.PixelsPerUnit(nearest);
    constexpr size_t MAX_POINTS = 64;
    if (local.size() > MAX_POINTS) return false;
    Vec3 points[MAX_POINTS];
    for (size_t c = 0; c < local.size(); ++c) {
        Vec3 p = Vec3(model * Vec4(local[c], 1.f));
        Vec3 in = middle - p;
        float len = glm::length(in);
        points[c] = len > slack ? p + in * (slack / len) : middle;
    }
    for (int i = 0; i < occluderCount; ++i) {
        if (!candidates[i]) continue;
        bool all = true;
        for (size_t c = 0; c < local.size() && all; ++c) all = behind(occluders[i], points[c]);
        if (all) return true;
    }
    return false;
}

void Renderer::Impl::DropHidden(RenderStats& stats) {
    for (std::vector<DrawItem>* list : {&opaque, &shadows, &transparent}) {
        auto end =
            std::remove_if(list->begin(), list->end(), [this](const DrawItem& it) { return Hidden(it); });
        stats.hidden += static_cast<int>(list->end() - end);
        list->erase(end, list->end());
    }
}

uint64_t Renderer::Impl::SkyCells() const {
    const Occluder* best = occluders;
    const int found = occluderCount;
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
