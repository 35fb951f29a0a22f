#pragma once
// The two sides of an edge between neighbouring cone rays, found by bisection.
// The zero vector stands for "no point" on that side.
#include "engine/math/Math.h"

struct EdgeInfo {
    engine::Vec3 pointA{0};
    engine::Vec3 pointB{0};
};
