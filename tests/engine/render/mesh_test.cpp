// Meshes and primitives on the CPU: winding, normals, bounds, bad triangles.
#include <gtest/gtest.h>

#include <algorithm>
#include <array>
#include <cmath>
#include <vector>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

// One row of the table below. The name does double duty: it labels failures, and it is appended to
// "Primitives/" for the lookup by path.
struct PrimitiveCase {
    PrimitiveType type;
    const char* name;
    Vec3 size;    // bounding box
    bool closed;  // every normal points away from the centre
};

TEST(Primitives, FrontFacesAgreeWithNormalsAndSizesAreAsDocumented) {
    const PrimitiveCase cases[] = {
        {PrimitiveType::BOX, "Box", {1, 1, 1}, true},
        {PrimitiveType::ROUNDED_BOX, "RoundedBox", {1, 1, 1}, true},
        {PrimitiveType::SPHERE, "Sphere", {1, 1, 1}, true},
        {PrimitiveType::CAPSULE, "Capsule", {1, 2, 1}, true},
        {PrimitiveType::CYLINDER, "Cylinder", {1, 2, 1}, true},
        {PrimitiveType::CONE, "Cone", {1, 1, 1}, true},
        {PrimitiveType::PLANE, "Plane", {10, 0, 10}, false},
        {PrimitiveType::QUAD, "Quad", {1, 1, 0}, false},
        {PrimitiveType::TORUS, "Torus", {1, 0.2f, 1}, false},
    };
    for (const PrimitiveCase& c : cases) {
        Mesh* m = Primitives::Get(c.type);
        ASSERT_NE(m, nullptr) << c.name;
        EXPECT_EQ(Primitives::FromPath(std::string("Primitives/") + c.name), m) << c.name;
        // The extents are half sizes, hence the doubling. For the torus, a ring of radius 0.4 with
        // a tube of radius 0.1 gives 2 * (0.4 + 0.1) = 1 across and 2 * 0.1 = 0.2 high.
        Vec3 size = m->bounds().extents * 2.f;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 0.02f) << c.name << " axis " << i;
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& idx = m->indices();
        // Fatal, because the loop below looks normals up by vertex index and would read past their
        // end if there were fewer.
        ASSERT_EQ(n.size(), v.size()) << c.name;
        ASSERT_FALSE(idx.empty()) << c.name;
        int wrong = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = v[idx[t]], b = v[idx[t + 1]], d = v[idx[t + 2]];
            Vec3 face = glm::cross(b - a, d - a);  // clockwise front, left-handed
            // The sum of the three corner normals stands for the whole triangle, so smooth
            // shading, where the corners differ, passes too. A triangle without area has a zero
            // cross product and counts as wrong through the <=.
            if (glm::dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) <= 0) ++wrong;
            // Compares the face with the direction from the centre of the bounds to the middle of
            // the triangle. That only works where the surface surrounds its centre: a plane or
            // quad contains it, which makes the product 0, and the inner side of a torus faces
            // towards it.
            if (c.closed && glm::dot(face, (a + b + d) / 3.f - m->bounds().center) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
    EXPECT_EQ(Primitives::FromPath("Primitives/Teapot"), nullptr);
    EXPECT_EQ(Primitives::Get(PrimitiveType::QUAD)->normals()[0], Vec3(0, 0, -1)) << "a quad faces -z";
}

// Distance from the true surface of each round built-in shape, in mesh units.
float SurfaceDistance(PrimitiveType type, Vec3 p) {
    auto len2 = [](float x, float y) { return std::sqrt(x * x + y * y); };
    switch (type) {
        case PrimitiveType::SPHERE:
            return glm::length(p) - 0.5f;
        case PrimitiveType::CAPSULE:
            // The nearest point on the axis segment from y = -0.5 to 0.5 is the centre of the ball
            // that p belongs to. The tip (0, 1, 0) clamps to (0, 0.5, 0), is 0.5 away from it, and
            // so has distance 0.
            return glm::length(p - Vec3(0, std::clamp(p.y, -0.5f, 0.5f), 0)) - 0.5f;
        case PrimitiveType::CYLINDER: {
            // d holds how far p lies beyond the side and beyond the caps. With both negative p is
            // inside, and the larger one is the distance to the nearer face. Outside, the positive
            // parts form the distance: (0.5, 1.2, 0) gives d = (0, 0.2) and so 0.2.
            Vec2 d(len2(p.x, p.z) - 0.5f, std::abs(p.y) - 1.f);
            return std::min(std::max(d.x, d.y), 0.f) + glm::length(glm::max(d, Vec2(0)));
        }
        case PrimitiveType::TORUS:
            // The inner len2 reduces p to its distance from the y axis, the outer one measures
            // from the tube's centre circle. (0.5, 0, 0) is 0.1 from that circle, which is the
            // tube's radius, so the result is 0.
            return len2(len2(p.x, p.z) - 0.4f, p.y) - 0.1f;
        case PrimitiveType::ROUNDED_BOX: {
            // The shape is a cube of half size 0.4 grown by 0.1 on all sides. The face centre
            // (0.5, 0, 0) gives q = (0.1, -0.4, -0.4), a length of 0.1, and a distance of 0 after
            // the radius is taken off.
            Vec3 q = glm::abs(p) - Vec3(0.4f);
            return glm::length(glm::max(q, Vec3(0))) + std::min(std::max({q.x, q.y, q.z}), 0.f) - 0.1f;
        }
        default:
            // Types without a formula here report no distance at all, so GreatestDeviation means
            // something only for the five shapes above.
            return 0;
    }
}

// How far any point of the mesh's triangles lies from the true surface.
float GreatestDeviation(PrimitiveType type, const Mesh& m) {
    const auto& v = m.vertices();
    const auto& idx = m.indices();
    float worst = 0;
    // Each triangle is sampled at 28 evenly spread points, edges and corners included. The corners
    // alone would miss how far a flat facet sags below a curved surface between them.
    constexpr int STEPS = 6;
    for (size_t t = 0; t + 2 < idx.size(); t += 3)
        for (int i = 0; i <= STEPS; ++i)
            for (int j = 0; i + j <= STEPS; ++j) {
                float a = static_cast<float>(i) / STEPS, b = static_cast<float>(j) / STEPS;
                // The weights add up to 1, and i + j <= STEPS keeps the first one from going below
                // zero, so p stays within the triangle.
                Vec3 p = v[idx[t]] * (1 - a - b) + v[idx[t + 1]] * a + v[idx[t + 2]] * b;
                // The absolute value counts a point inside the true surface the same as one
                // outside it.
                worst = std::max(worst, std::abs(SurfaceDistance(type, p)));
            }
    return worst;
}

TEST(Primitives, SmallRoundShapesDrawInFewerTrianglesWithinHalfAPixel) {
    for (PrimitiveType type : {PrimitiveType::SPHERE, PrimitiveType::CAPSULE, PrimitiveType::CYLINDER,
                               PrimitiveType::TORUS, PrimitiveType::ROUNDED_BOX}) {
        const Mesh* full = Primitives::Get(type);
        size_t previous = 0;
        // The scales must rise, since the check against the previous index count relies on that
        // order.
        for (float ppu : {2.f, 8.f, 20.f, 40.f, 60.f, 100.f, 200.f, 400.f}) {  // pixels per mesh unit
            const Mesh* drawn = Primitives::ForScreen(full, ppu);
            ASSERT_NE(drawn, nullptr);
            // The full mesh is exempt from the pixel bound. For a reduced one, the deviation in
            // mesh units times pixels per unit is the error on screen: 0.004 units at 100 pixels a
            // unit is 0.4 pixels.
            if (drawn != full) {
                EXPECT_LE(GreatestDeviation(type, *drawn) * ppu, Primitives::DETAIL_TOLERANCE_PIXELS)
                    << full->name << " at " << ppu << " pixels a unit";
            }
            EXPECT_GE(drawn->indices().size(), previous) << full->name << " coarser when bigger at " << ppu;
            previous = drawn->indices().size();
        }
        // At two pixels a unit the reduction has to be substantial, to less than half of the
        // indices, and not just a token one.
        EXPECT_LT(Primitives::ForScreen(full, 2.f)->indices().size(), full->indices().size() / 2)
            << full->name;
        EXPECT_EQ(Primitives::ForScreen(full, 1000.f), full) << full->name << " near: full detail";
    }
    // Boxes, planes, meshes of files and runtime meshes are drawn as they are.
    const Mesh* box = Primitives::Get(PrimitiveType::BOX);
    EXPECT_EQ(Primitives::ForScreen(box, 1.f), box);
    // This sphere is a separate mesh and not the shared built-in one, so ForScreen has to hand it
    // back even at a scale where the built-in sphere is reduced.
    auto own = Primitives::Sphere();
    EXPECT_EQ(Primitives::ForScreen(own.get(), 1.f), own.get());
    // A scale of zero gives no size to choose by, and the answer is the full mesh.
    EXPECT_EQ(Primitives::ForScreen(Primitives::Get(PrimitiveType::SPHERE), 0.f),
              Primitives::Get(PrimitiveType::SPHERE));
}

// A rounded box's flat faces shade flat right up to where the rounding begins,
// and its rounded edges bend the normal as the true shape does, at any size.
TEST(Primitives, RoundedBoxShadesFlatFacesFlatAndItsBandsRound) {
    // The second size has three different sides, which would show a rounding band that stretches
    // with the box.
    for (Vec3 size : {Vec3(1, 1, 1), Vec3(2, 1, 0.5f)}) {
        constexpr float RADIUS = 0.1f;
        auto m = Primitives::RoundedBox(size, RADIUS);
        // The inner box is what remains when the radius is taken off each side: size (2, 1, 0.5)
        // leaves half sizes (0.9, 0.4, 0.15).
        const Vec3 inner = size * 0.5f - Vec3(RADIUS);
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& idx = m->indices();
        float worstNormal = 0, worstPosition = 0;
        constexpr int STEPS = 8;
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
            for (int i = 0; i <= STEPS; ++i)
                for (int j = 0; i + j <= STEPS; ++j) {
                    float a = static_cast<float>(i) / STEPS, b = static_cast<float>(j) / STEPS;
                    // Positions and normals are blended with the same weights, so each sampled
                    // normal belongs to the sampled point.
                    auto lerp = [&](const std::vector<Vec3>& x) {
                        return x[idx[t]] * (1 - a - b) + x[idx[t + 1]] * a + x[idx[t + 2]] * b;
                    };
                    Vec3 p = lerp(v);
                    // The nearest point of the inner box. On a flat face only one coordinate is
                    // clamped: for the unit box (0.5, 0, 0) gives (0.4, 0, 0), so the true normal
                    // is (1, 0, 0) and the distance equals RADIUS.
                    Vec3 core = glm::clamp(p, -inner, inner);
                    Vec3 truth = glm::normalize(p - core);  // the true shape's normal here
                    // The blended normal is shorter than 1 between corners that differ, so it is
                    // normalized before it is compared.
                    worstNormal = std::max(worstNormal, glm::length(glm::normalize(lerp(n)) - truth));
                    worstPosition = std::max(worstPosition, std::abs(glm::length(p - core) - RADIUS));
                }
        // Default rounding: the band in steps of 45 degrees, so normals within the
        // chord of half a step and points within the sagitta of a step both ways.
        EXPECT_LT(worstNormal, 2.f * std::sin(math::PI / 16.f)) << "size " << size.x << "," << size.y;
        // In numbers, the limits are about 0.39 for the length of the normals' difference and
        // about 0.015 mesh units for positions.
        EXPECT_LT(worstPosition, 2.f * RADIUS * (1.f - std::cos(math::PI / 8.f)))
            << "size " << size.x << "," << size.y;
        EXPECT_EQ(m->bounds().extents * 2.f, size);
    }
}

TEST(Meshes, RecalculatedNormalsOfAFanFaceUp) {
    // The vision cone's fan: the origin, then points swept left to right seen from above.
    Mesh m;
    std::vector<Vec3> v{{0, 0, 0}};
    std::vector<int> t;
    for (int i = 0; i <= 10; ++i) {
        // Eleven directions from -45 to 45 degrees in steps of 9, measured from +z towards +x.
        float a = (-45.f + 9.f * static_cast<float>(i)) * math::DEG2RAD;
        v.push_back({std::sin(a), 0, std::cos(a)});
        // The first rim point has no partner yet. From then on, rim point i sits at index i + 1
        // because the origin is vertex 0, so the triangle joins the origin, the previous point and
        // the new one.
        if (i) t.insert(t.end(), {0, i, i + 1});
    }
    m.SetVertices(v);
    ASSERT_TRUE(m.SetTriangles(t));
    m.RecalculateNormals();
    for (const Vec3& n : m.normals()) EXPECT_NEAR(n.y, 1.f, 1e-5f);
    // The origin and 11 rim points make 12 vertices; the 10 gaps between rim points make 10
    // triangles, or 30 indices.
    EXPECT_EQ(m.vertexCount(), 12);
    EXPECT_EQ(m.indices().size(), 30u);
}

TEST(Meshes, BadTrianglesAreRefusedWithAWarning) {
    LogCapture log;
    Mesh m("Broken");
    std::vector<Vec3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetVertices(v);
    // With three vertices the valid indices are 0 to 2, so 3 is one too many. The other list does
    // not fill a triangle.
    std::vector<int> outOfRange{0, 1, 3}, notThree{0, 1};
    EXPECT_FALSE(m.SetTriangles(outOfRange));
    EXPECT_FALSE(m.SetTriangles(notThree));
    EXPECT_TRUE(m.indices().empty());
    // Each refusal logs one warning, and the mesh's name in it lets a reader find the culprit.
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Broken"), 2);
    // Fewer vertices later: attributes of the old count are dropped, not kept stale.
    std::vector<Vec3> n(3, Vec3(0, 1, 0));
    m.SetNormals(n);
    // Three normals were set for three vertices; with one vertex left they no longer match.
    m.SetVertices(std::vector<Vec3>{{0, 0, 0}});
    EXPECT_TRUE(m.normals().empty());
}

TEST(Meshes, SubmeshesKeepTheirOwnRanges) {
    Mesh m;
    std::vector<Vec3> v(4, Vec3(0));
    v[1] = {1, 0, 0}, v[2] = {0, 1, 0}, v[3] = {1, 1, 0};
    m.SetVertices(v);
    m.SetSubMeshCount(2);
    std::vector<int> a{0, 1, 2}, b{1, 3, 2, 0, 1, 2};
    // The second submesh is filled first on purpose. Setting the first one afterwards has to move
    // the second one's range from the start of the shared index list to index 3.
    m.SetTriangles(b, 1);
    m.SetTriangles(a, 0);
    EXPECT_EQ(m.subMesh(0).indexCount, 3u);
    EXPECT_EQ(m.subMesh(1).firstIndex, 3u);
    EXPECT_EQ(m.subMesh(1).indexCount, 6u);
    // The first index of b, now found behind the three of a.
    EXPECT_EQ(m.indices()[3], 1u);
}

TEST(Meshes, UploadStateFollowsVersionsAndCopiesStartWithoutGpuNames) {
    Mesh m;
    uint32_t v0 = m.version();
    m.SetVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    EXPECT_GT(m.version(), v0);
    m.gpu().vao = 42;  // as if uploaded
    Mesh copy(m);
    // A copy that kept the name would refer to the GL object of the mesh it was copied from.
    EXPECT_EQ(copy.gpu().vao, 0u);
    // Takes the made-up name back before m is destroyed, as no GL object was created for it.
    m.gpu().vao = 0;
}

}  // namespace

// Untextured spheres come as geodesic ones: within half a pixel, or where that is
// closer than the full mesh gets, no further from the true sphere than it is; never
// more triangles than it has, fewer the smaller; faces outwards.
TEST(Primitives, UntexturedSpheresAreGeodesicAndNoCoarserThanTheFullOne) {
    const Mesh* full = Primitives::Get(PrimitiveType::SPHERE);
    // Measured once, as the limit for scales where half a pixel would ask for more precision than
    // the full mesh itself has.
    const float fullDeviation = GreatestDeviation(PrimitiveType::SPHERE, *full);
    size_t previous = 0;
    for (float ppu : {2.f, 8.f, 20.f, 40.f, 60.f, 100.f, 200.f, 400.f, 4000.f}) {
        const Mesh* drawn = Primitives::ForScreen(full, ppu, false);
        ASSERT_NE(drawn, nullptr);
        // Dividing by the scale turns the pixel tolerance into mesh units. It shrinks as the scale
        // grows, until the full mesh's own deviation takes over; the 1.01 below leaves one percent
        // for rounding.
        float allowed = std::max(fullDeviation, Primitives::DETAIL_TOLERANCE_PIXELS / ppu);
        EXPECT_LE(GreatestDeviation(PrimitiveType::SPHERE, *drawn), allowed * 1.01f) << "at " << ppu;
        EXPECT_LT(drawn->indices().size(), full->indices().size()) << "at " << ppu;
        EXPECT_GE(drawn->indices().size(), previous) << "coarser when bigger at " << ppu;
        previous = drawn->indices().size();
        const auto& v = drawn->vertices();
        const auto& idx = drawn->indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3) {
            Vec3 a = v[idx[t]], b = v[idx[t + 1]], c = v[idx[t + 2]];
            // The sphere is centred on the origin, so the sum of the corners points outwards.
            // Requiring more than 0 also rejects triangles without area.
            ASSERT_GT(glm::dot(glm::cross(b - a, c - a), a + b + c), 0.f)
                << "a face turned inwards at " << ppu;
        }
    }
    EXPECT_EQ(Primitives::ForScreen(full, 4000.f, true), full) << "textured and near: the full mesh";
}

namespace {

TEST(Primitives, CylinderWithHoleCoversTheCapOnceRoundTheHoleAndKeepsTheRest) {
    const Mesh& whole = *Primitives::Get(PrimitiveType::CYLINDER);
    // Height alone does not identify the cap, since the side reaches the same rim. The normal
    // tells the two apart.
    auto top = [](const Mesh& m, uint32_t i) {
        return m.vertices()[i].y > 0.99f && m.normals()[i].y > 0.99f;
    };
    // Returns the triangles that lie wholly in the top cap, or with wanted false all others, as
    // positions in mesh order. Comparing two such lists therefore ignores vertex numbering but not
    // the order of triangles.
    auto topTriangles = [&](const Mesh& m, bool wanted) {
        std::vector<std::array<Vec3, 3>> out;
        const auto& idx = m.indices();
        for (size_t t = 0; t + 2 < idx.size(); t += 3)
            if ((top(m, idx[t]) && top(m, idx[t + 1]) && top(m, idx[t + 2])) == wanted)
                out.push_back({m.vertices()[idx[t]], m.vertices()[idx[t + 1]], m.vertices()[idx[t + 2]]});
        return out;
    };
    auto winding = [](const std::array<Vec3, 3>& t) { return glm::cross(t[1] - t[0], t[2] - t[0]).y; };
    // The point is inside when it lies on the same side of all three edges, whichever way the
    // triangle winds. Points exactly on an edge count as inside. In these 2D points y holds the
    // mesh's z.
    auto contains = [](const std::array<Vec3, 3>& t, Vec2 p) {
        auto side = [&](Vec3 a, Vec3 b) { return (b.x - a.x) * (p.y - a.z) - (b.z - a.z) * (p.x - a.x); };
        float s0 = side(t[0], t[1]), s1 = side(t[1], t[2]), s2 = side(t[2], t[0]);
        return (s0 >= 0 && s1 >= 0 && s2 >= 0) || (s0 <= 0 && s1 <= 0 && s2 <= 0);
    };
    // Signed distance to a convex polygon's inside (negative within), corners in either order.
    auto inside = [](const std::vector<Vec2>& poly, Vec2 p) {
        // The sum is twice the signed area, and only its sign is used, to learn which way round
        // the corners go.
        float area = 0, worst = -1e9f;
        for (size_t k = 0; k < poly.size(); ++k) {
            Vec2 a = poly[k], b = poly[(k + 1) % poly.size()];
            area += a.x * b.y - a.y * b.x;
        }
        for (size_t k = 0; k < poly.size(); ++k) {
            Vec2 a = poly[k], b = poly[(k + 1) % poly.size()], e = glm::normalize(b - a);
            float d = (e.x * (p.y - a.y) - e.y * (p.x - a.x)) * (area > 0 ? -1.f : 1.f);
            // The largest of the edge distances decides, because a point is inside only if it is
            // behind every edge. The origin in the first hole below gives -0.316, -0.15, -0.35 and
            // -0.15, so the result is -0.15.
            worst = std::max(worst, d);
        }
        return worst;
    };
    // The cap's outline as a 24-sided polygon, not a circle: samples between its edges and the
    // true circle are not expected to be covered.
    std::vector<Vec2> rim;
    for (int i = 0; i < 24; ++i) {
        float phi = 6.2831853f * static_cast<float>(i) / 24.f;
        rim.push_back({0.5f * std::cos(phi), 0.5f * std::sin(phi)});
    }
    // Any triangle of the uncut cap shows which sign of winding faces up.
    const float capWinding = winding(topTriangles(whole, true)[0]);
    const std::vector<std::vector<Vec2>> holes = {
        {{-0.15f, -0.316f}, {0.15f, -0.316f}, {0.15f, 0.35f}, {-0.15f, 0.35f}},  // stage 25's yard
        {{0.05f, 0.1f}, {0.3f, 0.1f}, {0.3f, 0.3f}, {0.05f, 0.3f}},              // off the axis
        {{0, -0.3f}, {-0.3f, 0}, {0, 0.3f}, {0.3f, 0}},  // turned, the other way round
        {{-0.2f, -0.2f}, {0.25f, -0.1f}, {0, 0.3f}},     // a triangle
    };
    for (size_t h = 0; h < holes.size(); ++h) {
        auto cut = Primitives::CylinderWithHole(holes[h]);
        ASSERT_NE(cut, nullptr) << "hole " << h;
        EXPECT_EQ(topTriangles(*cut, false), topTriangles(whole, false))
            << "the side and bottom as they were";
        auto cap = topTriangles(*cut, true);
        for (const auto& t : cap) EXPECT_GT(winding(t) * capWinding, 0) << "hole " << h << ": facing up";
        int wrong = 0;
        for (float x = -0.5f; x <= 0.5f; x += 0.0125f) {
            for (float z = -0.5f; z <= 0.5f; z += 0.0125f) {
                // The uneven offsets move the samples off round coordinates, where a point on an
                // edge shared by two triangles would be counted twice.
                Vec2 p(x + 0.003f, z + 0.002f);
                float toRim = inside(rim, p), toHole = inside(holes[h], p);
                if (toRim > -1e-3f || std::abs(toHole) < 1e-3f) continue;  // too near an edge to tell
                int covering = 0;
                for (const auto& t : cap) covering += contains(t, p);
                // Inside the hole nothing may cover the point, elsewhere exactly one triangle. A
                // gap and an overlap are both caught this way.
                wrong += covering != (toHole < 0 ? 0 : 1);
            }
        }
        EXPECT_EQ(wrong, 0) << "hole " << h << ": every point of the cap once, none of the hole";
        for (size_t i = 0; i < cut->vertices().size(); ++i) {
            if (!top(*cut, static_cast<uint32_t>(i))) continue;
            // The texture is laid flat over the cap, u growing with x and v falling with z, so x =
            // -0.5 gives u = 0 and z = 0.5 gives v = 0. The new corners round the hole must follow
            // the same rule.
            EXPECT_NEAR(cut->uvs()[i].x, 0.5f + cut->vertices()[i].x, 1e-5f);
            EXPECT_NEAR(cut->uvs()[i].y, 0.5f - cut->vertices()[i].z, 1e-5f);
        }
    }
    // In the first, x = 0.6 exceeds the radius of 0.5; in the second, the corner (0, -0.1) dents
    // the outline inwards.
    const std::vector<std::vector<Vec2>> refused = {
        {{-0.2f, -0.2f}, {0.6f, -0.2f}, {0.6f, 0.2f}, {-0.2f, 0.2f}},  // past the rim
        {{-0.2f, -0.2f}, {0.2f, -0.2f}, {0, -0.1f}, {0, 0.2f}},        // not convex
        {{0, 0}, {0.1f, 0}},                                           // not a polygon
        {{0, 0}, {0.1f, 0}, {0.2f, 0}},                                // flat
    };
    for (size_t h = 0; h < refused.size(); ++h)
        EXPECT_EQ(Primitives::CylinderWithHole(refused[h]), nullptr) << h;
}

}  // namespace
