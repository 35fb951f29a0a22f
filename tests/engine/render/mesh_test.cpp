// Meshes and primitives on the CPU: winding, normals, bounds, bad triangles.
#include <gtest/gtest.h>

#include "engine/render/Mesh.h"
#include "engine/render/Primitives.h"

using namespace engine;

namespace {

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
        Vec3 size = m->bounds().extents * 2.f;
        for (int i = 0; i < 3; ++i) EXPECT_NEAR(size[i], c.size[i], 0.02f) << c.name << " axis " << i;
        const auto& v = m->vertices();
        const auto& n = m->normals();
        const auto& idx = m->indices();
        ASSERT_EQ(n.size(), v.size()) << c.name;
        ASSERT_FALSE(idx.empty()) << c.name;
        int wrong = 0;
        for (size_t t = 0; t < idx.size(); t += 3) {
            Vec3 a = v[idx[t]], b = v[idx[t + 1]], d = v[idx[t + 2]];
            Vec3 face = glm::cross(b - a, d - a);  // clockwise front, left-handed
            if (glm::dot(face, n[idx[t]] + n[idx[t + 1]] + n[idx[t + 2]]) <= 0) ++wrong;
            if (c.closed && glm::dot(face, (a + b + d) / 3.f - m->bounds().center) <= 0) ++wrong;
        }
        EXPECT_EQ(wrong, 0) << c.name;
    }
    EXPECT_EQ(Primitives::FromPath("Primitives/Teapot"), nullptr);
    EXPECT_EQ(Primitives::Get(PrimitiveType::QUAD)->normals()[0], Vec3(0, 0, -1)) << "a quad faces -z";
}

TEST(Meshes, RecalculatedNormalsOfAFanFaceUp) {
    // The vision cone's fan: the origin, then points swept left to right seen from above.
    Mesh m;
    std::vector<Vec3> v{{0, 0, 0}};
    std::vector<int> t;
    for (int i = 0; i <= 10; ++i) {
        float a = (-45.f + 9.f * static_cast<float>(i)) * math::DEG2RAD;
        v.push_back({std::sin(a), 0, std::cos(a)});
        if (i) t.insert(t.end(), {0, i, i + 1});
    }
    m.SetVertices(v);
    ASSERT_TRUE(m.SetTriangles(t));
    m.RecalculateNormals();
    for (const Vec3& n : m.normals()) EXPECT_NEAR(n.y, 1.f, 1e-5f);
    EXPECT_EQ(m.vertexCount(), 12);
    EXPECT_EQ(m.indices().size(), 30u);
}

TEST(Meshes, BadTrianglesAreRefusedWithAWarning) {
    LogCapture log;
    Mesh m("Broken");
    std::vector<Vec3> v{{0, 0, 0}, {1, 0, 0}, {0, 1, 0}};
    m.SetVertices(v);
    std::vector<int> outOfRange{0, 1, 3}, notThree{0, 1};
    EXPECT_FALSE(m.SetTriangles(outOfRange));
    EXPECT_FALSE(m.SetTriangles(notThree));
    EXPECT_TRUE(m.indices().empty());
    EXPECT_EQ(log.Count(LogLevel::WARNING, "Broken"), 2);
    // Fewer vertices later: attributes of the old count are dropped, not kept stale.
    std::vector<Vec3> n(3, Vec3(0, 1, 0));
    m.SetNormals(n);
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
    m.SetTriangles(b, 1);
    m.SetTriangles(a, 0);
    EXPECT_EQ(m.subMesh(0).indexCount, 3u);
    EXPECT_EQ(m.subMesh(1).firstIndex, 3u);
    EXPECT_EQ(m.subMesh(1).indexCount, 6u);
    EXPECT_EQ(m.indices()[3], 1u);
}

TEST(Meshes, UploadStateFollowsVersionsAndCopiesStartWithoutGpuNames) {
    Mesh m;
    uint32_t v0 = m.version();
    m.SetVertices(std::vector<Vec3>{{0, 0, 0}, {1, 0, 0}, {0, 0, 1}});
    EXPECT_GT(m.version(), v0);
    m.gpu().vao = 42;  // as if uploaded
    Mesh copy(m);
    EXPECT_EQ(copy.gpu().vao, 0u);
    m.gpu().vao = 0;
}

}  // namespace
