#pragma once
// Exact geometry of the three collider shapes in world space, shared by the
// scene queries and the trigger bookkeeping. Touching counts as overlapping.
// No Bullet here: these run inside Bullet's broadphase traversal, at a fraction
// of the cost of its general convex tests.
#include <glm/mat3x3.hpp>

#include "engine/math/Math.h"

namespace engine::shapes {

enum class Kind : uint8_t { BOX, SPHERE, CAPSULE };

struct WorldShape {
    Kind kind = Kind::BOX;
    Vec3 center{0};
    glm::mat3 axes{1.f};     // columns: the shape's local x, y, z axes in world space (orthonormal)
    Vec3 halfExtents{0.5f};  // box
    float radius = 0.5f;     // sphere, capsule
    float halfSegment = 0;   // capsule: half the distance between its two cap centres, along axes[1]

    Vec3 SegmentA() const { return center - axes[1] * halfSegment; }
    Vec3 SegmentB() const { return center + axes[1] * halfSegment; }
};

struct RayHit {
    float distance = 0;
    Vec3 normal{0, 1, 0};
};

// First hit of the ray origin + t * dir (dir of unit length) for 0 <= t <= maxDistance.
// A ray that starts inside a shape does not hit it: a guard's eye inside its own
// collider still sees out.
bool Raycast(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, RayHit& hit);

bool Overlap(const WorldShape& a, const WorldShape& b);

// Squared distance from p to the segment [a, b].
float SegmentPointDistSq(const Vec3& a, const Vec3& b, const Vec3& p);
// Squared distance between the segments [p1, q1] and [p2, q2].
float SegmentSegmentDistSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2);
// Squared distance from the segment [a, b] to the box (centre, axes, half extents).
float SegmentBoxDistSq(const Vec3& a, const Vec3& b, const WorldShape& box);

}  // namespace engine::shapes
