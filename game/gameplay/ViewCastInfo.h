#pragma once
// What one ray of a vision cone found, copied by value.
#include "engine/math/Math.h"

struct ViewCastInfo {
    bool hit = false;       // the ray met an obstacle
    engine::Vec3 point{0};  // world position where the ray ended
    float dst = 0;          // length of the ray up to `point`
    float angle = 0;        // world yaw in degrees the ray was cast at
};
