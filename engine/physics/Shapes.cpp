/*
 * Answers ray, overlap and distance questions for boxes, spheres and capsules with closed-form
 * geometry and no shared state. Raycast picks a routine by the shape's kind, and a capsule is
 * split into two balls and a cylinder side. Overlap orders its pair by kind, then reduces
 * everything but box against box to a squared distance compared with a squared radius, which
 * avoids square roots. Box work is done in the box's own frame, where its faces line up with the
 * axes.
 */
#include "engine/physics/Shapes.h"

#include <algorithm>
#include <cmath>

namespace engine::shapes {

namespace {

// Used both as a ratio, for nearly parallel directions, and as a plain squared length, where it
// treats segments up to 0.000001 long as points.
constexpr float PARALLEL_EPS = 1e-12f;

float Dot(const Vec3& a, const Vec3& b) {
    return a.x * b.x + a.y * b.y + a.z * b.z;
}

// Into the shape's frame: axes are orthonormal, so the transpose is the inverse.
Vec3 ToLocal(const WorldShape& s, const Vec3& v) {
    return {Dot(s.axes[0], v), Dot(s.axes[1], v), Dot(s.axes[2], v)};
}

// Solves t*t + 2*b*t + k = 0, which relies on d having unit length. From z = -5 towards +z at a
// ball of radius 1 around the origin: b = -5, k = 24, disc = 1, so t = 4 and the normal is (0, 0,
// -1). A start exactly on the surface counts as inside.
bool RaySphere(const Vec3& c, float r, const Vec3& o, const Vec3& d, float maxT, RayHit& hit) {
    Vec3 m = o - c;
    float b = Dot(m, d);
    float k = Dot(m, m) - r * r;
    if (k <= 0 || b > 0) return false;  // starts inside, or outside and moving away
    float disc = b * b - k;
    if (disc < 0) return false;
    float t = -b - std::sqrt(disc);
    if (t < 0) t = 0;
    if (t > maxT) return false;
    hit.distance = t;
    hit.normal = (m + d * t) / r;
    return true;
}

// Clips the ray against three pairs of parallel planes: the box is hit if the latest entry comes
// no later than the earliest exit. The axis of the latest entry gives the face, and so the normal.
bool RayBox(const WorldShape& s, const Vec3& o, const Vec3& d, float maxT, RayHit& hit) {
    Vec3 lo = ToLocal(s, o - s.center);
    Vec3 ld = ToLocal(s, d);
    float tEnter = -INFINITY, tExit = INFINITY;
    int axis = -1;
    float sign = 0;
    for (int i = 0; i < 3; ++i) {
        float h = s.halfExtents[i];
        // A ray parallel to this pair of planes never crosses them, so it either misses outright
        // or the axis sets no limit. This also avoids dividing by zero.
        if (std::fabs(ld[i]) < 1e-20f) {
            if (lo[i] < -h || lo[i] > h) return false;
            continue;
        }
        float inv = 1.f / ld[i];
        float t1 = (-h - lo[i]) * inv;
        float t2 = (h - lo[i]) * inv;
        float near = std::min(t1, t2), far = std::max(t1, t2);
        if (near > tEnter) {
            tEnter = near;
            axis = i;
            sign = ld[i] > 0 ? -1.f : 1.f;
        }
        tExit = std::min(tExit, far);
        if (tEnter > tExit) return false;
    }
    if (axis < 0 || tEnter < 0 || tEnter > maxT) return false;  // inside, behind or too far
    hit.distance = tEnter;
    hit.normal = s.axes[axis] * sign;
    return true;
}

// The side of a finite cylinder between a and b; the caps are left to the spheres.
bool RayCylinderSide(const Vec3& a, const Vec3& b, float r, const Vec3& o, const Vec3& d, float maxT,
                     RayHit& hit) {
    Vec3 ba = b - a, oc = o - a;
    float baba = Dot(ba, ba);
    if (baba <= 0) return false;
    float bard = Dot(ba, d), baoc = Dot(ba, oc);
    // With d of unit length this is baba times the squared sine of the angle between ray and axis,
    // so it nears zero as they become parallel.
    float k2 = baba - bard * bard;
    if (k2 <= PARALLEL_EPS * baba) return false;  // along the axis: only the caps can be met first
    float k1 = baba * Dot(oc, d) - baoc * bard;
    float k0 = baba * Dot(oc, oc) - baoc * baoc - r * r * baba;
    float h = k1 * k1 - k2 * k0;
    if (h < 0) return false;
    float t = (-k1 - std::sqrt(h)) / k2;
    if (t < 0 || t > maxT) return false;
    // Position along the axis scaled by baba: 0 is at a, baba is at b. Outside that range the hit
    // lies on the endless cylinder, past the finite side.
    float y = baoc + t * bard;
    if (y < 0 || y > baba) return false;
    hit.distance = t;
    hit.normal = (oc + d * t - ba * (y / baba)) / r;
    return true;
}

bool RayCapsule(const WorldShape& s, const Vec3& o, const Vec3& d, float maxT, RayHit& hit) {
    Vec3 a = s.SegmentA(), b = s.SegmentB();
    float r = s.radius;
    if (SegmentPointDistSq(a, b, o) <= r * r) return false;
    // The capsule is the union of two balls and a cylinder; from outside all three,
    // the first point of the union is the first point of any of them.
    bool any = false;
    RayHit h;
    // Each hit shortens maxT, so a later part can replace it only if it is met no farther away.
    if (RaySphere(a, r, o, d, maxT, h)) any = true, hit = h, maxT = h.distance;
    if (RaySphere(b, r, o, d, maxT, h)) any = true, hit = h, maxT = h.distance;
    if (RayCylinderSide(a, b, r, o, d, maxT, h)) any = true, hit = h;
    return any;
}

// Only the excess beyond each face counts, so a point inside gives 0. With half extents of 1, the
// local point (2, 0.5, 3) exceeds by 1, 0 and 2, giving 5.
float PointBoxDistSq(const Vec3& p, const WorldShape& box) {
    Vec3 l = ToLocal(box, p - box.center);
    float d2 = 0;
    for (int i = 0; i < 3; ++i) {
        float e = std::fabs(l[i]) - box.halfExtents[i];
        if (e > 0) d2 += e * e;
    }
    return d2;
}

// Separating axis test for two oriented boxes (15 axes). Touching faces overlap.
bool BoxBox(const WorldShape& a, const WorldShape& b) {
    float R[3][3], AbsR[3][3];
    for (int i = 0; i < 3; ++i)
        for (int j = 0; j < 3; ++j) {
            // R holds b's axes as seen from a's frame; the loops below use it to project either
            // box without going back to world space.
            R[i][j] = Dot(a.axes[i], b.axes[j]);
            AbsR[i][j] = std::fabs(R[i][j]) + 1e-6f;  // parallel edges make cross products vanish
        }
    Vec3 t3 = b.center - a.center;
    float t[3] = {Dot(t3, a.axes[0]), Dot(t3, a.axes[1]), Dot(t3, a.axes[2])};
    const Vec3& ea = a.halfExtents;
    const Vec3& eb = b.halfExtents;
    for (int i = 0; i < 3; ++i) {
        float ra = ea[i];
        float rb = eb[0] * AbsR[i][0] + eb[1] * AbsR[i][1] + eb[2] * AbsR[i][2];
        if (std::fabs(t[i]) > ra + rb) return false;
    }
    for (int j = 0; j < 3; ++j) {
        float ra = ea[0] * AbsR[0][j] + ea[1] * AbsR[1][j] + ea[2] * AbsR[2][j];
        float rb = eb[j];
        if (std::fabs(t[0] * R[0][j] + t[1] * R[1][j] + t[2] * R[2][j]) > ra + rb) return false;
    }
    // The remaining nine axes are cross products of one edge direction from each box. For parallel
    // edges the product is zero, and the small term in AbsR keeps rounding from passing for a gap.
    for (int i = 0; i < 3; ++i) {
        int i1 = (i + 1) % 3, i2 = (i + 2) % 3;
        for (int j = 0; j < 3; ++j) {
            int j1 = (j + 1) % 3, j2 = (j + 2) % 3;
            float ra = ea[i1] * AbsR[i2][j] + ea[i2] * AbsR[i1][j];
            float rb = eb[j1] * AbsR[i][j2] + eb[j2] * AbsR[i][j1];
            float d = t[i2] * R[i1][j] - t[i1] * R[i2][j];
            if (std::fabs(d) > ra + rb) return false;
        }
    }
    return true;
}

}  // namespace

// Projects p on the line and clamps to the ends; a segment of zero length acts as the point a. For
// a = (0, 0, 0), b = (4, 0, 0), p = (6, 3, 0), t is 24 / 16 clamped to 1, and the result is 4 + 9
// = 13.
float SegmentPointDistSq(const Vec3& a, const Vec3& b, const Vec3& p) {
    Vec3 ab = b - a;
    float len2 = Dot(ab, ab);
    float t = len2 > 0 ? std::clamp(Dot(p - a, ab) / len2, 0.f, 1.f) : 0.f;
    Vec3 q = a + ab * t - p;
    return Dot(q, q);
}

float SegmentSegmentDistSq(const Vec3& p1, const Vec3& q1, const Vec3& p2, const Vec3& q2) {
    Vec3 d1 = q1 - p1, d2 = q2 - p2, r = p1 - p2;
    float a = Dot(d1, d1), e = Dot(d2, d2), f = Dot(d2, r);
    float s = 0, t = 0;
    if (a <= PARALLEL_EPS && e <= PARALLEL_EPS) {
        return Dot(r, r);
    }
    if (a <= PARALLEL_EPS) {
        t = std::clamp(f / e, 0.f, 1.f);
    } else {
        float c = Dot(d1, r);
        if (e <= PARALLEL_EPS) {
            s = std::clamp(-c / a, 0.f, 1.f);
        } else {
            float b = Dot(d1, d2);
            float denom = a * e - b * b;
            // Nearly parallel lines have no single closest pair, so s starts at 0 and t is worked
            // out from it.
            s = denom > PARALLEL_EPS * a * e ? std::clamp((b * f - c * e) / denom, 0.f, 1.f) : 0.f;
            t = (b * s + f) / e;
            // Clamping t moves the point on the second segment, so s has to be solved again for
            // that end.
            if (t < 0) {
                t = 0;
                s = std::clamp(-c / a, 0.f, 1.f);
            } else if (t > 1) {
                t = 1;
                s = std::clamp((b - c) / a, 0.f, 1.f);
            }
        }
    }
    Vec3 diff = (p1 + d1 * s) - (p2 + d2 * t);
    return Dot(diff, diff);
}

// Along the segment, the squared distance to the box is convex and piecewise
// quadratic, with a new piece wherever a coordinate crosses a face plane. The
// minimum of each piece is found in closed form, so the result is exact.
float SegmentBoxDistSq(const Vec3& a, const Vec3& b, const WorldShape& box) {
    Vec3 A = ToLocal(box, a - box.center);
    Vec3 D = ToLocal(box, b - a);
    const Vec3& h = box.halfExtents;
    auto distSqAt = [&](float t) {
        float d2 = 0;
        for (int i = 0; i < 3; ++i) {
            float e = std::fabs(A[i] + D[i] * t) - h[i];
            if (e > 0) d2 += e * e;
        }
        return d2;
    };
    // Room for the two ends plus two face planes on each of three axes.
    float ts[8];
    int n = 0;
    ts[n++] = 0;
    ts[n++] = 1;
    for (int i = 0; i < 3; ++i) {
        if (D[i] == 0) continue;
        for (float plane : {-h[i], h[i]}) {
            float t = (plane - A[i]) / D[i];
            if (t > 0 && t < 1) ts[n++] = t;
        }
    }
    for (int i = 1; i < n; ++i)  // at most eight: an insertion sort
        for (int j = i; j > 0 && ts[j] < ts[j - 1]; --j) std::swap(ts[j], ts[j - 1]);
    float best = std::min(distSqAt(0), distSqAt(1));
    for (int k = 0; k + 1 < n; ++k) {
        float t0 = ts[k], t1 = ts[k + 1];
        if (t1 <= t0) continue;
        // No face plane is crossed within a piece, so its midpoint tells which side of the box
        // each axis is on throughout.
        float tm = 0.5f * (t0 + t1);
        float num = 0, den = 0;
        for (int i = 0; i < 3; ++i) {
            float p = A[i] + D[i] * tm;
            // NAN marks an axis that lies between its faces and adds nothing to the distance.
            float off = p > h[i] ? A[i] - h[i] : (p < -h[i] ? A[i] + h[i] : NAN);
            if (std::isnan(off)) continue;
            num += off * D[i];
            den += D[i] * D[i];
        }
        // The distance is constant here, and the neighbouring pieces or the segment's ends already
        // account for it.
        if (den <= 0) continue;
        // With half extents of 1 and a segment from (0, 3, 0) to (3, 0, 0), the middle piece runs
        // from 1/3 to 2/3 with num = -9 and den = 18. So t = 0.5, and the squared distance is 0.25
        // + 0.25 = 0.5.
        float t = std::clamp(-num / den, t0, t1);
        best = std::min(best, distSqAt(t));
    }
    return best;
}

// hit is written only when the result is true.
bool Raycast(const WorldShape& s, const Vec3& origin, const Vec3& dir, float maxDistance, RayHit& hit) {
    switch (s.kind) {
        case Kind::BOX:
            return RayBox(s, origin, dir, maxDistance, hit);
        case Kind::SPHERE:
            return RaySphere(s.center, s.radius, origin, dir, maxDistance, hit);
        case Kind::CAPSULE:
            return RayCapsule(s, origin, dir, maxDistance, hit);
    }
    return false;
}

bool Overlap(const WorldShape& a, const WorldShape& b) {
    const WorldShape* p = &a;
    const WorldShape* q = &b;
    // Sorting leaves six pairs to handle instead of nine. It depends on the order of the enum's
    // values, as do the cases below.
    if (p->kind > q->kind) std::swap(p, q);  // BOX < SPHERE < CAPSULE
    float rr = 0;
    switch (p->kind) {
        case Kind::BOX:
            switch (q->kind) {
                case Kind::BOX:
                    return BoxBox(*p, *q);
                case Kind::SPHERE:
                    return PointBoxDistSq(q->center, *p) <= q->radius * q->radius;
                case Kind::CAPSULE:
                    return SegmentBoxDistSq(q->SegmentA(), q->SegmentB(), *p) <= q->radius * q->radius;
            }
            break;
        case Kind::SPHERE:
            rr = (p->radius + q->radius) * (p->radius + q->radius);
            if (q->kind == Kind::SPHERE) {
                Vec3 d = p->center - q->center;
                return Dot(d, d) <= rr;
            }
            return SegmentPointDistSq(q->SegmentA(), q->SegmentB(), p->center) <= rr;
        case Kind::CAPSULE:
            rr = (p->radius + q->radius) * (p->radius + q->radius);
            return SegmentSegmentDistSq(p->SegmentA(), p->SegmentB(), q->SegmentA(), q->SegmentB()) <= rr;
    }
    return false;
}

}  // namespace engine::shapes
