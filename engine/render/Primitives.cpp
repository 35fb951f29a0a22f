#include "engine/render/Primitives.h"

#include <algorithm>
#include <array>
#include <cmath>
#include <functional>
#include <map>
#include <string>
#include <tuple>
#include <utility>
#include <vector>

#include "engine/assets/AssetStore.h"

namespace engine {

namespace {
constexpr float TAU = 2.f * math::PI;

// Collects vertices and triangles; Finish() turns every triangle so that its
// front faces the way its vertex normals point, so the shapes below need not
// get the (clockwise) winding right by hand.
struct Builder {
    std::vector<Vec3> p, n;
    std::vector<Vec2> uv;
    std::vector<uint32_t> idx;

    uint32_t Add(Vec3 pos, Vec3 nrm, Vec2 t) {
        p.push_back(pos);
        n.push_back(glm::normalize(nrm));
        uv.push_back(t);
        return static_cast<uint32_t>(p.size() - 1);
    }
    void Tri(uint32_t a, uint32_t b, uint32_t c) {
        // Triangles collapsed to a point or a line (at a sphere's poles) are left out.
        if (glm::length(glm::cross(p[b] - p[a], p[c] - p[a])) < 1e-9f) return;
        idx.insert(idx.end(), {a, b, c});
    }
    void Quad(uint32_t a, uint32_t b, uint32_t c, uint32_t d) {
        Tri(a, b, c);
        Tri(a, c, d);
    }
    // (cols + 1) x (rows + 1) vertices from f(u, v) with u, v in [0, 1].
    void Grid(int cols, int rows, const std::function<void(float, float, Vec3&, Vec3&)>& f,
              Vec2 uvScale = {1, 1}) {
        uint32_t base = static_cast<uint32_t>(p.size());
        for (int j = 0; j <= rows; ++j) {
            for (int i = 0; i <= cols; ++i) {
                float u = static_cast<float>(i) / static_cast<float>(cols);
                float v = static_cast<float>(j) / static_cast<float>(rows);
                Vec3 pos, nrm;
                f(u, v, pos, nrm);
                Add(pos, nrm, {u * uvScale.x, v * uvScale.y});
            }
        }
        auto at = [&](int i, int j) { return base + static_cast<uint32_t>(j * (cols + 1) + i); };
        for (int j = 0; j < rows; ++j)
            for (int i = 0; i < cols; ++i) Quad(at(i, j), at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
    }
    std::unique_ptr<Mesh> Finish(const char* name) {
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            uint32_t a = idx[t], b = idx[t + 1], c = idx[t + 2];
            Vec3 face = glm::cross(p[b] - p[a], p[c] - p[a]);
            if (glm::dot(face, n[a] + n[b] + n[c]) < 0) std::swap(idx[t + 1], idx[t + 2]);
        }
        auto m = std::make_unique<Mesh>(name);
        m->SetVertices(p);
        m->SetNormals(n);
        m->SetUVs(uv);
        m->SetTriangles(std::span<const uint32_t>(idx));
        return m;
    }
};

// The six faces of a box: outward normal and the face's up direction.
constexpr std::array<std::pair<Vec3, Vec3>, 6> FACES = {{
    {{0, 0, -1}, {0, 1, 0}},
    {{0, 0, 1}, {0, 1, 0}},
    {{1, 0, 0}, {0, 1, 0}},
    {{-1, 0, 0}, {0, 1, 0}},
    {{0, 1, 0}, {0, 0, 1}},
    {{0, -1, 0}, {0, 0, -1}},
}};
}  // namespace

namespace Primitives {

std::unique_ptr<Mesh> Box(Vec3 size) {
    Builder b;
    Vec3 h = size * 0.5f;
    for (auto [nrm, up] : FACES) {
        Vec3 right = glm::cross(nrm, up);  // left-handed: right of a viewer looking at the face
        Vec3 c = nrm * h, r = right * h, u = up * h;
        uint32_t i0 = b.Add(c - r + u, nrm, {0, 0});
        uint32_t i1 = b.Add(c + r + u, nrm, {1, 0});
        uint32_t i2 = b.Add(c + r - u, nrm, {1, 1});
        uint32_t i3 = b.Add(c - r - u, nrm, {0, 1});
        b.Quad(i0, i1, i2, i3);
    }
    return b.Finish("Box");
}

std::unique_ptr<Mesh> RoundedBox(Vec3 size, float radius, int segments) {
    Vec3 h = size * 0.5f;
    radius = std::clamp(radius, 0.f, std::min({h.x, h.y, h.z}));
    if (radius <= 0 || segments < 1) return Box(size);
    Builder b;
    Vec3 inner = h - Vec3(radius);
    // Each face holds half of every rounded edge it borders (0 to 45 degrees), so
    // the band gets rows of its own at even steps of angle and the flat middle is
    // one cell. Returns the samples across a face of half-width `half`, as
    // fractions of it.
    const int steps = (segments + 1) / 2;
    auto samples = [&](float half) {
        std::vector<float> band;  // 0 .. 45 degrees, from the flat part out to the edge
        for (int k = 0; k <= steps; ++k) {
            float angle = 0.25f * math::PI * static_cast<float>(k) / static_cast<float>(steps);
            band.push_back((half - radius + radius * std::tan(angle)) / half);
        }
        band.back() = 1.f;
        std::vector<float> t;
        for (auto it = band.rbegin(); it != band.rend(); ++it) t.push_back(-*it);
        t.insert(t.end(), band.begin(), band.end());
        return t;
    };
    for (const auto& face : FACES) {
        // Plain copies: lambdas cannot capture structured bindings on older clang.
        const Vec3 nrm = face.first, up = face.second;
        Vec3 right = glm::cross(nrm, up);
        const std::vector<float> tu = samples(glm::dot(glm::abs(right), h));
        const std::vector<float> tv = samples(glm::dot(glm::abs(up), h));
        const int n = static_cast<int>(tu.size()) - 1;
        const size_t first = b.p.size();
        b.Grid(n, n, [&](float u, float v, Vec3& pos, Vec3& normal) {
            float su = tu[static_cast<size_t>(std::lround(u * static_cast<float>(n)))];
            float sv = tv[static_cast<size_t>(std::lround(v * static_cast<float>(n)))];
            // A point of the box's surface, with the rounded bands mapped onto radius.
            Vec3 q = (nrm + right * su - up * sv) * h;
            Vec3 core = glm::clamp(q, -inner, inner);
            normal = glm::normalize(q - core);
            pos = core + normal * radius;
        });
        // Texture coordinates follow the position across the face, not the row.
        for (size_t i = first; i < b.p.size(); ++i) {
            size_t k = i - first;
            b.uv[i] = {0.5f * (tu[k % tu.size()] + 1.f), 0.5f * (tv[k / tu.size()] + 1.f)};
        }
    }
    return b.Finish("RoundedBox");
}

std::unique_ptr<Mesh> Sphere(float radius, int segments, int rings) {
    Builder b;
    b.Grid(segments, rings, [&](float u, float v, Vec3& pos, Vec3& normal) {
        float theta = math::PI * v, phi = TAU * u;
        normal = {std::sin(theta) * std::cos(phi), std::cos(theta), std::sin(theta) * std::sin(phi)};
        pos = normal * radius;
    });
    return b.Finish("Sphere");
}

std::unique_ptr<Mesh> GeoSphere(float radius, int frequency) {
    // An icosahedron, each face cut into frequency^2 triangles, its points pushed out
    // onto the sphere: triangles of nearly one size everywhere, where a grid of
    // meridians and parallels crowds its cells at the poles. Within the same distance
    // of the true sphere it needs about a third fewer triangles.
    const float t = (1.f + std::sqrt(5.f)) * 0.5f;
    const Vec3 corners[12] = {{-1, t, 0},  {1, t, 0},  {-1, -t, 0}, {1, -t, 0}, {0, -1, t},  {0, 1, t},
                              {0, -1, -t}, {0, 1, -t}, {t, 0, -1},  {t, 0, 1},  {-t, 0, -1}, {-t, 0, 1}};
    const int faces[20][3] = {{0, 11, 5}, {0, 5, 1},  {0, 1, 7},   {0, 7, 10}, {0, 10, 11},
                              {1, 5, 9},  {5, 11, 4}, {11, 10, 2}, {10, 7, 6}, {7, 1, 8},
                              {3, 9, 4},  {3, 4, 2},  {3, 2, 6},   {3, 6, 8},  {3, 8, 9},
                              {4, 9, 5},  {2, 4, 11}, {6, 2, 10},  {8, 6, 7},  {9, 8, 1}};
    Builder b;
    std::map<std::tuple<long, long, long>, uint32_t> shared;  // points on the faces' common edges once
    auto point = [&](Vec3 p) {
        Vec3 nrm = glm::normalize(p);
        auto key =
            std::make_tuple(std::lround(nrm.x * 1e5f), std::lround(nrm.y * 1e5f), std::lround(nrm.z * 1e5f));
        auto [it, added] = shared.emplace(key, 0);
        if (added) {
            Vec2 uv{0.5f + std::atan2(nrm.z, nrm.x) / TAU,
                    std::acos(std::clamp(nrm.y, -1.f, 1.f)) / math::PI};
            it->second = b.Add(nrm * radius, nrm, uv);
        }
        return it->second;
    };
    const float f = static_cast<float>(frequency);
    for (const auto& face : faces) {
        const Vec3 a = corners[face[0]], bb = corners[face[1]], c = corners[face[2]];
        auto at = [&](int i, int j) {
            float k = f - static_cast<float>(i + j);
            return point((a * k + bb * static_cast<float>(i) + c * static_cast<float>(j)) / f);
        };
        for (int i = 0; i < frequency; ++i)
            for (int j = 0; i + j < frequency; ++j) {
                b.Tri(at(i, j), at(i + 1, j), at(i, j + 1));
                if (i + j < frequency - 1) b.Tri(at(i + 1, j), at(i + 1, j + 1), at(i, j + 1));
            }
    }
    return b.Finish("Sphere");
}

std::unique_ptr<Mesh> Capsule(float radius, float height, int segments, int rings) {
    Builder b;
    float half = std::max(height * 0.5f - radius, 0.f);
    // Profile rows from the top pole to the bottom one: the top half-sphere raised
    // by `half`, the bottom one lowered; the step between them is the cylinder.
    struct Row {
        float theta, y;
    };
    std::vector<Row> rows;
    for (int k = 0; k <= rings; ++k) rows.push_back({0.5f * math::PI * static_cast<float>(k) / rings, half});
    for (int k = 0; k <= rings; ++k)
        rows.push_back({0.5f * math::PI * (1.f + static_cast<float>(k) / rings), -half});
    int last = static_cast<int>(rows.size()) - 1;
    b.Grid(segments, last, [&](float u, float v, Vec3& pos, Vec3& normal) {
        const Row& r = rows[static_cast<size_t>(std::lround(v * static_cast<float>(last)))];
        float phi = TAU * u;
        normal = {std::sin(r.theta) * std::cos(phi), std::cos(r.theta), std::sin(r.theta) * std::sin(phi)};
        pos = normal * radius + Vec3(0, r.y, 0);
    });
    return b.Finish("Capsule");
}

namespace {
// A flat disc at height y facing `up` (+1) or down (-1).
void Cap(Builder& b, float radius, float y, float facing, int segments) {
    Vec3 nrm(0, facing, 0);
    uint32_t centre = b.Add({0, y, 0}, nrm, {0.5f, 0.5f});
    for (int i = 0; i <= segments; ++i) {
        float phi = TAU * static_cast<float>(i) / static_cast<float>(segments);
        float c = std::cos(phi), s = std::sin(phi);
        uint32_t v = b.Add({c * radius, y, s * radius}, nrm, {0.5f + 0.5f * c, 0.5f - 0.5f * s});
        if (i > 0) b.Tri(centre, v - 1, v);
    }
}
}  // namespace

std::unique_ptr<Mesh> Cylinder(float radius, float height, int segments) {
    Builder b;
    float h = height * 0.5f;
    b.Grid(segments, 1, [&](float u, float v, Vec3& pos, Vec3& normal) {
        float phi = TAU * u;
        normal = {std::cos(phi), 0, std::sin(phi)};
        pos = normal * radius + Vec3(0, h - v * height, 0);
    });
    Cap(b, radius, h, 1, segments);
    Cap(b, radius, -h, -1, segments);
    return b.Finish("Cylinder");
}

std::unique_ptr<Mesh> Cone(float radius, float height, int segments) {
    Builder b;
    float h = height * 0.5f;
    for (int i = 0; i < segments; ++i) {
        float u0 = static_cast<float>(i) / static_cast<float>(segments);
        float u1 = static_cast<float>(i + 1) / static_cast<float>(segments);
        auto side = [&](float u) {
            return Vec3(height * std::cos(TAU * u), radius, height * std::sin(TAU * u));
        };
        float um = 0.5f * (u0 + u1);
        uint32_t apex = b.Add({0, h, 0}, side(um), {um, 0});
        uint32_t a = b.Add({radius * std::cos(TAU * u0), -h, radius * std::sin(TAU * u0)}, side(u0), {u0, 1});
        uint32_t c = b.Add({radius * std::cos(TAU * u1), -h, radius * std::sin(TAU * u1)}, side(u1), {u1, 1});
        b.Tri(apex, a, c);
    }
    Cap(b, radius, -h, -1, segments);
    return b.Finish("Cone");
}

std::unique_ptr<Mesh> Plane(float size, int cells) {
    Builder b;
    b.Grid(cells, cells, [&](float u, float v, Vec3& pos, Vec3& normal) {
        normal = {0, 1, 0};
        pos = {(u - 0.5f) * size, 0, (0.5f - v) * size};  // v = 0 at the far (+z) edge
    });
    return b.Finish("Plane");
}

std::unique_ptr<Mesh> Quad(float size) {
    Builder b;
    b.Grid(1, 1, [&](float u, float v, Vec3& pos, Vec3& normal) {
        normal = {0, 0, -1};
        pos = {(u - 0.5f) * size, (0.5f - v) * size, 0};  // v = 0 at the top
    });
    return b.Finish("Quad");
}

std::unique_ptr<Mesh> Torus(float radius, float tube, int segments, int sides) {
    Builder b;
    b.Grid(segments, sides, [&](float u, float v, Vec3& pos, Vec3& normal) {
        float a = TAU * u, s = TAU * v;
        normal = {std::cos(s) * std::cos(a), std::sin(s), std::cos(s) * std::sin(a)};
        pos = Vec3(radius * std::cos(a), 0, radius * std::sin(a)) + normal * tube;
    });
    return b.Finish("Torus");
}

namespace {
constexpr std::array<const char*, 9> NAMES = {"Box",  "RoundedBox", "Sphere", "Capsule", "Cylinder",
                                              "Cone", "Plane",      "Quad",   "Torus"};
}

namespace {
std::array<std::unique_ptr<Mesh>, NAMES.size()>& Cache() {
    static std::array<std::unique_ptr<Mesh>, NAMES.size()> cache;
    return cache;
}

// Coarser versions of the round built-in shapes, for when they are small on
// screen. `error` bounds how far the mesh strays from the true surface, in mesh
// units: the sagitta of a step, and where the surface curves both ways, the two
// sagittas together (a grid cell's diagonal reaches deepest).
struct Level {
    std::unique_ptr<Mesh> mesh;
    float error = 0;
};

// How far a mesh whose points lie on a sphere of `radius` strays inside it at most:
// the deepest a flat triangle gets is where its plane comes nearest the centre.
float DepthInsideSphere(const Mesh& m, float radius) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    float worst = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        Vec3 n = glm::normalize(glm::cross(v[idx[t + 1]] - v[idx[t]], v[idx[t + 2]] - v[idx[t]]));
        worst = std::max(worst, radius - std::abs(glm::dot(n, v[idx[t]])));
    }
    return worst;
}

float Sagitta(float radius, float stepAngle) {
    return radius * (1.f - std::cos(0.5f * stepAngle));
}

// Spheres drawn without a texture (the trees' crowns, the bushes): geodesic ones,
// which need no seam for texture coordinates.
std::vector<Level> MakeUntexturedSphereLevels() {
    std::vector<Level> levels;  // finest first
    for (int frequency : {5, 4, 3, 2, 1}) {
        std::unique_ptr<Mesh> m = GeoSphere(0.5f, frequency);
        float error = DepthInsideSphere(*m, 0.5f);
        levels.push_back({std::move(m), error});
    }
    return levels;
}

std::vector<Level> MakeLevels(PrimitiveType type) {
    std::vector<Level> levels;  // finest first
    auto add = [&](std::unique_ptr<Mesh> m, float error) { levels.push_back({std::move(m), error}); };
    switch (type) {
        case PrimitiveType::SPHERE:
            for (auto [seg, rings] : {std::pair{20, 13}, {16, 10}, {12, 8}, {8, 6}, {6, 4}})
                add(Sphere(0.5f, seg, rings), Sagitta(0.5f, TAU / seg) + Sagitta(0.5f, math::PI / rings));
            break;
        case PrimitiveType::CAPSULE:
            for (auto [seg, rings] : {std::pair{16, 5}, {12, 4}, {8, 3}, {6, 2}})
                add(Capsule(0.5f, 2.f, seg, rings),
                    Sagitta(0.5f, TAU / seg) + Sagitta(0.5f, 0.5f * math::PI / rings));
            break;
        case PrimitiveType::CYLINDER:
            for (int seg : {16, 12, 8}) add(Cylinder(0.5f, 2.f, seg), Sagitta(0.5f, TAU / seg));
            break;
        case PrimitiveType::TORUS:
            for (auto [seg, sides] : {std::pair{24, 9}, {16, 6}, {12, 5}})
                add(Torus(0.4f, 0.1f, seg, sides), Sagitta(0.5f, TAU / seg) + Sagitta(0.1f, TAU / sides));
            break;
        case PrimitiveType::ROUNDED_BOX:
            // Far away, a plain box halfway between the flat faces (0.5) and the
            // rounded edges' and corners' deepest points (0.47, 0.46): within 0.04.
            add(Box(Vec3(0.92f)), 0.04f);
            break;
        default:
            break;
    }
    return levels;
}
}  // namespace

Mesh* Get(PrimitiveType type) {
    auto& cache = Cache();
    auto i = static_cast<size_t>(type);
    if (!cache[i]) {
        switch (type) {
            case PrimitiveType::BOX:
                cache[i] = Box();
                break;
            case PrimitiveType::ROUNDED_BOX:
                cache[i] = RoundedBox();
                break;
            case PrimitiveType::SPHERE:
                cache[i] = Sphere();
                break;
            case PrimitiveType::CAPSULE:
                cache[i] = Capsule();
                break;
            case PrimitiveType::CYLINDER:
                cache[i] = Cylinder();
                break;
            case PrimitiveType::CONE:
                cache[i] = Cone();
                break;
            case PrimitiveType::PLANE:
                cache[i] = Plane();
                break;
            case PrimitiveType::QUAD:
                cache[i] = Quad();
                break;
            case PrimitiveType::TORUS:
                cache[i] = Torus();
                break;
        }
    }
    return cache[i].get();
}

const Mesh* ForScreen(const Mesh* mesh, float pixelsPerUnit, bool textured) {
    static std::array<std::vector<Level>, NAMES.size()> levels;
    static std::array<bool, NAMES.size()> made{};
    if (!mesh || !(pixelsPerUnit > 0)) return mesh;
    const auto& cache = Cache();
    for (size_t i = 0; i < NAMES.size(); ++i) {
        if (cache[i].get() != mesh) continue;
        if (static_cast<PrimitiveType>(i) == PrimitiveType::SPHERE && !textured) {
            // Never further from the true sphere than the full mesh is, and within half
            // a pixel where that is further still: the fewest triangles that do.
            static const std::vector<Level> geodesic = MakeUntexturedSphereLevels();
            static const float full = Sagitta(0.5f, TAU / 24.f) + Sagitta(0.5f, math::PI / 16.f);  // 24 x 16
            const float allowed = std::max(full, DETAIL_TOLERANCE_PIXELS / pixelsPerUnit);
            const Mesh* best = mesh;
            for (const Level& l : geodesic)
                if (l.error <= allowed) best = l.mesh.get();
            return best;
        }
        if (!made[i]) {
            levels[i] = MakeLevels(static_cast<PrimitiveType>(i));
            made[i] = true;
        }
        const Mesh* best = mesh;
        for (const Level& l : levels[i])
            if (l.error * pixelsPerUnit <= DETAIL_TOLERANCE_PIXELS) best = l.mesh.get();
        return best;
    }
    return mesh;
}

std::unique_ptr<Mesh> CylinderWithHole(std::span<const Vec2> hole) {
    const Mesh& cylinder = *Get(PrimitiveType::CYLINDER);
    std::vector<Vec3> pos = cylinder.vertices(), nrm = cylinder.normals();
    std::vector<Vec2> uv = cylinder.uvs();
    const std::vector<uint32_t>& idx = cylinder.indices();
    if (hole.size() < 3 || nrm.size() != pos.size() || uv.size() != pos.size()) return nullptr;
    auto onTop = [&](uint32_t i) { return nrm[i].y > 0.99f && pos[i].y > 0.99f; };
    auto turn = [](Vec2 a, Vec2 b, Vec2 c) { return (b.x - a.x) * (c.y - a.y) - (b.y - a.y) * (c.x - a.x); };
    auto xz = [&](uint32_t i) { return Vec2(pos[i].x, pos[i].z); };

    // Everything but the top cap; the cap's winding, to give the new triangles.
    std::vector<uint32_t> tris;
    float winding = 0;
    for (size_t t = 0; t + 2 < idx.size(); t += 3) {
        if (onTop(idx[t]) && onTop(idx[t + 1]) && onTop(idx[t + 2])) {
            winding = glm::cross(pos[idx[t + 1]] - pos[idx[t]], pos[idx[t + 2]] - pos[idx[t]]).y;
            continue;
        }
        tris.insert(tris.end(), {idx[t], idx[t + 1], idx[t + 2]});
    }
    // The cap's rim, each corner once, and the hole, both in turn round the hole's middle.
    std::vector<uint32_t> rim;
    for (uint32_t i = 0; i < pos.size(); ++i)
        if (onTop(i) && glm::length(xz(i)) > 1e-4f && std::none_of(rim.begin(), rim.end(), [&](uint32_t r) {
                return glm::distance(xz(r), xz(i)) < 1e-6f;
            }))
            rim.push_back(i);
    if (winding == 0 || rim.size() < 3) return nullptr;
    Vec2 middle(0);
    for (Vec2 p : hole) middle += p / static_cast<float>(hole.size());
    auto angle = [&](Vec2 p) { return std::atan2(p.y - middle.y, p.x - middle.x); };
    std::sort(rim.begin(), rim.end(), [&](uint32_t a, uint32_t b) { return angle(xz(a)) < angle(xz(b)); });
    std::vector<Vec2> cut(hole.begin(), hole.end());
    std::sort(cut.begin(), cut.end(), [&](Vec2 a, Vec2 b) { return angle(a) < angle(b); });
    const size_t nr = rim.size(), nc = cut.size();
    for (size_t k = 0; k < nc; ++k) {
        if (!(turn(cut[k], cut[(k + 1) % nc], cut[(k + 2) % nc]) > 1e-9f)) return nullptr;  // not convex
        for (size_t r = 0; r < nr; ++r)  // inside every side of the rim
            if (!(turn(xz(rim[r]), xz(rim[(r + 1) % nr]), cut[k]) > 1e-6f)) return nullptr;
    }
    std::vector<uint32_t> inner;
    for (Vec2 p : cut) {
        inner.push_back(static_cast<uint32_t>(pos.size()));
        pos.push_back({p.x, 1.f, p.y});
        nrm.push_back({0, 1, 0});
        uv.push_back({0.5f + p.x, 0.5f - p.y});  // as the cap's own
    }
    // Round the middle, the rim and the hole's corners zipped together: each step
    // goes on along whichever of the two comes next.
    auto tri = [&](uint32_t a, uint32_t b, uint32_t c) {
        if ((glm::cross(pos[b] - pos[a], pos[c] - pos[a]).y > 0) != (winding > 0)) std::swap(b, c);
        tris.insert(tris.end(), {a, b, c});
    };
    constexpr float TAU = 6.2831853f;
    for (size_t i = 0, j = 0; i < nr || j < nc;) {
        float nextRim = angle(xz(rim[(i + 1) % nr])) + (i + 1 >= nr ? TAU : 0);
        float nextCut = angle(cut[(j + 1) % nc]) + (j + 1 >= nc ? TAU : 0);
        if (i < nr && (j >= nc || nextRim <= nextCut)) {
            tri(inner[j % nc], rim[i], rim[(i + 1) % nr]);
            ++i;
        } else {
            tri(inner[j % nc], rim[i % nr], inner[(j + 1) % nc]);
            ++j;
        }
    }
    auto mesh = std::make_unique<Mesh>();
    mesh->name = "Cylinder with a hole";
    mesh->SetVertices(pos);
    mesh->SetNormals(nrm);
    mesh->SetUVs(uv);
    mesh->SetTriangles(std::span<const uint32_t>(tris));
    return mesh;
}

Mesh* FromPath(std::string_view path) {
    constexpr std::string_view PREFIX = "Primitives/";
    if (!path.starts_with(PREFIX)) return nullptr;
    path.remove_prefix(PREFIX.size());
    for (size_t i = 0; i < NAMES.size(); ++i)
        if (path == NAMES[i]) return Get(static_cast<PrimitiveType>(i));
    return nullptr;
}

}  // namespace Primitives

Mesh* LoadMesh(std::string_view path) {
    if (Mesh* m = Primitives::FromPath(path)) return m;
    return AssetStore::Load<Mesh>(path);
}

}  // namespace engine
