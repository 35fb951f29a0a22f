// The exact narrow phase behind queries and triggers, against brute force and Bullet.
#include <gtest/gtest.h>

#include <algorithm>
#include <cmath>

#include "engine/core/Random.h"
#include "engine/physics/PhysicsWorldImpl.h"
#include "engine/physics/Shapes.h"

namespace {

using namespace engine;
using namespace engine::shapes;

WorldShape Box(Vec3 c, Vec3 half, Quat q = Quat(1, 0, 0, 0)) {
    WorldShape s;
    s.kind = Kind::BOX;
    s.center = c;
    s.halfExtents = half;
    s.axes = glm::mat3_cast(q);
    return s;
}
WorldShape Ball(Vec3 c, float r) {
    WorldShape s;
    s.kind = Kind::SPHERE;
    s.center = c;
    s.radius = r;
    return s;
}
WorldShape Pill(Vec3 c, float r, float halfSegment, Quat q = Quat(1, 0, 0, 0)) {
    WorldShape s;
    s.kind = Kind::CAPSULE;
    s.center = c;
    s.radius = r;
    s.halfSegment = halfSegment;
    s.axes = glm::mat3_cast(q);
    return s;
}

TEST(Shapes, OverlapCountsTouchingAndNothingCloser) {
    const Quat yaw45 = math::Euler(0, 45, 0);
    struct Case {
        const char* what;
        WorldShape a, b;
        bool overlap;
    } cases[] = {
        {"faces touching", Box({0, 0, 0}, Vec3(1)), Box({2, 0, 0}, Vec3(1)), true},
        {"faces apart", Box({0, 0, 0}, Vec3(1)), Box({2.001f, 0, 0}, Vec3(1)), false},
        // A diamond's corner reaches sqrt(2) along x.
        {"turned corner in", Box({0, 0, 0}, Vec3(1)), Box({2.4f, 0, 0}, Vec3(1), yaw45), true},
        {"turned corner out", Box({0, 0, 0}, Vec3(1)), Box({2.42f, 0, 0}, Vec3(1), yaw45), false},
        // Edge against edge: only the cross-product axes separate these.
        {"crossed edges apart", Box({0, 0, 0}, Vec3(1), math::Euler(45, 0, 0)),
         Box({0, 2.85f, 0}, Vec3(1), math::Euler(0, 0, 45)), false},
        {"crossed edges in", Box({0, 0, 0}, Vec3(1), math::Euler(45, 0, 0)),
         Box({0, 2.8f, 0}, Vec3(1), math::Euler(0, 0, 45)), true},
        {"ball on a box face", Box({0, 0, 0}, Vec3(1)), Ball({0, 1.5f, 0}, 0.5f), true},
        {"ball off a box corner", Box({0, 0, 0}, Vec3(1)), Ball({1.3f, 1.3f, 0}, 0.4f), false},
        {"ball near a box corner", Box({0, 0, 0}, Vec3(1)), Ball({1.3f, 1.3f, 0}, 0.43f), true},
        {"balls touching", Ball({0, 0, 0}, 1), Ball({0, 0, 1.5f}, 0.5f), true},
        {"balls apart", Ball({0, 0, 0}, 1), Ball({0, 0, 1.51f}, 0.5f), false},
        {"ball by a pill's side", Pill({0, 0, 0}, 0.5f, 1), Ball({1, 0.9f, 0}, 0.5f), true},
        {"ball above a pill's cap", Pill({0, 0, 0}, 0.5f, 1), Ball({0, 2.01f, 0}, 0.5f), false},
        {"pills crossing", Pill({0, 0, 0}, 0.5f, 1), Pill({0, 0, 0.99f}, 0.5f, 1, math::Euler(90, 0, 0)),
         true},
        {"pills parallel apart", Pill({0, 0, 0}, 0.5f, 1), Pill({1.01f, 0, 0}, 0.5f, 1), false},
        {"pill lying on a box", Box({0, -1, 0}, Vec3(2, 1, 2)),
         Pill({0, 0.5f, 0}, 0.5f, 1, math::Euler(0, 0, 90)), true},
        {"pill over a box edge", Box({0, 0, 0}, Vec3(1)),
         Pill({1.35f, 1.35f, 0}, 0.5f, 1, math::Euler(90, 0, 0)), true},
        {"pill past a box edge", Box({0, 0, 0}, Vec3(1)),
         Pill({1.36f, 1.36f, 0}, 0.5f, 1, math::Euler(90, 0, 0)), false},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(Overlap(c.a, c.b), c.overlap) << c.what;
        EXPECT_EQ(Overlap(c.b, c.a), c.overlap) << c.what << " (swapped)";
    }
}

// Distance from a point to a box, for sampling the segment.
float PointBoxDist(const Vec3& p, const WorldShape& box) {
    Vec3 l = glm::transpose(box.axes) * (p - box.center);
    Vec3 e = glm::max(glm::abs(l) - box.halfExtents, Vec3(0));
    return glm::length(e);
}

TEST(Shapes, SegmentDistancesMatchDenseSampling) {
    Random::Seed(7);
    auto v = [](float s) { return Vec3(Random::Range(-s, s), Random::Range(-s, s), Random::Range(-s, s)); };
    for (int trial = 0; trial < 300; ++trial) {
        WorldShape box =
            Box(v(1), glm::abs(v(1.5f)) + Vec3(0.05f),
                math::Euler(Random::Range(0.f, 360.f), Random::Range(0.f, 360.f), Random::Range(0.f, 360.f)));
        Vec3 a = v(4), b = v(4), p = v(3), q = v(3);
        float bestBox = INFINITY, bestSeg = INFINITY;
        for (int i = 0; i <= 4000; ++i) {
            Vec3 x = a + (b - a) * (i / 4000.f);
            bestBox = std::min(bestBox, PointBoxDist(x, box));
            bestSeg = std::min(bestSeg, std::sqrt(SegmentPointDistSq(p, q, x)));
        }
        float tol = glm::length(b - a) / 4000.f + 1e-4f;
        EXPECT_NEAR(std::sqrt(SegmentBoxDistSq(a, b, box)), bestBox, tol) << trial;
        EXPECT_NEAR(std::sqrt(SegmentSegmentDistSq(a, b, p, q)), bestSeg, tol) << trial;
        EXPECT_LE(std::sqrt(SegmentBoxDistSq(a, b, box)), bestBox + 1e-4f) << trial;  // never too far
    }
}

TEST(Shapes, RaysHitTheFirstSurfaceAndNeverFromInside) {
    const Vec3 o(0, 0, 0), x(1, 0, 0);
    struct Case {
        const char* what;
        WorldShape s;
        Vec3 origin, dir;
        float maxT;
        bool hit;
        float distance;
        Vec3 normal;
    } cases[] = {
        {"box face", Box({5, 0, 0}, Vec3(1)), o, x, 10, true, 4, {-1, 0, 0}},
        {"box too far", Box({5, 0, 0}, Vec3(1)), o, x, 3.9f, false, 0, {}},
        {"box behind", Box({-5, 0, 0}, Vec3(1)), o, x, 10, false, 0, {}},
        {"box grazed", Box({5, 1, 0}, Vec3(1)), o, x, 10, true, 4, {-1, 0, 0}},
        {"box missed", Box({5, 1.01f, 0}, Vec3(1)), o, x, 10, false, 0, {}},
        {"turned box beside its corner",
         Box({5, 0, 0}, Vec3(1), math::Euler(0, 45, 0)),
         {0, 0, 0.1f},
         x,
         10,
         true,
         5.1f - std::sqrt(2.f),
         {-0.7071f, 0, 0.7071f}},
        {"from inside a box", Box({0.5f, 0, 0}, Vec3(1)), o, x, 10, false, 0, {}},
        {"ball", Ball({5, 0, 0}, 1), o, x, 10, true, 4, {-1, 0, 0}},
        {"from inside a ball", Ball({0.2f, 0, 0}, 1), o, x, 10, false, 0, {}},
        {"pill side", Pill({5, 0, 0}, 0.5f, 1), o, x, 10, true, 4.5f, {-1, 0, 0}},
        {"pill cap end-on", Pill({0, 5, 0}, 0.5f, 1), o, {0, 1, 0}, 10, true, 3.5f, {0, -1, 0}},
        {"pill cap from the side",
         Pill({5, -1.3f, 0}, 0.5f, 1),
         o,
         x,
         10,
         true,
         5 - std::sqrt(0.16f),
         {-0.8f, 0.6f, 0}},
        {"from inside a pill", Pill({0, 0.9f, 0}, 0.5f, 1), o, x, 10, false, 0, {}},
    };
    for (const Case& c : cases) {
        RayHit h;
        ASSERT_EQ(Raycast(c.s, c.origin, c.dir, c.maxT, h), c.hit) << c.what;
        if (!c.hit) continue;
        EXPECT_NEAR(h.distance, c.distance, 1e-4f) << c.what;
        EXPECT_NEAR(glm::length(h.normal - c.normal), 0.f, 1e-3f) << c.what;
    }
}

}  // namespace

namespace {

struct Touch : btCollisionWorld::ContactResultCallback {
    bool touching = false;
    btScalar addSingleResult(btManifoldPoint& cp, const btCollisionObjectWrapper*, int, int,
                             const btCollisionObjectWrapper*, int, int) override {
        if (cp.getDistance() <= 0) touching = true;
        return 0;
    }
};

// Bullet's own contact test as an independent witness, away from the edge cases
// where its rounded box corners (the collision margin) differ from a true box.
TEST(Shapes, CapsuleAndBallAgainstBoxAgreeWithBullet) {
    engine::PhysicsWorld world;
    Random::Seed(11);
    auto r = [](float lo, float hi) { return Random::Range(lo, hi); };
    int compared = 0, touching = 0;
    for (int trial = 0; trial < 600; ++trial) {
        Vec3 half(r(0.2f, 1.5f), r(0.2f, 1.5f), r(0.2f, 1.5f));
        Quat qb = math::Euler(r(0, 360), r(0, 360), r(0, 360));
        Quat qc = math::Euler(r(0, 360), r(0, 360), r(0, 360));
        Vec3 c(r(-2.5f, 2.5f), r(-2.5f, 2.5f), r(-2.5f, 2.5f));
        float radius = r(0.1f, 0.8f), halfSegment = trial % 3 == 0 ? 0.f : r(0.1f, 1.f);
        WorldShape box = Box(Vec3(0), half, qb);
        WorldShape other = halfSegment > 0 ? Pill(c, radius, halfSegment, qc) : Ball(c, radius);
        float dist = std::sqrt(SegmentBoxDistSq(other.SegmentA(), other.SegmentB(), box)) - radius;
        if (std::fabs(dist) < 0.05f) continue;
        btBoxShape bbox(ToBt(half));
        btCapsuleShape bpill(radius, 2 * halfSegment);
        btSphereShape bball(radius);
        btCollisionObject a, b;
        a.setCollisionShape(&bbox);
        a.setWorldTransform(btTransform(ToBt(qb), btVector3(0, 0, 0)));
        b.setCollisionShape(halfSegment > 0 ? static_cast<btCollisionShape*>(&bpill) : &bball);
        b.setWorldTransform(btTransform(ToBt(qc), ToBt(c)));
        Touch cb;
        world.impl().world->contactPairTest(&a, &b, cb);
        EXPECT_EQ(Overlap(box, other), cb.touching) << trial << " distance " << dist;
        ++compared;
        touching += cb.touching;
    }
    EXPECT_GT(compared, 400);
    EXPECT_GT(touching, 50);
}

}  // namespace
