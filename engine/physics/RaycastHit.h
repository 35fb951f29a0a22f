#pragma once
#include "engine/math/Math.h"

namespace engine {

class Collider;
class Rigidbody;

struct RaycastHit {
    Vec3 point{0};
    Vec3 normal{0, 1, 0};  // of the surface hit, facing the ray
    float distance = 0;
    Collider* collider = nullptr;  // valid until the end of the frame
    Rigidbody* rigidbody() const;  // the collider's body, or none when static
};

}  // namespace engine
