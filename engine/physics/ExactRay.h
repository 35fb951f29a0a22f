#pragma once
// The ray against an oriented box in double precision, the yardstick the float
// queries are checked against (tests and benchmarks). Same rules as the queries: the
// first point at 0 <= t <= maxDistance, and a ray that starts inside does not hit.
#include <cmath>
#include <optional>

#include "engine/physics/Shapes.h"

namespace engine::shapes {

// Distance along the ray (direction of any length but zero, normalised here) to
// the box, or none.
inline std::optional<double> ExactRayBox(const WorldShape& box, const Vec3& origin, const Vec3& direction,
                                         double maxDistance) {
    double d[3] = {direction.x, direction.y, direction.z};
    double len = std::sqrt(d[0] * d[0] + d[1] * d[1] + d[2] * d[2]);
    if (!(len > 0)) return std::nullopt;
    for (double& c : d) c /= len;
    double rel[3] = {double(origin.x) - box.center.x, double(origin.y) - box.center.y,
                     double(origin.z) - box.center.z};
    // The box's axes as given (float, near orthonormal); the box is the set of points
    // whose projections on them lie within the half extents.
    double tEnter = -INFINITY, tExit = INFINITY;
    for (int i = 0; i < 3; ++i) {
        const Vec3& a = box.axes[i];
        double lo = rel[0] * a.x + rel[1] * a.y + rel[2] * a.z;
        double ld = d[0] * a.x + d[1] * a.y + d[2] * a.z;
        double h = box.halfExtents[i];
        if (ld == 0) {
            if (lo < -h || lo > h) return std::nullopt;
            continue;
        }
        double t1 = (-h - lo) / ld, t2 = (h - lo) / ld;
        tEnter = std::max(tEnter, std::min(t1, t2));
        tExit = std::min(tExit, std::max(t1, t2));
    }
    if (tEnter > tExit || tEnter < 0 || tEnter > maxDistance) return std::nullopt;
    return tEnter;
}

}  // namespace engine::shapes
